#include "DrawingRecorder.h"

#include "drawing/PathGeometry.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <poppler-qt6.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qln::pdf {

namespace {

// Poppler's device pixels have their edges at whole numbers; the frame of clicks has the centres there.
constexpr double kFrameShift = 0.5;

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine(PageDrawing &drawing, const DrawingLimits &limits, QRectF page)
        : QPaintEngine(AllFeatures)
        , d_(drawing)
        , limits_(limits)
        , page_(page)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &s) override
    {
        if (s.state() & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            clipDirty_ = true;
    }
    void drawPath(const QPainterPath &path) override { record(path); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        record(path, mode == PolylineMode);
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPointF> f(points, points + std::max(count, 0));
        drawPolygon(f.data(), count, mode);
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++d_.images; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++d_.images; }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { ++d_.images; }
    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        ++d_.texts;
        if (qint64(d_.textBoxes.size()) >= limits_.maxTextBoxes)
            return;
        // Qt's own conversion of the glyphs to outlines, filled through this engine: their box is kept.
        inText_ = true;
        QPaintEngine::drawTextItem(p, ti);
        inText_ = false;
    }

private:
    QRectF currentClip()
    {
        if (clipDirty_) {
            clipDirty_ = false;
            clip_ = page_;
            if (QPainter *p = painter(); p && p->hasClipping())
                clip_ = p->combinedTransform().mapRect(p->clipBoundingRect()).intersected(page_);
        }
        return clip_;
    }

    void record(const QPainterPath &path, bool open = false)
    {
        if (inText_) {
            const QRectF box = state->transform().map(path).boundingRect();
            if (!box.isEmpty())
                d_.textBoxes.push_back(box.translated(-kFrameShift, -kFrameShift));
            return;
        }
        ++d_.seenPaths;
        const int n = path.elementCount();
        if (n == 0)
            return;
        const QPen pen = state->pen();
        const QBrush brush = state->brush();
        const bool stroked = pen.style() != Qt::NoPen;
        const bool filled = !open && brush.style() != Qt::NoBrush;
        if (!stroked && !filled)
            return;
        const QTransform t = state->transform();
        // A fill and a stroke of one path (PDF's B operator) arrive as two draws: one record.
        if (stroked && !filled && !d_.paths.empty() && lastFillOnly_ && t == lastTransform_ && path == lastPath_) {
            DrawnPath &last = d_.paths.back();
            last.stroked = true;
            last.stroke = pen.color().rgba();
            last.strokeWidth = float(strokeWidth(pen, t));
            last.dashed = pen.style() != Qt::SolidLine;
            lastFillOnly_ = false;
            return;
        }
        lastFillOnly_ = false;
        if (d_.capped || qint64(d_.paths.size()) >= limits_.maxPaths
            || qint64(d_.points.size()) + n > limits_.maxElements) {
            d_.capped = true;
            return;
        }
        DrawnPath rec;
        rec.first = quint32(d_.points.size());
        rec.count = quint32(n);
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        double lx0 = 1e300, ly0 = 1e300, lx1 = -1e300, ly1 = -1e300;
        quint32 hash = 2166136261u;
        for (int i = 0; i < n; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const QPointF dev = t.map(QPointF(e.x, e.y));
            x0 = std::min(x0, dev.x());
            x1 = std::max(x1, dev.x());
            y0 = std::min(y0, dev.y());
            y1 = std::max(y1, dev.y());
            lx0 = std::min(lx0, e.x);
            lx1 = std::max(lx1, e.x);
            ly0 = std::min(ly0, e.y);
            ly1 = std::max(ly1, e.y);
            d_.points.push_back(dev - QPointF(kFrameShift, kFrameShift));
            d_.kinds.push_back(quint8(e.type));
            hash = (hash ^ quint32(e.type)) * 16777619u;
        }
        const QRectF device(QPointF(x0, y0), QPointF(x1, y1));
        const QRectF clip = currentClip();
        // Wholly outside the clip: not seen on the page at all.
        const double slack = 1e-6 + (stroked ? strokeWidth(pen, t) / 2 : 0);
        if (!device.adjusted(-slack, -slack, slack, slack).intersects(clip)) {
            d_.points.resize(rec.first);
            d_.kinds.resize(rec.first);
            return;
        }
        rec.clipped = !clip.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(device);
        rec.clip = clip.translated(-kFrameShift, -kFrameShift);
        rec.bounds = device.translated(-kFrameShift, -kFrameShift);
        rec.anchor = t.map(QPointF(0, 0)) - QPointF(kFrameShift, kFrameShift);
        const double lw = lx1 - lx0, lh = ly1 - ly0, side = std::max(lw, lh);
        rec.anchored = side > 0 && lx0 <= 0 && lx1 >= 0 && ly0 <= 0 && ly1 >= 0
            && std::hypot((lx0 + lx1) / 2, (ly0 + ly1) / 2) <= 0.25 * side;
        rec.stroked = stroked;
        rec.filled = filled;
        rec.stroke = stroked ? pen.color().rgba() : 0;
        rec.fill = filled ? brush.color().rgba() : 0;
        rec.strokeWidth = stroked ? float(strokeWidth(pen, t)) : 0.f;
        rec.dashed = stroked && pen.style() != Qt::SolidLine;
        rec.kindsHash = hash;
        rec.unit = float(std::sqrt(std::abs(t.determinant())));
        const double box = rec.bounds.width() * rec.bounds.height();
        if (box > 0) {
            const drawing::AreaMoments m
                = drawing::areaMoments(d_.points, d_.kinds, rec.first, rec.count, rec.bounds.topLeft());
            rec.fillRatio = float(std::abs(m.area) / box);
        }
        d_.paths.push_back(rec);
        if (filled && !stroked) {
            lastFillOnly_ = true;
            lastPath_ = path;
            lastTransform_ = t;
        }
    }

    static double strokeWidth(const QPen &pen, const QTransform &t)
    {
        const double w = pen.widthF();
        if (pen.isCosmetic() || w <= 0)
            return std::max(w, 1.0);
        return w * std::sqrt(std::abs(t.determinant()));
    }

    PageDrawing &d_;
    DrawingLimits limits_;
    QRectF page_;
    QRectF clip_;
    bool clipDirty_ = true;
    bool lastFillOnly_ = false;
    bool inText_ = false;
    QPainterPath lastPath_;
    QTransform lastTransform_;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(PageDrawing &drawing, const DrawingLimits &limits, QSize size)
        : engine_(drawing, limits, QRectF(QPointF(0, 0), QSizeF(size)))
        , size_(size)
    {
    }
    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override { return pagePointsMetric(m, size_); }

