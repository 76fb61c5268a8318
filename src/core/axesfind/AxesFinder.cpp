#include "AxesFinder.h"

#include "codecs/PdfPages.h"
#include "modules/Modules.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QtMath>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <numeric>

namespace qln {

namespace {

using axesfind::AxisGeometry;
using axesfind::Glyph;
using axesfind::TickMark;

template <typename Fn> Fn loadEntry(const char *module, const char *symbol, std::atomic<bool> &loaded, QString *error)
{
    QString why;
    const auto entry = reinterpret_cast<Fn>(moduleEntry(module, symbol, &why));
    if (!entry && error)
        *error = QCoreApplication::translate("qln::AxesFind", "The module %1 could not be loaded: %2")
                     .arg(QString::fromLatin1(module), why);
    if (entry)
        loaded = true;
    return entry;
}

std::atomic<bool> g_loaded { false };

// Debian's Tesseract and OpenCV run on OpenMP, whose threads spin while they wait: on small label boxes
// that costs far more than it gains, and on a busy or one-core machine it took a minute for what one
// thread reads in a tenth of a second. OpenMP reads the limit once, when it is first loaded, which is
// with the first of the two modules.
void limitOpenMp()
{
    if (!qEnvironmentVariableIsSet("OMP_THREAD_LIMIT"))
        qputenv("OMP_THREAD_LIMIT", "1");
}

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// A straight stretch of a stroked path on the page: an axis line, a tick mark, or anything else drawn
// with a pen.
struct DrawnSegment
{
    QPointF a, b;
};

std::vector<DrawnSegment> drawnSegments(const PageDrawing &d)
{
    std::vector<DrawnSegment> segments;
    for (const DrawnPath &p : d.paths) {
        if (!p.stroked || p.dashed || p.glyph)
            continue;
        QPointF at;
        for (quint32 i = p.first; i < p.first + p.count && i < d.points.size(); ++i) {
            const QPointF q = d.points[i];
            switch (d.kinds[i]) {
            case PageDrawing::MoveTo:
                at = q;
                break;
            case PageDrawing::LineTo:
                if (q != at)
                    segments.push_back({ at, q });
                at = q;
                break;
            default: // a curve's points: no straight line, only its end counts
                at = q;
                break;
            }
        }
    }
    return segments;
}

// The axis line and its tick marks where the page's drawing strokes them. The picture gives where they
// are to a pixel or so, the drawing exactly: the axis becomes the drawn line along it, and each tick
// seen on the picture moves to where a drawn tick crosses that line. A tick the drawing has nothing
// for (drawn as a filled shape, or as part of a picture) stays as seen. Returns the ticks moved.
int placeFromDrawing(AxisGeometry &axis, const std::vector<DrawnSegment> &segments)
{
    if (!axis.found || axis.line.length() <= 0)
        return 0;
    const double len = axis.line.length();
    QPointF u = (axis.line.p2() - axis.line.p1()) / len;
    const double nearAcross = std::max(3.0, 2.0 * axis.thickness);
    const double sinTilt = std::sin(qDegreesToRadians(1.0));
    // The drawn line along the axis: the longest nearly parallel one lying on it.
    const DrawnSegment *along = nullptr;
    double alongLength = 0;
    for (const DrawnSegment &s : segments) {
        const double l = QLineF(s.a, s.b).length();
        if (l < 0.3 * len)
            continue;
        const QPointF v = (s.b - s.a) / l;
        const QPointF n(-u.y(), u.x());
        if (std::abs(dot(v, n)) > sinTilt)
            continue;
        const QPointF mid = (s.a + s.b) / 2;
        if (std::abs(dot(mid - axis.line.p1(), n)) > nearAcross)
            continue;
        if (l > alongLength) {
            along = &s;
            alongLength = l;
        }
    }
    if (along) {
        QPointF v = (along->b - along->a) / alongLength;
        if (dot(v, u) < 0)
            v = -v;
        const auto onto = [&](QPointF p) { return along->a + v * dot(p - along->a, v); };
        axis.line = QLineF(onto(axis.line.p1()), onto(axis.line.p2()));
        u = v;
    }
    const QPointF a = axis.line.p1();
    const QPointF n(-u.y(), u.x());
    // Drawn ticks: short, square to the axis, touching or crossing it; where each crosses the line.
    const double sinSquare = std::sin(qDegreesToRadians(3.0));
    const double touch = axis.thickness / 2 + 2.0;
    std::vector<double> drawnAlong;
    for (const DrawnSegment &s : segments) {
        const double l = QLineF(s.a, s.b).length();
        if (l < 1.0 || l > 0.25 * len)
            continue;
        const QPointF v = (s.b - s.a) / l;
        if (std::abs(dot(v, u)) > sinSquare)
            continue;
        const double ca = dot(s.a - a, n), cb = dot(s.b - a, n);
        const bool crosses = (ca <= 0 && cb >= 0) || (ca >= 0 && cb <= 0);
        if (!crosses && std::min(std::abs(ca), std::abs(cb)) > touch)
            continue;
        // Its line meets the axis line where the cross distance is zero.
        const QPointF at = s.a + (s.b - s.a) * (ca / (ca - cb));
        const double w = dot(at - a, u);
        if (w < -touch || w > len + touch)
            continue;
        drawnAlong.push_back(w);
    }
    if (drawnAlong.empty())
        return 0;
    std::sort(drawnAlong.begin(), drawnAlong.end());
    int moved = 0;
    const double reach = std::max(2.0, 1.5 * axis.thickness);
    for (TickMark &t : axis.ticks) {
        const double seen = dot(t.at - a, u);
        const auto next = std::lower_bound(drawnAlong.begin(), drawnAlong.end(), seen);
        double best = 1e300;
        if (next != drawnAlong.end())
            best = *next;
        if (next != drawnAlong.begin() && std::abs(*(next - 1) - seen) < std::abs(best - seen))
            best = *(next - 1);
        if (std::abs(best - seen) > reach) {
            // Not drawn as a line: it stays as seen, on the axis as drawn.
            t.at = a + u * seen;
            t.along = seen;
            continue;
        }
        t.at = a + u * best;
        t.along = best;
        ++moved;
    }
    return moved;
}

// One label beside a tick: the glyphs on its baseline and those raised after them (an exponent).
struct Label
{
    std::vector<const Glyph *> base, raised;
    QRectF box, baseBox, raisedBox;
    double along = 0; // the label's centre along the axis
    double distance = 0; // from the axis to its nearest edge
    double height = 0; // the base glyphs' height
    bool minus = false, raisedMinus = false; // a dash before the digits, or before the exponent
};

QRectF unite(const std::vector<const Glyph *> &glyphs)
{
    QRectF r;
    for (const Glyph *g : glyphs)
        r = r.isNull() ? g->box : r.united(g->box);
    return r;
}

// Glyphs grouped into labels: glyphs that overlap across the reading direction and follow each other
// closely along it (a space in "10 000" stays inside; the gap to the next label does not). Text runs
// horizontally, which is along the X axis and across the Y axis.
std::vector<Label> labelsBeside(
    const AxisGeometry &axis, const std::vector<Glyph> &glyphs, const std::vector<TickMark> &major, bool yAxis)
{
    const QPointF a = axis.line.p1();
    const double len = axis.line.length();
    const QPointF u = (axis.line.p2() - a) / len;
    std::vector<const Glyph *> near;
    std::vector<double> heights;
    for (const Glyph &g : glyphs) {
        const QPointF c = g.box.center();
        const double along = dot(c - a, u);
        const double out = dot(c - a, axis.outward);
        if (along < -0.15 * len || along > 1.15 * len || out < axis.thickness / 2 || out > 0.4 * len + 40)
            continue;
        near.push_back(&g);
        heights.push_back(g.box.height());
    }
    std::vector<Label> labels;
    if (near.empty())
        return labels;
    std::vector<int> parent(near.size());
    std::iota(parent.begin(), parent.end(), 0);
    const std::function<int(int)> root
        = [&](int i) { return parent[size_t(i)] == i ? i : parent[size_t(i)] = root(parent[size_t(i)]); };
    for (size_t i = 0; i < near.size(); ++i) {
        for (size_t j = i + 1; j < near.size(); ++j) {
            const QRectF &p = near[i]->box, &q = near[j]->box;
            const double h = std::max(p.height(), q.height());
            // Text is read left to right: glyphs overlap vertically and follow closely horizontally.
            const bool overlap = std::min(p.bottom(), q.bottom()) - std::max(p.top(), q.top()) > -0.05 * h;
            const double gap = std::max(p.left(), q.left()) - std::min(p.right(), q.right());
            // An exponent sits up and to the right, close to its base.
            const bool raised
                = std::min(p.bottom(), q.bottom()) - std::max(p.top(), q.top()) > -0.35 * h && gap < 0.2 * h;
            if ((overlap && gap < 0.7 * h) || raised)
                parent[size_t(root(int(i)))] = root(int(j));
        }
    }
    std::vector<std::vector<const Glyph *>> joined(near.size());
    for (size_t i = 0; i < near.size(); ++i)
        joined[size_t(root(int(i)))].push_back(near[i]);
    // Labels along the X axis can stand closer than a space's width: a group over several major ticks
    // is split between them, each glyph to the tick it is nearest.
    std::vector<std::vector<const Glyph *>> groups;
    for (std::vector<const Glyph *> &g : joined) {
        if (g.empty())
            continue;
        std::vector<size_t> under;
        if (!yAxis) {
            const QRectF box = unite(g);
            for (size_t t = 0; t < major.size(); ++t) {
                const double x = major[t].at.x();
                if (x > box.left() && x < box.right())
                    under.push_back(t);
            }
        }
        if (under.size() < 2) {
            groups.push_back(std::move(g));
            continue;
        }
        std::vector<std::vector<const Glyph *>> parts(under.size());
        for (const Glyph *x : g) {
            size_t best = 0;
            for (size_t k = 1; k < under.size(); ++k) {
                if (std::abs(major[under[k]].at.x() - x->box.center().x())
                    < std::abs(major[under[best]].at.x() - x->box.center().x()))
                    best = k;
            }
            parts[best].push_back(x);
        }
        for (std::vector<const Glyph *> &part : parts)
            groups.push_back(std::move(part));
    }
    for (std::vector<const Glyph *> &g : groups) {
        if (g.empty())
            continue;
        Label l;
        const QRectF all = unite(g);
        double tallest = 0;
        for (const Glyph *x : g)
            tallest = std::max(tallest, x->box.height());
        // On the baseline: digits, points and commas. Raised after them: an exponent. A dash at the
        // start of either is its minus sign, told by its shape (OCR misses a lone dash too often).
        // The baseline is where the tall glyphs end: a comma reaches below it.
        double baseline = -1e300;
        for (const Glyph *x : g) {
            if (x->box.height() >= 0.5 * tallest)
                baseline = std::max(baseline, x->box.bottom());
        }
        std::vector<const Glyph *> onLine, rest;
        for (const Glyph *x : g)
            (x->box.bottom() >= baseline - 0.15 * tallest ? onLine : rest).push_back(x);
        double baseTop = 1e300;
        const Glyph *first = nullptr;
        for (const Glyph *x : onLine) {
            if (x->box.height() >= 0.5 * tallest) {
                baseTop = std::min(baseTop, x->box.top());
                if (!first || x->box.left() < first->box.left())
                    first = x;
            }
        }
        if (!first)
            continue;
        const double baseHeight = baseline - baseTop;
        for (const Glyph *x : rest) {
            const QRectF &b = x->box;
            const bool dash = b.width() >= 1.5 * b.height() && b.height() <= 0.3 * baseHeight;
            // An exponent's minus sits about level with the base's top, after the digits.
            const bool raised = (b.top() < baseTop - 0.15 * baseHeight && b.center().x() > first->box.center().x())
                || (dash && b.left() > first->box.right() && b.center().y() < baseTop + 0.35 * baseHeight);
            (raised ? l.raised : onLine).push_back(x);
        }
        l.base = onLine;
        const auto takeMinus = [](std::vector<const Glyph *> &part, double height, bool *minus) {
            const auto lead = std::min_element(
                part.begin(), part.end(), [](const Glyph *p, const Glyph *q) { return p->box.left() < q->box.left(); });
            if (lead == part.end() || part.size() < 2)
                return;
            const QRectF b = (*lead)->box;
            if (b.width() >= 1.5 * b.height() && b.height() <= 0.3 * height) {
                *minus = true;
                part.erase(lead);
            }
        };
        takeMinus(l.base, baseHeight, &l.minus);
        takeMinus(l.raised, baseHeight, &l.raisedMinus);
        if (l.base.empty())
            continue;
        l.baseBox = unite(l.base);
        l.raisedBox = unite(l.raised);
        l.box = all;
        l.height = l.baseBox.height();
        l.along = dot(all.center() - a, u);
        double nearest = 1e300;
        for (const QPointF &c : { all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight() })
            nearest = std::min(nearest, dot(c - a, axis.outward));
        l.distance = nearest;
        labels.push_back(std::move(l));
    }
    return labels;
}

// The major ticks: when some ticks are clearly shorter (minor ticks of a log axis), the long ones.
std::vector<TickMark> majorTicks(const std::vector<TickMark> &ticks)
{
    // The longest length at least two ticks reach: one stray mark (a curve's end, a grid line's stub)
    // does not make every real tick minor.
    std::vector<double> lengths;
    for (const TickMark &t : ticks)
        lengths.push_back(t.length);
    std::sort(lengths.begin(), lengths.end(), std::greater<double>());
    double longest = lengths.empty() ? 0 : lengths[0];
    for (size_t i = 0; i + 1 < lengths.size(); ++i) {
        if (lengths[i + 1] >= 0.9 * lengths[i]) {
            longest = lengths[i];
            break;
        }
    }
    std::vector<TickMark> major;
    for (const TickMark &t : ticks) {
        if (t.length >= 0.75 * longest)
            major.push_back(t);
    }
    return major;
}

QString glyphText(std::vector<const Glyph *> glyphs, double height)
{
    std::sort(
        glyphs.begin(), glyphs.end(), [](const Glyph *p, const Glyph *q) { return p->box.left() < q->box.left(); });
    QString text;
    double right = -1e300;
    for (const Glyph *g : glyphs) {
        if (!text.isEmpty() && g->box.left() - right > 0.2 * height)
            text += QLatin1Char(' ');
        text += g->text;
        right = std::max(right, g->box.right());
    }
    return text;
}

// A page's characters drawn where these glyphs are: their centres within the glyphs' columns.
QString pageTextIn(const std::vector<Glyph> &chars, const QRectF &box, double height)
{
    std::vector<const Glyph *> in;
    for (const Glyph &c : chars) {
        const QPointF m = c.box.center();
        if (m.x() >= box.left() - 1 && m.x() <= box.right() + 1 && m.y() >= box.top() - height
            && m.y() <= box.bottom() + height && !c.text.trimmed().isEmpty())
            in.push_back(&c);
    }
    return glyphText(in, height);
}

// The picture's pixels of these glyphs only (everything else white), with a margin, scaled so the text
// stands about 40 pixels tall: the size Tesseract reads best.
QImage glyphCrop(const QImage &gray, const std::vector<const Glyph *> &glyphs, double height)
{
    const QRectF box = unite(glyphs);
    const int margin = int(std::ceil(std::max(4.0, height * 0.4)));
    const QRect area = box.toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage crop(area.width() + 2 * margin, area.height() + 2 * margin, QImage::Format_Grayscale8);
    crop.fill(255);
    for (const Glyph *g : glyphs) {
        const QRect r = g->box.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(gray.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar *src = gray.constScanLine(y);
            uchar *dst = crop.scanLine(y - area.top() + margin);
            for (int x = r.left(); x <= r.right(); ++x)
                dst[x - area.left() + margin] = src[x];
        }
    }
    const double k = std::clamp(40.0 / std::max(1.0, height), 0.5, 8.0);
    return crop.scaled(int(crop.width() * k), int(crop.height() * k), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A comma is a decimal comma unless every comma splits off groups of three digits; then the labels'
// points and the user's locale decide.
bool decimalCommaIn(const QStringList &texts, const QLocale &locale)
{
    static const QRegularExpression thousands(QStringLiteral("^[^,]*\\d{1,3}(,\\d{3})+(?!\\d)[^,]*$"));
    bool anyComma = false;
    bool anyPoint = false;
    for (const QString &t : texts) {
        if (t.contains(QLatin1Char(','))) {
            anyComma = true;
            if (!thousands.match(t).hasMatch())
                return true;
        }
        anyPoint = anyPoint || t.contains(QLatin1Char('.'));
    }
    if (!anyComma)
        return false;
    return !anyPoint && locale.decimalPoint() == QLatin1String(",");
}

struct Reading
{
    double along = 0;
    QPointF pixel;
    QString text;
    std::optional<double> value;
    bool power = false;
    std::optional<TimeStamp> time; // a date or a time of day, in ISO 8601 ("2024-03-01", "14:30")
    QString timeText; // as the user would type it
};

// A label as a date or time would be typed: the page's text may part its digits from the dashes and
// colons.
QString timeLabelText(QString text)
{
    static const QRegularExpression around(QStringLiteral("\\s*([-:\\x{2212}\\x{2013}])\\s*"));
    text.replace(around, QStringLiteral("\\1"));
    text.replace(QChar(0x2212), QLatin1Char('-')).replace(QChar(0x2013), QLatin1Char('-'));
    return text.simplified();
}

// The straight line s = a + b w that most readings agree with (within tolerance pixels), fitted
// again by least squares through them: the values' own positions, so a misread label stands out.
struct AxisModel
{
    std::vector<size_t> inliers;
    double rms = 1e300;
};

AxisModel fitModel(const std::vector<Reading> &r, bool log, double tolerance)
{
    std::vector<size_t> usable;
    std::vector<double> w;
    for (size_t i = 0; i < r.size(); ++i) {
        if (!r[i].value || (log && *r[i].value <= 0))
            continue;
        usable.push_back(i);
        w.push_back(log ? std::log10(*r[i].value) : *r[i].value);
    }
    AxisModel best;
    for (size_t i = 0; i < usable.size(); ++i) {
        for (size_t j = i + 1; j < usable.size(); ++j) {
            if (w[i] == w[j] || std::abs(r[usable[i]].along - r[usable[j]].along) < 2)
                continue;
            const double b = (r[usable[j]].along - r[usable[i]].along) / (w[j] - w[i]);
            const double a = r[usable[i]].along - b * w[i];
            std::vector<size_t> in;
            std::vector<size_t> inW;
            for (size_t k = 0; k < usable.size(); ++k) {
                if (std::abs(r[usable[k]].along - (a + b * w[k])) < tolerance) {
                    in.push_back(usable[k]);
                    inW.push_back(k);
                }
            }
            // Refit through the agreeing readings and measure how well they agree.
            double n = 0, sw = 0, ss = 0, sww = 0, sws = 0;
            for (size_t k : inW) {
                const double s = r[usable[k]].along;
                n += 1;
                sw += w[k];
                ss += s;
                sww += w[k] * w[k];
                sws += w[k] * s;
            }
            const double det = n * sww - sw * sw;
            double rms = 0;
            if (std::abs(det) > 0) {
                const double bb = (n * sws - sw * ss) / det, aa = (ss - bb * sw) / n;
                for (size_t k : inW)
                    rms += std::pow(r[usable[k]].along - (aa + bb * w[k]), 2);
                rms = std::sqrt(rms / n);
            }
            if (in.size() > best.inliers.size() || (in.size() == best.inliers.size() && rms < best.rms)) {
                best.inliers = in;
                best.rms = rms;
            }
        }
    }
    return best;
}

FoundAxis readAxis(const AxisGeometry &axis, const std::vector<Glyph> &glyphs, const QImage &gray, bool yAxis,
    const AxesFindInput &input, const axesfind::OcrEngine *ocr)
{
    FoundAxis found;
    found.lineFound = axis.found;
    if (!axis.found)
        return found;
    found.ticks = int(axis.ticks.size());
    const std::vector<TickMark> major = majorTicks(axis.ticks);
    if (major.empty())
        return found;
    const std::vector<Label> labels = labelsBeside(axis, glyphs, major, yAxis);

    // Each major tick takes the label centred nearest to it, the one nearest the axis when several are.
    std::vector<Reading> readings;
    std::vector<const Label *> chosen;
    for (size_t i = 0; i < major.size(); ++i) {
        const double before = i > 0 ? major[i].along - major[i - 1].along : 1e300;
        const double after = i + 1 < major.size() ? major[i + 1].along - major[i].along : 1e300;
        const double reach
            = std::min(before, after) < 1e300 ? 0.45 * std::min(before, after) : 0.05 * axis.line.length();
        const Label *best = nullptr;
        for (const Label &l : labels) {
            // A Y label is centred on its tick; an X label too. Half its height is the most it may be off.
            const double off = std::abs(l.along - major[i].along);
            if (off > std::max(reach * 0.8, 1.0)
                || off > std::max(0.6 * l.height, 0.25 * (yAxis ? l.box.height() : l.box.width())) + 2)
                continue;
            if (!best || l.distance < best->distance)
                best = &l;
        }
        if (!best)
            continue;
        if (std::find(chosen.begin(), chosen.end(), best) != chosen.end())
            continue; // one label, two ticks: neither can say which it belongs to
        chosen.push_back(best);
        Reading r;
        r.along = major[i].along;
        r.pixel = major[i].at;
        QString main, raised;
        if (input.pageText) {
            main = pageTextIn(*input.pageText, unite(best->base), best->height);
            if (!best->raised.empty())
                raised = pageTextIn(*input.pageText, unite(best->raised), best->height);
        } else if (ocr) {
            double confidence = 0;
            main = ocr->readNumber(glyphCrop(gray, best->base, best->height), &confidence);
            if (!best->raised.empty())
                raised = ocr->readNumber(glyphCrop(gray, best->raised, best->raisedBox.height()), &confidence);
        }
        const auto signed_ = [](bool minus, const QString &t) {
            return minus && !t.startsWith(QLatin1Char('-')) && !t.startsWith(QChar(0x2212)) ? QLatin1Char('-') + t : t;
        };
        main = signed_(best->minus, main);
        raised = signed_(best->raisedMinus, raised);
        r.text = raised.isEmpty() ? main : main + QLatin1Char('^') + raised;
        readings.push_back(r);
    }
    found.labels = int(readings.size());
    QStringList texts;
    for (const Reading &r : readings)
        texts << r.text;
    const bool comma = decimalCommaIn(texts, input.locale);
    int powers = 0;
    for (Reading &r : readings) {
        const int caret = r.text.indexOf(QLatin1Char('^'));
        r.value = caret < 0 ? tickLabelValue(r.text, QString(), comma, &r.power)
                            : tickLabelValue(r.text.left(caret), r.text.mid(caret + 1), comma, &r.power);
        powers += r.power ? 1 : 0;
        if (!r.value && caret < 0) {
            r.timeText = timeLabelText(r.text);
            r.time = parseTimeStamp(r.timeText);
        }
    }
    // Most labels dates, or most times of day: a time axis, linear in seconds, counted from its first
    // label so the fit keeps its digits. The numbers among them are no ticks of it.
    std::vector<TimeStamp> times;
    for (const Reading &r : readings) {
        if (r.time)
            times.push_back(*r.time);
    }
    double origin = 0;
    if (times.size() * 2 > readings.size() && times.size() >= 2) {
        found.time = timeAxisFormat(times);
        if (found.time) {
            origin = times.front().seconds;
            for (Reading &r : readings) {
                r.value.reset();
                if (r.time && r.time->hasDate == found.time->dates)
                    r.value = r.time->seconds - origin;
            }
        }
    }

    const double tolerance = std::max(1.5, 1.5 * axis.thickness);
    const AxisModel linear = fitModel(readings, false, tolerance);
    const AxisModel logarithmic = fitModel(readings, true, tolerance);
    // Labels written as powers of ten, or more of them agreeing on a log scale, make a log axis.
    const bool mostlyPowers = powers * 2 > int(readings.size());
    found.log = !found.time
        && (logarithmic.inliers.size() > linear.inliers.size()
            || (logarithmic.inliers.size() == linear.inliers.size() && logarithmic.inliers.size() >= 2
                && mostlyPowers));
    const AxisModel &model = found.log ? logarithmic : linear;
    std::vector<bool> used(readings.size(), false);
    for (size_t i : model.inliers)
        used[i] = true;
    for (size_t i = 0; i < readings.size(); ++i) {
        if (!used[i])
            found.unread << (readings[i].text.isEmpty() ? QStringLiteral("?") : readings[i].text);
    }
    found.read = int(model.inliers.size());
    if (model.inliers.size() < 2)
        return found;

    std::vector<size_t> order = model.inliers;
    std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return readings[p].along < readings[q].along; });
    std::vector<size_t> take;
    if (input.leastSquares && order.size() > 2) {
        const size_t n = std::min<size_t>(order.size(), size_t(kMaxAxisReferences));
        for (size_t k = 0; k < n; ++k)
            take.push_back(order[(k * (order.size() - 1) + (n - 1) / 2) / (n - 1)]);
        take.erase(std::unique(take.begin(), take.end()), take.end());
    } else {
        take = { order.front(), order.back() };
    }
    if (input.leastSquares) {
        for (size_t i : take)
            found.references.push_back({ readings[i].pixel, *readings[i].value + origin, 0.5 });
    } else {
        // Two references, each where the line through every tick read puts its value: the others' worth
        // of placement goes into the two the map is made from.
        double n = 0, sw = 0, ss = 0, sww = 0, sws = 0;
        const auto w = [&](size_t i) { return found.log ? std::log10(*readings[i].value) : *readings[i].value; };
        for (size_t i : order) {
            n += 1;
            sw += w(i);
            ss += readings[i].along;
            sww += w(i) * w(i);
            sws += w(i) * readings[i].along;
        }
        const double det = n * sww - sw * sw;
        const QPointF u = (axis.line.p2() - axis.line.p1()) / axis.line.length();
        for (size_t i : take) {
            QPointF pixel = readings[i].pixel;
            if (n > 2 && std::abs(det) > 0) {
                const double b = (n * sws - sw * ss) / det, a = (ss - b * sw) / n;
                pixel = axis.line.p1() + u * (a + b * w(i));
            }
            found.references.push_back({ pixel, *readings[i].value + origin, 0.5 });
        }
    }
    if (found.time) {
        for (size_t i : take)
            found.timeTexts << readings[i].timeText;
    }
    // How sure: the share of labelled ticks that agree, how well they agree, and more than two of them.
    const double share = double(found.read) / std::max(1, found.labels);
    found.confidence = share * std::exp(-model.rms / 1.0) * (found.read >= 3 ? 1.0 : 0.6);
    return found;
}

} // namespace

const axesfind::GeometryEngine *axesGeometryEngine(QString *error)
{
    static std::mutex lock;
    static const axesfind::GeometryEngine *engine = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (!engine) {
        limitOpenMp();
        if (const auto entry = loadEntry<QlnAxesGeometryFn>("quillon_axes", QLN_AXES_ENTRY, g_loaded, error))
            engine = entry();
    }
    return engine;
}

const axesfind::OcrEngine *ocrEngine(QString *error)
{
    static std::mutex lock;
    static const axesfind::OcrEngine *engine = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (!engine) {
        limitOpenMp();
        if (const auto entry = loadEntry<QlnOcrEngineFn>("quillon_ocr", QLN_OCR_ENTRY, g_loaded, error))
            engine = entry();
    }
    return engine;
}

bool axesModulesLoaded()
{
    return g_loaded.load();
}

std::optional<double> tickLabelValue(
    const QString &mainText, const QString &superscript, bool decimalComma, bool *power)
{
    if (power)
        *power = false;
    static const QString superDigits = QStringLiteral(u"⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString main;
    QString raised = superscript;
    for (const QChar c : mainText) {
        const int d = superDigits.indexOf(c);
        if (d >= 0)
            raised += QChar(u'0' + d);
        else if (c == QChar(0x207B)) // superscript minus
            raised += QLatin1Char('-');
        else
            main += c;
    }
    const auto normal = [decimalComma](QString t) {
        for (QChar &c : t) {
            if (c == QChar(0x2212) || c == QChar(0x2012) || c == QChar(0x2013) || c == QChar(0x2014))
                c = QLatin1Char('-');
        }
        // Spaces (thin or not) group thousands: "10 000".
        static const QRegularExpression spaces(QStringLiteral("(?<=\\d)[\\s\\x{2009}\\x{202F}\\x{00A0}]+(?=\\d)"));
        t.replace(spaces, QString());
        t = t.trimmed();
        if (decimalComma)
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        else
            t.remove(QLatin1Char(','));
        return t;
    };
    main = normal(main);
    raised = normal(raised);
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    static const QRegularExpression caret(
        QStringLiteral("^([-+]?(?:\\d+\\.?\\d*|\\.\\d+)[x×·])?10\\^\\{?([-+]?\\d+)\\}?$"));
    static const QRegularExpression integer(QStringLiteral("^[-+]?\\d+$"));
    if (!raised.isEmpty()) {
        // "10" raised to n, or "2×10" raised to n.
        if (!integer.match(raised).hasMatch())
            return std::nullopt;
        double mantissa = 1;
        if (main != QLatin1String("10")) {
            static const QRegularExpression times(QStringLiteral("^([-+]?(?:\\d+\\.?\\d*|\\.\\d+))[x×·]10$"));
            const QRegularExpressionMatch m = times.match(main);
            if (!m.hasMatch())
                return std::nullopt;
            mantissa = m.captured(1).toDouble();
        }
        if (power)
            *power = true;
        return mantissa * std::pow(10.0, raised.toDouble());
    }
    if (const QRegularExpressionMatch m = caret.match(main); m.hasMatch()) {
        if (power)
            *power = true;
        const double mantissa = m.captured(1).isEmpty() ? 1.0 : m.captured(1).chopped(1).toDouble();
        return mantissa * std::pow(10.0, m.captured(2).toDouble());
    }
    if (!number.match(main).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = main.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    if (power && main.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const int e = main.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
        *power = main.left(e).toDouble() == 1.0;
    }
    return v;
}

AxesFindResult findAxes(const AxesFindInput &input, const axesfind::Control &control)
{
    AxesFindResult result;
    if (input.picture.isNull()) {
        result.failure = AxesFindFailure::NoPicture;
        return result;
    }
    const axesfind::GeometryEngine *geometry = axesGeometryEngine(&result.moduleError);
    if (!geometry) {
        result.failure = AxesFindFailure::GeometryModule;
        return result;
    }
    const axesfind::OcrEngine *ocr = nullptr;
    if (!input.pageText) {
        ocr = ocrEngine(&result.moduleError);
        if (!ocr) {
            result.failure = AxesFindFailure::OcrModule;
            return result;
        }
    }
    control.report(0);
    axesfind::ChartGeometry chart = geometry->findAxes(input.picture, input.near, control);
    if (control.cancelled()) {
        result.failure = AxesFindFailure::Cancelled;
        return result;
    }
    result.charts = chart.charts;
    result.fromPageText = input.pageText.has_value();
    std::array<int, 2> drawn { 0, 0 };
    if (input.pageDrawing && input.pageDrawing->read) {
        const std::vector<DrawnSegment> segments = drawnSegments(*input.pageDrawing);
        drawn = { placeFromDrawing(chart.x, segments), placeFromDrawing(chart.y, segments) };
    }
    const QImage gray = input.pageText ? QImage() : input.picture.convertToFormat(QImage::Format_Grayscale8);
    for (int axis = 0; axis < 2; ++axis) {
        const AxisGeometry &g = axis == 0 ? chart.x : chart.y;
        const AxisGeometry &other = axis == 0 ? chart.y : chart.x;
        // Near the corner both axes' labels stand outside both axes: each glyph goes to the axis it
        // stands farther out from.
        std::vector<Glyph> own;
        for (const Glyph &gl : g.glyphs) {
            const QPointF c = gl.box.center();
            if (!other.found || dot(c - g.line.p1(), g.outward) >= dot(c - other.line.p1(), other.outward))
                own.push_back(gl);
        }
        FoundAxis &found = axis == 0 ? result.x : result.y;
        found = readAxis(g, own, gray, axis == 1, input, ocr);
        found.drawnTicks = drawn[size_t(axis)];
        result.fromPageDrawing = result.fromPageDrawing || (found.found() && found.drawnTicks > 0);
        control.report(85 + 7 * axis);
        if (control.cancelled()) {
            result.failure = AxesFindFailure::Cancelled;
            return result;
        }
    }
    control.report(100);
    return result;
}

namespace {

// The page's drawing: the window's, once it has collected it (waited for here, as Poppler cannot be
// stopped inside a page but the wait can), else collected now. Null when it cannot be had for the
// picture's page and resolution.
std::shared_ptr<const PageDrawing> pageDrawing(
    const PdfFile &pdf, const AxesFindRequest &request, const axesfind::Control &control)
{
    std::shared_ptr<const PageDrawing> drawing;
    if (request.drawing.isValid()) {
        while (!request.drawing.isFinished()) {
            if (control.cancelled())
                return nullptr;
            QThread::msleep(5);
        }
        if (const CollectedDrawingPtr c = request.drawing.result())
            drawing = std::shared_ptr<const PageDrawing>(c, &c->drawing);
    } else {
        drawing = std::make_shared<const PageDrawing>(pdf.drawing(request.pdfPage, request.pdfDpi));
    }
    if (!drawing || !drawing->read || drawing->page != request.pdfPage || drawing->dpi != request.pdfDpi)
        return nullptr;
    return drawing;
}

} // namespace

AxesFindResult findAxes(const AxesFindRequest &request, const axesfind::Control &control)
{
    AxesFindInput input;
    input.picture = request.picture;
    input.near = request.near;
    input.leastSquares = request.leastSquares;
    input.locale = request.locale;
    if (!request.pdfPath.isEmpty()) {
        QString error;
        const std::unique_ptr<PdfFile> pdf = PdfFile::open(request.pdfPath, &error);
        if (pdf && !pdf->isLocked() && pdf->pixelSize(request.pdfPage, request.pdfDpi) == request.picture.size()) {
            std::vector<axesfind::Glyph> text;
            for (const PdfTextChar &c : pdf->characters(request.pdfPage, request.pdfDpi))
                text.push_back({ c.box, c.text });
            input.pageText = std::move(text);
            input.pageDrawing = pageDrawing(*pdf, request, control);
            if (control.cancelled()) {
                AxesFindResult cancelled;
                cancelled.failure = AxesFindFailure::Cancelled;
                return cancelled;
            }
        }
    }
    return findAxes(input, control);
}

} // namespace qln
