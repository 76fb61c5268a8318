#pragma once
// Pages of a PDF file as pictures: drawn by Poppler (through the module that brings it), antialiased, on white,
// straight into the 24-bit picture buffer band by band, so no 32-bit copy of the whole page ever exists.
#include "PdfEngine.h"
#include "PictureLoader.h"
#include "drawing/PageDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

namespace qln {

// The resolutions the page dialog offers and the range a typed one may take.
constexpr int kPdfMinDpi = 36;
constexpr int kPdfMaxDpi = 2400;
constexpr int kPdfDefaultDpi = 300;

// What one band may cost beside the picture: Poppler's bitmap (4 bytes a pixel) and its alpha plane.
constexpr qint64 kPdfBandBytes = qint64(48) << 20;
constexpr qint64 kPdfBandBytesPerPixel = 5;

// The pixel size a page of the given size in points has at dpi, as Poppler draws it.
QSize pdfPixelSize(const QSizeF &points, double dpi);

// True when the name says PDF (the extension), whatever the file holds.
bool isPdfFileName(const QString &path);

class PdfFile
{
public:
    ~PdfFile();
    PdfFile(const PdfFile &) = delete;
    PdfFile &operator=(const PdfFile &) = delete;

    // Opens a PDF file, or gives null and a message naming the reason. A file that needs a password
    // opens locked: unlock it before anything else.
    static std::unique_ptr<PdfFile> open(const QString &path, QString *error);
    // The same on bytes in memory (the fuzzing harness).
    static std::unique_ptr<PdfFile> fromData(const QByteArray &bytes, QString *error);

    // The same file opened once more, unlocked with the password that opened this one: a document of its
    // own for another thread. Null when it cannot be opened again as it was.
    std::unique_ptr<PdfFile> reopen() const;

    bool isLocked() const;
    // True only when the document really opened with it; a wrong password leaves it locked. After a
    // successful unlock a file with no pages gives false too, with the reason in error.
    bool unlock(const QString &password, QString *error = nullptr);

    int pageCount() const;
    // The page's size in points (1/72 inch) as it is shown, turned by its rotation; empty when the
    // page cannot be read. Pages count from 1.
    QSizeF pageSize(int page) const;
    QSize pixelSize(int page, double dpi) const;
    // The memory rendering at dpi needs: the 24-bit picture and the smallest band beside it.
    qint64 memoryNeeded(int page, double dpi) const;
    // Empty when the page fits the limits at dpi; otherwise the message, with the size it would have
    // had and the largest resolution that fits.
    QString checkPage(int page, double dpi, const PictureLimits &limits = systemPictureLimits()) const;
    // The largest whole resolution at which the page fits the limits; 0 when not even 1 dpi fits.
    int largestFittingDpi(int page, const PictureLimits &limits = systemPictureLimits()) const;

    // The page's text character by character, each box in the pixel frame of the page drawn at dpi
    // (pixel centres at whole numbers), the text of a tick label exact. Pages count from 1.
    std::vector<PdfTextChar> characters(int page, double dpi) const;

    // A small picture of the page, its longer side maxSide pixels; null when it cannot be drawn.
    QImage thumbnail(int page, int maxSide) const;

    // The page as a 24-bit picture. bandBytes caps each band (0: kPdfBandBytes); the bands give the
    // same bytes as one whole-page drawing.
    LoadResult render(int page, double dpi, const ProgressFn &progress = {},
        const PictureLimits &limits = systemPictureLimits(), qint64 bandBytes = 0) const;

    // The page's vector drawing at dpi in picture pixels, collected without drawing a pixel. A page whose
    // pictures are too large to decode beside the picture gives an unread drawing with the reason.
    PageDrawing drawing(int page, double dpi, const DrawingLimits &limits = DrawingLimits()) const;

private:
    explicit PdfFile(std::unique_ptr<PdfEngineDocument> doc);
    static std::unique_ptr<PdfFile> checked(std::unique_ptr<PdfEngineDocument> doc, QString *error);
    // open and render without their lines in the qln.pdf log.
    static std::unique_ptr<PdfFile> openUnlogged(const QString &path, QString *error);
    LoadResult renderUnlogged(
        int page, double dpi, const ProgressFn &progress, const PictureLimits &limits, qint64 bandBytes) const;
    QString checkPages() const;

    std::unique_ptr<PdfEngineDocument> doc_;
    // Where it came from and what opened it, for reopen().
    QString path_;
    QByteArray bytes_;
    QByteArray password_;
    // The largest picture in the file, in pixels: -2 until looked up, -1 when it cannot be told.
    qint64 imagePixels() const;
    mutable qint64 imagePixels_ = -2;
};

} // namespace qln
