#pragma once
// Finds a chart's axes for the user to check: the X and Y axis lines and their tick marks from the
// picture, the numbers at the ticks from a PDF page's own text (exact) or by OCR of the boxes beside
// them, linear or logarithmic per axis, and the ticks chosen as reference points. It proposes; only the
// user's OK applies anything. Nothing leaves the machine.
#include "axesfind/AxesFindEngine.h"
#include "calibration/AxesFit.h"
#include "calibration/TimeAxis.h"
#include "drawing/DrawingKeeper.h"

#include <QFuture>
#include <QLocale>
#include <QPointF>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace qln {

struct AxesFindInput
{
    QImage picture;
    // A PDF page's characters in the picture's pixel frame: labels are read from them, not by OCR.
    std::optional<std::vector<axesfind::Glyph>> pageText;
    // The same page's vector drawing in that frame: the axis lines and tick marks it strokes are taken
    // from it, exact, where they match those seen on the picture.
    std::shared_ptr<const PageDrawing> pageDrawing;
    // The chart nearest this point is taken when the picture holds several; the middle when not finite.
    QPointF near { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
    // Every tick read becomes a reference (up to kMaxAxisReferences), for a least-squares fit; else the
    // two farthest apart.
    bool leastSquares = false;
    // Whose decimal separator to prefer where a label's own text cannot tell ("1,500").
    QLocale locale;
};

struct FoundAxis
{
    bool lineFound = false;
    bool log = false;
    int ticks = 0; // tick marks seen along the axis
    int drawnTicks = 0; // of those, placed where the page's drawing strokes them
    int labels = 0; // ticks with a label beside them
    int read = 0; // labels read as numbers that agree with the others
    QStringList unread; // labels that are no number or disagree, as read ("?" when nothing was)
    std::vector<AxisReference> references;
    // A time axis (labels that are dates or times of day): the references' values are its seconds, and
    // each reads as its label wrote it, in ISO 8601.
    std::optional<TimeAxisFormat> time;
    QStringList timeTexts;
    double confidence = 0; // 0..1
    bool found() const { return references.size() >= 2; }
};

enum class AxesFindFailure {
    None,
    Cancelled,
    NoPicture,
    GeometryModule, // the module that finds lines could not be loaded
    OcrModule, // the module that reads labels could not be loaded
};

struct AxesFindResult
{
    FoundAxis x, y;
    bool fromPageText = false;
    bool fromPageDrawing = false; // tick marks placed from the page's drawing
    int charts = 0; // pairs of axes seen; the one nearest the given point was taken
    AxesFindFailure failure = AxesFindFailure::None;
    QString moduleError;
    // The lower of the two axes' when both were found, else 0.
    double confidence() const { return x.found() && y.found() ? std::min(x.confidence, y.confidence) : 0.0; }
};

AxesFindResult findAxes(const AxesFindInput &input, const axesfind::Control &control = {});

// What the window hands over: the picture (a shared copy) and, when it is a PDF page, where it came from.
struct AxesFindRequest
{
    QImage picture;
    QString pdfPath; // empty unless the picture is a page of this PDF file
    int pdfPage = 0; // 1-based
    int pdfDpi = 0;
    // The page's drawing as the window collects it anyway; when not valid the worker collects it.
    QFuture<CollectedDrawingPtr> drawing;
    QPointF near { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
    bool leastSquares = false;
    QLocale locale;
    // Which picture this is: the host counts those it shows, so what was found on one is not filled in
    // once another is open.
    quint64 pictureSerial = 0;
};

// The same for a request, on the calling thread (a worker): a PDF page's labels from its own text and
// its ticks from its own drawing, when the file still opens without a password and draws the picture's
// size; otherwise by OCR and from the picture alone.
AxesFindResult findAxes(const AxesFindRequest &request, const axesfind::Control &control = {});

// A tick label's number: main text (digits, a sign or Unicode minus, a decimal point or comma,
// "1e3", "10^3", "10³", "10 000") and the superscript raised after it ("10" with "-2"). power says
// whether it was written as a power of ten. Nothing when it is no number.
std::optional<double> tickLabelValue(
    const QString &main, const QString &superscript, bool decimalComma, bool *power = nullptr);

// The modules, loaded on first use; null with the reason when one cannot be loaded.
const axesfind::GeometryEngine *axesGeometryEngine(QString *error = nullptr);
const axesfind::OcrEngine *ocrEngine(QString *error = nullptr);
bool axesModulesLoaded();

} // namespace qln