private:
    mutable RecordingEngine engine_;
    QSize size_;
};

} // namespace

int pagePointsMetric(QPaintDevice::PaintDeviceMetric metric, QSize size)
{
    switch (metric) {
    case QPaintDevice::PdmWidth:
        return size.width();
    case QPaintDevice::PdmHeight:
        return size.height();
    case QPaintDevice::PdmWidthMM:
        return int(qint64(size.width()) * 254 / 720);
    case QPaintDevice::PdmHeightMM:
        return int(qint64(size.height()) * 254 / 720);
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY:
        return 72;
    case QPaintDevice::PdmDepth:
        return 32;
    case QPaintDevice::PdmNumColors:
        return INT_MAX;
    case QPaintDevice::PdmDevicePixelRatio:
        return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

PageDrawing recordDrawing(const Poppler::Page &page, double dpi, const DrawingLimits &limits)
{
    PageDrawing drawing;
    drawing.dpi = dpi;
    // Poppler's painter back-end loads the page's fonts through Qt's font database, which exists only with
    // a GUI application object; without one it dereferences null on the first text, so read nothing.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return drawing;
    const QSizeF pts = page.pageSizeF();
    const double k = dpi / 72.0;
    const QSize size(
        int(std::clamp(k * pts.width() + 0.5, 1.0, 2e9)), int(std::clamp(k * pts.height() + 0.5, 1.0, 2e9)));
    RecordingDevice device(drawing, limits, size);
    QPainter painter(&device);
    drawing.read = page.renderToPainter(&painter, dpi, dpi);
    painter.end();
    return drawing;
}

} // namespace qln::pdf
