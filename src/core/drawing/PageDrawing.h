#pragma once
// A PDF page's own vector drawing: every path it fills or strokes, with its pen and brush, in picture
// pixels at the resolution the page was rendered at. Charts made by plotting programs hold each marker's
// and each line vertex's exact position here, far finer than the rendered pixels.
//
// Positions are in the frame of clicks: pixel (x, y) covers x - 0.5 .. x + 0.5, so a device position d
// (Poppler's pixel edges at whole numbers) is d - (0.5, 0.5) here.
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

namespace qln {

// What one collection may keep; past either cap the rest of the page is counted, not kept. Poppler
// cannot be stopped inside a page, so this bounds the memory, and the drawing says it was capped.
struct DrawingLimits
{
    qint64 maxPaths = 250000;
    qint64 maxElements = 3000000;
    qint64 maxTextBoxes = 50000; // text is only told apart from markers: a dense page has some thousands
};

struct DrawnPath
{
    // Its elements in PageDrawing::points and kinds.
    quint32 first = 0;
    quint32 count = 0;
    QRectF bounds; // of its points, control points included
    // Where the path's own origin lands: a marker drawn as one shape moved to each data point (a form
    // or a transform per marker) has that point there.
    QPointF anchor;
    bool anchored = false; // the origin lies in the middle of the path's own shape
    QRgb stroke = 0;
    QRgb fill = 0;
    float strokeWidth = 0; // in picture pixels
    float unit = 1; // picture pixels per unit of the path's own coordinates
    bool stroked = false;
    bool filled = false;
    bool dashed = false;
    // Partly cut away by the clip, whose bounds in picture pixels clip gives.
    bool clipped = false;
    QRectF clip;
    // The path's geometry apart from its place: element kinds and the share of its box its outline
    // encloses, so markers of one shape (a square and a diamond alike) tell apart.
    quint32 kindsHash = 0;
    float fillRatio = 0;
    // A glyph of text: a Type 3 font draws its characters as paths. Where a program placed a character
    // on its data point depends on its own layout of the text, so the glyph's outline gives no exact point.
    bool glyph = false;
};

struct PageDrawing
{
    enum Kind : quint8 { MoveTo = 0, LineTo = 1, CurveTo = 2, CurveToData = 3 }; // as QPainterPath's
    std::vector<QPointF> points;
    std::vector<quint8> kinds;
    std::vector<DrawnPath> paths;
    qint64 seenPaths = 0; // drawn on the page, kept or not
    int images = 0; // pictures drawn (a scanned page has only these)
    int texts = 0; // runs of text drawn from a font, not as paths: not kept as paths
    // Where text is drawn, in picture pixels: the ink of the glyphs drawn from a font, and the boxes of
    // the characters a Type 3 font draws as paths. Markers drawn as characters are told by these.
    std::vector<QRectF> textBoxes;
    bool capped = false; // more than the limits: only the first paths are kept
    bool read = false; // false: the page's drawing could not be collected at all
    QString reason; // why not, when read is false
    int page = 0;
    double dpi = 0;

    bool hasPaths() const { return !paths.empty(); }
    qint64 bytes() const
    {
        return qint64(points.capacity() * sizeof(QPointF) + kinds.capacity() + paths.capacity() * sizeof(DrawnPath)
            + textBoxes.capacity() * sizeof(QRectF));
    }
};

} // namespace qln
