#pragma once
// Automatic extraction: colour selection, line tracing, marker and bar finding. The engine lives in a module
// of its own (libquillon_extract) that the program loads on first use, so start-up never maps the image
// library behind it; this header is all the two sides share, and it holds no code that needs that library.
//
// Positions are in the picture's pixel frame: origin top-left, Y down, and a pixel's centre is its
// whole-pixel position (pixel (3, 4) covers 2.5..3.5 by 3.5..4.5).
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace qln::extract {

// Why nothing came out; the window turns each into a sentence of its own.
enum class Failure {
    None,
    Cancelled,
    NoPicture, // the picture or the region is empty
    ClickOutsideRegion,
    NoPixels, // no pixel of the colour in the region
    ColourEverywhere, // nearly every pixel of the region matches: nothing to tell apart
    ClickNotOnColour, // no pixel of the colour near the click
    NoLine, // the matched pixels near the click form no line
    NoMarker, // the matched pixels at the click form no marker
    NoBars, // the matched pixels at the click form no bar
    OutOfMemory, // the working images for this region could not be had
};

// Where the points came from does not matter to whoever shows or records them.
struct Proposal
{
    std::vector<QPointF> points; // in path order for a line, left to right (then top down) otherwise
    qint64 matchedPixels = 0;
    Failure failure = Failure::None;
    bool ok() const { return failure == Failure::None && !points.empty(); }
};

// The pixels of one colour within a region: 255 where the picture's colour lies within the tolerance,
// 0 elsewhere. bits covers region exactly (its pixel (0, 0) is the picture's region.topLeft()).
struct ColourMask
{
    QImage bits; // Format_Grayscale8, region-sized
    QRect region;
    QRgb colour = 0;
    double tolerance = 0;
    qint64 matchedPixels = 0;
    Failure failure = Failure::None;
    bool isSet(QPoint picturePixel) const
    {
        return region.contains(picturePixel)
            && bits.constScanLine(picturePixel.y() - region.top())[picturePixel.x() - region.left()] != 0;
    }
};

// How a long run reports and stops: cancel is polled often; progress gets 0..100, possibly from the
// engine's worker threads (one call at a time).
struct Control
{
    const std::atomic<bool> *cancel = nullptr;
    std::function<void(int percent)> progress;
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

struct TraceParams
{
    double spacing = 10; // pixels along the path between points
    // With xValue set and xStep > 0, points go where the path crosses each multiple of xStep in
    // xValue's units (chart X) instead.
    std::function<double(QPointF)> xValue;
    double xStep = 0;
    double maxGap = 12; // the longest gap (dashes, dots, a crossing line on top) bridged, in pixels
    // The picture the mask was made from (read only during the call): with it, a gap that lies under ink
    // of another colour (a thicker line drawn on top, crossing at a slant) is told from a gap on the paper
    // and bridged beyond maxGap; without, every gap counts against maxGap.
    const QImage *picture = nullptr;
};

struct MarkerParams
{
    // The accepted marker size (the larger side of its box) in pixels; 0 takes it from the clicked marker.
    double minSize = 0;
    double maxSize = 0;
    double minGap = 0; // the least distance between two markers' centres; 0: a third of the marker size
    // The picture the mask was made from (read only during the call): with it a marker's centre is found
    // to a fraction of a pixel from its antialiased edge; without, from the mask alone.
    const QImage *picture = nullptr;
};

struct BarParams
{
};

// Tolerances are ΔE (CIE L*a*b* 1976); this is the most the suggestion gives.
constexpr double defaultTolerance = 30;

class Engine
{
public:
    virtual ~Engine() = default;
    // The colour of the line, marker or bar clicked: the pixels near the click that stand out most from
    // their surroundings, averaged, so a click on an antialiased edge or a JPEG speck still takes the core
    // colour.
    virtual QRgb pickColour(const QImage &picture, QPoint click) const = 0;
    // The tolerance for colour as clicked there: about half its distance from the paper around it, so
    // antialiased edges count from half cover on and JPEG noise stays in; at most defaultTolerance.
    virtual double suggestTolerance(const QImage &picture, QPoint click, QRgb colour) const = 0;
    // The pixels of colour within tolerance inside region (clipped to the picture). The picture's pixels
    // are read in place (24 bits, RGB888), never copied.
    virtual ColourMask selectColour(
        const QImage &picture, const QRect &region, QRgb colour, double tolerance, const Control &control) const = 0;
    // The line through click, followed both ways to its ends (or round to the start of a loop).
    virtual Proposal traceLine(
        const ColourMask &mask, QPoint click, const TraceParams &params, const Control &control) const = 0;
    // Every marker of the clicked marker's shape and size.
    virtual Proposal findMarkers(
        const ColourMask &mask, QPoint click, const MarkerParams &params, const Control &control) const = 0;
    // One point at the middle of each bar's end (the top of an upward bar).
    virtual Proposal findBars(
        const ColourMask &mask, QPoint click, const BarParams &params, const Control &control) const = 0;
    // A single point found near click the way the method finds them: the line's centre across its width,
    // the marker's centre, the bar's end. Empty points with a failure when there is none.
    virtual Proposal lineCentreAt(const ColourMask &mask, QPoint click) const = 0;
    virtual Proposal markerCentreAt(
        const ColourMask &mask, QPoint templateClick, QPoint click, const MarkerParams &params) const = 0;
    virtual Proposal barEndAt(const ColourMask &mask, QPoint templateClick, QPoint click) const = 0;
};

} // namespace qln::extract

// The module's one entry point; the engine lives as long as the module stays loaded.
extern "C" {
typedef const qln::extract::Engine *(*QlnExtractEngineFn)();
#define QLN_EXTRACT_ENTRY "qln_extract_engine"
}
