#include "Document.h"

#include "Common.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qln {

namespace {

QRect blockAround(const TPointData &p)
{
    return QRect(p.X - 2, p.Y - 2, 5, 5);
}

} // namespace

Document::Document(QObject *parent)
    : QObject(parent)
    , m_points(new PointListModel(this))
{
    // The list's value columns come and go with the axes, before anyone else hears of the change.
    connect(this, &Document::calibrationChanged, this, [this] {
        m_points->setChartAxes(chartAxes());
        setModified(true);
    });
    connect(this, &Document::pointsChanged, this, [this] { setModified(true); });
}

void Document::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

Document::~Document() = default;

void Document::setBlankPageSize(QSize size)
{
    m_blankPageSize = size.expandedTo(QSize(1, 1));
}

void Document::start(QImage picture, const PictureSource &source)
{
    if (picture.format() != QImage::Format_RGB888)
        picture = picture.convertToFormat(QImage::Format_RGB888);
    // The old picture goes first, so that two full-size pictures never live at once.
    m_picture = QImage();
    m_points->clear();
    forgetHistory();
    m_picture = std::move(picture);
    m_source = source;
    // A save dialog must never propose the previous document's files.
    const bool fromFile = source.kind == PictureSource::Kind::File || source.kind == PictureSource::Kind::PdfPage;
    m_pictureFileName = fromFile ? source.path : QStringLiteral("untitled");
    m_coordinateFileName = QStringLiteral("untitled");
    if (source.kind != PictureSource::Kind::Blank)
        m_pictureLoaded = true;
    m_scale = ScaleCalibration();
    m_scaleSet = false;
    m_axes.reset();
    m_points->setChartAxes(nullptr);
    const bool wasModified = m_modified;
    m_modified = false;
    // Listeners set themselves up from the whole new state at once; no earlier signal shows them a half.
    emit started();
    if (wasModified)
        emit modifiedChanged(false);
    emit pictureChanged(m_picture.rect());
}

void Document::startBlank()
{
    m_picture = QImage();
    QImage page(m_blankPageSize, QImage::Format_RGB888);
    page.fill(Qt::white);
    start(std::move(page), PictureSource());
}

void Document::pictureEdited(const QRect &pictureRect)
{
    emit pictureChanged(pictureRect.intersected(m_picture.rect()));
}

QRect Document::drawRecord(TPointData &point)
{
    const TPointData saved = savePointPixels(m_picture, point.X, point.Y);
    point.SavedPixels = saved.SavedPixels;
    point.savedMask = saved.savedMask;
    return DrawPoint(m_picture, point.X, point.Y, point.style, point.color);
}

QRect Document::appendRecord(TPointData point)
{
    const QRect touched = drawRecord(point);
    m_points->append(std::move(point));
    measured();
    emit pointsChanged();
    if (!touched.isEmpty())
        emit pictureChanged(touched);
    return touched;
}

void Document::forgetHistory()
{
    m_redo.clear();
    m_deletion.reset();
}

QRect Document::recordPoint(QPoint pixel, int style, ColorValue color)
{
    if (!contains(pixel))
        return QRect();
    TPointData point;
    point.X = pixel.x();
    point.Y = pixel.y();
    point.xText = pixel.x() + 1;
    // Lower-left based from the picture's own height, so every zoom records the same Y for a pixel.
    point.yText = height() - pixel.y();
    point.style = style;
    point.color = color;
    return replayPoint(std::move(point));
}

QRect Document::replayPoint(TPointData point)
{
    forgetHistory();
    return appendRecord(std::move(point));
}

QRect Document::undo()
{
    if (m_deletion) {
        // Back to the first deleted row, then every point from there again in its old order: from the
        // same pixels the same markers make the same picture and the same saved blocks.
        Deletion deletion = std::move(*m_deletion);
        m_deletion.reset();
        const int from = deletion.rows.front();
        const int newCount = pointCount() + int(deletion.points.size());
        return redrawFrom(from, newCount, [&](std::vector<TPointData> &v) {
            // Filled from the back, so each remaining record moves once.
            size_t kept = v.size();
            v.resize(size_t(newCount));
            size_t next = deletion.rows.size();
            for (size_t at = v.size(); at-- > size_t(from);) {
                if (next > 0 && size_t(deletion.rows[next - 1]) == at)
                    v[at] = std::move(deletion.points[--next]);
                else
                    v[at] = std::move(v[--kept]);
            }
        });
    }
    if (pointCount() <= 0)
        return QRect();
    TPointData last = m_points->takeLast();
    restorePointPixels(m_picture, last);
    const QRect touched = blockAround(last).intersected(m_picture.rect());
    m_redo.push_back(std::move(last));
    measured();
    emit pointsChanged();
    emit pictureChanged(touched);
    return touched;
}

