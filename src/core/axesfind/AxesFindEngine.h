#pragma once
// What the axes finder asks of its two modules: the picture's axis lines, tick marks and the glyphs
// beside them (quillon_axes, on OpenCV's imgproc), and the text of a line of glyphs (quillon_ocr, on
// Tesseract). Both are loaded on first use, so start-up never maps those libraries; this header is all
// the sides share, and it holds no code that needs them.
//
// Positions are in the picture's pixel frame: origin top-left, Y down, a pixel's centre at its whole
// position.
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace qln::axesfind {

struct Control
{
    const std::atomic<bool> *cancel = nullptr;
    std::function<void(int percent)> progress;
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    void report(int percent) const
    {
        if (progress)
            progress(percent);
    }
};

// A tick mark: where its centre line meets the axis line, and how far it stands out from it.
struct TickMark
{
    QPointF at;
    double along = 0; // its distance from the axis' start, along the axis
    double length = 0; // the longer of its two sides, in pixels
};

// A glyph (a connected blob of ink, or one character of a page's text) in the band beyond an axis.
struct Glyph
{
    QRectF box;
    QString text; // a page's character; empty for a blob of ink
};

struct AxisGeometry
{
    bool found = false;
    QLineF line; // from the corner the axes meet at, outwards along the axis
    double thickness = 0;
    QPointF outward; // unit vector from the axis away from the plot, where its labels stand
    std::vector<TickMark> ticks; // in order along the axis
    std::vector<Glyph> glyphs; // ink blobs in the band beyond the axis
};

struct ChartGeometry
{
    AxisGeometry x, y;
    int charts = 0; // pairs of axes seen on the picture
};

class GeometryEngine
{
public:
    virtual ~GeometryEngine() = default;
    // The pair of axes whose plot is nearest to near (the picture's middle when it is not finite),
    // their tick marks, and the glyphs beyond each.
    virtual ChartGeometry findAxes(const QImage &picture, QPointF near, const Control &control) const = 0;
};

class OcrEngine
{
public:
    virtual ~OcrEngine() = default;
    // The text of one line of glyphs on a light ground (Format_Grayscale8), read as numbers: digits,
    // signs, decimal points and commas, 'e'. Empty when nothing was read; confidence 0..100.
    virtual QString readNumber(const QImage &line, double *confidence) const = 0;
};

} // namespace qln::axesfind

extern "C" {
typedef const qln::axesfind::GeometryEngine *(*QlnAxesGeometryFn)();
typedef const qln::axesfind::OcrEngine *(*QlnOcrEngineFn)();
#define QLN_AXES_ENTRY "qln_axes_geometry"
#define QLN_OCR_ENTRY "qln_ocr_engine"
}
