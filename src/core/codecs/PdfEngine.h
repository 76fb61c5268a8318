#pragma once
// Poppler behind a face of Qt types. Poppler and the libraries it brings (NSS, lcms, OpenJPEG, TIFF)
// live in the module quillon_pdf, loaded when the first PDF file is opened.
#include "drawing/PageDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace qln {

// One character of a page's text and its box, in points (1/72 inch) from the page's top-left corner.
struct PdfTextChar
{
    QString text;
    QRectF box;
};

// One opened document. Not to be used from two threads at once; a second thread opens its own.
class PdfEngineDocument
{
public:
    virtual ~PdfEngineDocument() = default;
    virtual bool isLocked() const = 0;
    virtual void unlock(const QByteArray &password) = 0;
    // Antialiased drawing on white; again after an unlock, which makes a new document inside Poppler.
    virtual void setUp() = 0;
    virtual int pageCount() const = 0;
    // Pages count from 0 here. Empty when the page cannot be read.
    virtual QSizeF pageSize(int index) const = 0;
    // The page at dpi, whole when slice is empty, else that slice of it; null on failure, with the
    // most telling of Poppler's messages in reason.
    virtual QImage render(int index, double dpi, const QRect &slice, QString *reason) const = 0;
    // True when the page draws pictures and nothing else, as a scanner's page does. Decodes the pictures
    // at their own size: ask only when they are known to be small enough for that.
    virtual bool drawsOnlyImages(int index) const = 0;
    // Draws the page whole onto picture (white already) with Qt's painter, which scales each picture
    // straight into it; Poppler's own renderer scales a picture to its full drawn size for every band.
    virtual bool paintPage(int index, double dpi, QImage &picture) const = 0;
    // The page's vector paths at dpi, through Qt's painter onto a recording device of ours.
    virtual PageDrawing drawing(int index, double dpi, const DrawingLimits &limits) const = 0;
    // The page's text, character by character, as the page is shown.
    virtual std::vector<PdfTextChar> characters(int index) const = 0;
};

class PdfEngine
{
public:
    // Null on failure, with Poppler's own reason where it gave one (else an empty reason).
    virtual std::unique_ptr<PdfEngineDocument> load(const QString &path, QString *reason) const = 0;
    virtual std::unique_ptr<PdfEngineDocument> loadFromData(const QByteArray &bytes, QString *reason) const = 0;

protected:
    ~PdfEngine() = default;
};

// The module's engine, loaded on first use; null with the reason when the module is missing.
const PdfEngine *pdfEngine(QString *error);

} // namespace qln

extern "C" {
// The module's one entry point.
using QlnPdfEngineEntry = const qln::PdfEngine *(*)();
}