QRect Document::redo()
{
    if (m_redo.empty())
        return QRect();
    TPointData point = std::move(m_redo.back());
    m_redo.pop_back();
    m_deletion.reset();
    return appendRecord(std::move(point));
}

QRect Document::deletePoints(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= pointCount(); }), rows.end());
    if (rows.empty())
        return QRect();
    forgetHistory();
    // Kept before the list signals its change, so that Undo already shows as possible.
    m_deletion = Deletion();
    Deletion &deletion = *m_deletion;
    deletion.rows = std::move(rows);
    deletion.points.reserve(deletion.rows.size());
    const int from = deletion.rows.front();
    const int newCount = pointCount() - int(deletion.rows.size());
    return redrawFrom(from, newCount, [&](std::vector<TPointData> &v) {
        size_t kept = size_t(from);
        size_t next = 0;
        for (size_t i = size_t(from); i < v.size(); ++i) {
            if (next < deletion.rows.size() && size_t(deletion.rows[next]) == i) {
                deletion.points.push_back(std::move(v[i]));
                ++next;
            } else {
                if (kept != i)
                    v[kept] = std::move(v[i]);
                ++kept;
            }
        }
        v.resize(kept);
    });
}

QRect Document::redrawFrom(int from, int newCount, const std::function<void(std::vector<TPointData> &)> &rearrange)
{
    QRect touched;
    for (int i = pointCount() - 1; i >= from; --i) {
        const TPointData &p = point(i);
        restorePointPixels(m_picture, p);
        touched |= blockAround(p);
    }
    m_points->rewriteTail(from, newCount, [&](std::vector<TPointData> &v) {
        rearrange(v);
        for (size_t i = size_t(from); i < v.size(); ++i) {
            drawRecord(v[i]);
            touched |= blockAround(v[i]);
        }
    });
    touched &= m_picture.rect();
    measured();
    emit pointsChanged();
    if (!touched.isEmpty())
        emit pictureChanged(touched);
    return touched;
}

void Document::clearPoints()
{
    // Undo of the last point leaves nothing to clear, and keeps what it undid for Redo.
    if (pointCount() == 0)
        return;
    forgetHistory();
    m_points->clear();
    emit pointsChanged();
}

void Document::setScale(const ScaleCalibration &scale)
{
    m_scale = scale;
    emit calibrationChanged();
}

void Document::setChartAxes(const ChartAxes &axes)
{
    m_axes = axes;
    emit calibrationChanged();
}

void Document::removeChartAxes()
{
    if (!m_axes)
        return;
    m_axes.reset();
    emit calibrationChanged();
}

void Document::resetCalibrations()
{
    if (!m_scaleSet && !m_axes && m_scale.factor == 1.0L && m_scale.unit == QLatin1String("Pixels"))
        return;
    m_scale = ScaleCalibration();
    m_scaleSet = false;
    m_axes.reset();
    emit calibrationChanged();
}

void Document::measured()
{
    if (pointCount() > 1)
        m_lastDistance = distance();
}

long double Document::distance() const
{
    const int n = pointCount();
    if (n <= 1)
        return 0.0L;
    const TPointData &a = point(n - 2);
    const TPointData &b = point(n - 1);
    if (a.X == b.X && a.Y == b.Y)
        return 0.0L;
    const long double dx = static_cast<long double>(b.X) - a.X;
    const long double dy = static_cast<long double>(b.Y) - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

QString Document::radiusString() const
{
    const int n = pointCount();
    if (n <= 2)
        return QString();
    const TPointData &p1 = point(n - 3);
    const TPointData &p2 = point(n - 2);
    const TPointData &p3 = point(n - 1);
    const long double r = RadiusThroughPoints(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
    if (r == 0.0L || r == kCollinearRadius)
        return QString();
    return FormatMeasurement(r * m_scale.factor) + QLatin1Char(' ') + m_scale.unit;
}

QString Document::pointsText() const
{
    return tr("Points: %1").arg(pointCount());
}

QString Document::distanceText() const
{
    if (pointCount() <= 1)
        return tr("Distance: ");
    return tr("Distance: ") + FormatMeasurement(distance() * m_scale.factor) + QLatin1Char(' ') + m_scale.unit;
}

QString Document::radiusText() const
{
    return tr("Radius: ") + radiusString();
}

} // namespace qln
