#include "Document.h"

#include "BackgroundJob.h"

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

QRect blockAround(QPoint pixel)
{
    return QRect(pixel.x() - 2, pixel.y() - 2, 5, 5);
}

// The marker of style drawn only where it meets clip (a picture rectangle): the pixels outside keep
// what later markers made of them.
void drawMarkerWithin(QImage &picture, const TPointData &p, const QRect &clipA, const QRect &clipB)
{
    const MarkerStyle &s = markerStyle(p.style);
    if (s.mask == 0)
        return;
    const ColorValue rgb = resolveColorValue(p.color);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint q(p.X + dx, p.Y + dy);
            if (s.covers(dx, dy) && (clipA.contains(q) || clipB.contains(q)))
                setColorAt(picture, q.x(), q.y(), rgb);
        }
}

double usablePrecision(double precision)
{
    // Coarser than a pixel is a click; the values' digits stop at 15 significant whatever is claimed.
    if (!std::isfinite(precision) || precision >= 1.0)
        return 1.0;
    return std::max(precision, 1e-15);
}

} // namespace

// What a step needs beyond its kind: the points it took out or put aside, where they were, and what
// it changed.
struct Document::StepDetail
{
    std::vector<TPointData> points; // undone records; deleted points while the deletion is done
    std::vector<int> rows; // Deletion, SeriesDeletion, Axes: the rows the points had, ascending
    int row = -1; // Move
    PointPosition from, to; // Move
    Series series; // SeriesDeletion: the series deleted
    int seriesAt = 0; // ... its place among the series
    SeriesId currentBefore = 0; // ... the current series before
    std::optional<Calibration> axesBefore, axesAfter; // Axes
};

Document::Step::Step() = default;
Document::Step::Step(Step &&) noexcept = default;
Document::Step &Document::Step::operator=(Step &&) noexcept = default;
Document::Step::~Step() = default;

Document::Document(QObject *parent)
    : QObject(parent)
    , m_points(new PointListModel(this))
{
    // The list's value columns come and go with the axes, before anyone else hears of the change.
    connect(this, &Document::calibrationChanged, this, [this] {
        m_points->setCalibration(calibration());
        setModified(true);
    });
    connect(this, &Document::pointsChanged, this, [this] { setModified(true); });
    Series first;
    first.id = 0;
    first.name = qln::proposedSeriesName({});
    m_points->setSeries({ first });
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

void Document::start(QImage picture, const PictureSource &source, const QString &projectFileName)
{
    if (picture.format() != QImage::Format_RGB888)
        picture = picture.convertToFormat(QImage::Format_RGB888);
    // The old picture goes first, so that two full-size pictures never live at once, and on the pool,
    // where giving it back to the system does not hold the window up.
    releaseInBackground(m_picture);
    m_drag.reset();
    m_points->clear();
    forgetHistory();
    // One series again, marked as the points were being marked: the style and colour in force stay.
    Series first = currentSeries();
    first.id = 0;
    first.name = qln::proposedSeriesName({});
    m_points->setSeries({ first });
    m_currentSeries = 0;
    m_nextSeriesId = 1;
    m_nextPaletteColor = 1;
    m_picture = std::move(picture);
    m_source = source;
    // A save dialog must never propose the previous document's files.
    const bool fromFile = source.kind == PictureSource::Kind::File || source.kind == PictureSource::Kind::PdfPage;
    m_pictureFileName = fromFile ? source.path : QStringLiteral("untitled");
    m_coordinateFileName = QStringLiteral("untitled");
    m_projectFileName = projectFileName;
    m_notes = ProjectNotes();
    if (source.kind != PictureSource::Kind::Blank)
        m_pictureLoaded = true;
    m_scale = ScaleCalibration();
    m_scaleSet = false;
    m_calibration.reset();
    m_points->setCalibration(nullptr);
    const bool wasModified = m_modified;
    m_modified = false;
    // Listeners set themselves up from the whole new state at once; no earlier signal shows them a half.
    emit started();
    if (wasModified)
        emit modifiedChanged(false);
    emit pictureChanged(m_picture.rect());
}

void Document::setProjectFileName(const QString &name)
{
    if (name == m_projectFileName)
        return;
    m_projectFileName = name;
    emit projectFileNameChanged();
}

void Document::setNotes(const ProjectNotes &notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    setModified(true);
    emit notesChanged();
}

void Document::startBlank()
{
    releaseInBackground(m_picture);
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
    m_undo.clear();
    m_redo.clear();
}

void Document::pushStep(Step step)
{
    m_redo.clear();
    m_undo.push_back(std::move(step));
}

void Document::finishDrag()
{
    if (m_drag)
        endDrag();
}

TPointData Document::newRecord(const PointPosition &position, int style, ColorValue color) const
{
    const QPoint pixel = nearestPixel(position.at);
    TPointData point;
    point.X = pixel.x();
    point.Y = pixel.y();
    point.offsetX = position.at.x() - pixel.x();
    point.offsetY = position.at.y() - pixel.y();
    point.precision = usablePrecision(position.precision);
    point.sigmaX = float(position.sigma.x());
    point.sigmaY = float(position.sigma.y());
    point.xText = pixel.x() + 1;
    // Lower-left based from the picture's own height, so every zoom records the same Y for a pixel.
    point.yText = height() - pixel.y();
    point.style = style;
    point.color = color;
    point.series = m_currentSeries;
    return point;
}

QRect Document::recordPoint(QPoint pixel, int style, ColorValue color)
{
    return recordPoint(PointPosition { QPointF(pixel), 1.0 }, style, color);
}

QRect Document::recordPoint(const PointPosition &position, int style, ColorValue color)
{
    if (!std::isfinite(position.at.x()) || !std::isfinite(position.at.y()) || !contains(nearestPixel(position.at)))
        return QRect();
    finishDrag();
    pushStep(Step());
    return appendRecord(newRecord(position, style, color));
}

QRect Document::recordPoints(const std::vector<PointPosition> &positions)
{
    finishDrag();
    const Series &current = currentSeries();
    const int style = current.style;
    const ColorValue color = current.color;
    QRect touched;
    int added = 0;
    m_points->reserve(size_t(pointCount()) + positions.size());
    for (const PointPosition &position : positions) {
        if (!std::isfinite(position.at.x()) || !std::isfinite(position.at.y()) || !contains(nearestPixel(position.at)))
            continue;
        TPointData point = newRecord(position, style, color);
        touched |= drawRecord(point);
        m_points->append(std::move(point));
        ++added;
    }
    if (added == 0)
        return QRect();
    Step step;
    step.kind = Step::Kind::Batch;
    step.count = added;
    pushStep(std::move(step));
    measured();
    emit pointsChanged();
    if (!touched.isEmpty())
        emit pictureChanged(touched);
    return touched;
}

QRect Document::replayPoint(TPointData point)
{
    finishDrag();
    forgetHistory();
    if (m_points->seriesIndex(point.series) < 0)
        point.series = m_currentSeries;
    point.precision = usablePrecision(point.precision);
    if (!(std::fabs(point.offsetX) <= 0.5) || !(std::fabs(point.offsetY) <= 0.5))
        point.offsetX = point.offsetY = 0.0;
    return appendRecord(std::move(point));
}

QRect Document::replayPoints(std::vector<TPointData> points)
{
    finishDrag();
    forgetHistory();
    QRect touched;
    m_points->reserve(size_t(pointCount()) + points.size());
    for (TPointData &point : points) {
        if (m_points->seriesIndex(point.series) < 0)
            point.series = m_currentSeries;
        point.precision = usablePrecision(point.precision);
        if (!(std::fabs(point.offsetX) <= 0.5) || !(std::fabs(point.offsetY) <= 0.5))
            point.offsetX = point.offsetY = 0.0;
        touched |= drawRecord(point);
        m_points->append(std::move(point));
    }
    if (points.empty())
        return QRect();
    measured();
    emit pointsChanged();
    if (!touched.isEmpty())
        emit pictureChanged(touched);
    return touched;
}

QRect Document::undo()
{
    finishDrag();
    if (m_undo.empty()) {
        // Points without a history (read back from a recovery file): Undo still takes the last away.
        if (pointCount() <= 0)
            return QRect();
        m_undo.push_back(Step());
    }
    // Moved first, so that whoever hears of the change already sees it can be redone.
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    Step &step = m_redo.back();
    QRect touched;
    switch (step.kind) {
    case Step::Kind::Record:
    case Step::Kind::Batch: {
        if (!step.detail)
            step.detail = std::make_unique<StepDetail>();
        std::vector<TPointData> &undone = step.detail->points;
        undone.clear();
        const int count = std::min(step.count, pointCount());
        undone.reserve(size_t(count));
        // The last point first, each block put back as it was saved: the picture is as before them.
        for (int i = 0; i < count; ++i) {
            TPointData last = m_points->takeLast();
            restorePointPixels(m_picture, last);
            touched |= blockAround(last);
            undone.push_back(std::move(last));
        }
        touched &= m_picture.rect();
        measured();
        emit pointsChanged();
        if (!touched.isEmpty())
            emit pictureChanged(touched);
        break;
    }
    case Step::Kind::Move:
        touched = moveTo(step.detail->row, step.detail->from);
        break;
    case Step::Kind::Deletion:
        touched = putRowsBack(step.detail->rows, std::move(step.detail->points));
        break;
    case Step::Kind::SeriesDeletion: {
        StepDetail &d = *step.detail;
        std::vector<Series> list = series();
        list.insert(list.begin() + std::clamp(d.seriesAt, 0, int(list.size())), d.series);
        setSeriesTable(std::move(list));
        m_currentSeries = d.currentBefore;
        touched = putRowsBack(d.rows, std::move(d.points));
        emit seriesChanged();
        break;
    }
    case Step::Kind::Axes: {
        StepDetail &d = *step.detail;
        touched = putRowsBack(d.rows, std::move(d.points));
        if (d.axesBefore)
            setCalibration(*d.axesBefore);
        else
            removeChartAxes();
        break;
    }
    }
    return touched;
}

QRect Document::redo()
{
    finishDrag();
    if (m_redo.empty())
        return QRect();
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    Step &step = m_undo.back();
    QRect touched;
    switch (step.kind) {
    case Step::Kind::Record:
    case Step::Kind::Batch: {
        std::vector<TPointData> &undone = step.detail->points;
        // Undone last first: drawn again in the order they were recorded.
        for (auto it = undone.rbegin(); it != undone.rend(); ++it) {
            TPointData &p = *it;
            if (m_points->seriesIndex(p.series) < 0)
                p.series = m_currentSeries;
            touched |= drawRecord(p);
            m_points->append(std::move(p));
        }
        step.count = int(undone.size());
        step.detail.reset();
        measured();
        emit pointsChanged();
        if (!touched.isEmpty())
            emit pictureChanged(touched);
        break;
    }
    case Step::Kind::Move:
        touched = moveTo(step.detail->row, step.detail->to);
        break;
    case Step::Kind::Deletion:
        touched = takeRows(step.detail->rows, &step.detail->points);
        break;
    case Step::Kind::SeriesDeletion: {
        StepDetail &d = *step.detail;
        touched = takeRows(d.rows, &d.points);
        std::vector<Series> list = series();
        const int at = m_points->seriesIndex(d.series.id);
        if (at >= 0)
            list.erase(list.begin() + at);
        if (m_points->seriesIndex(m_currentSeries) == at)
            m_currentSeries = list[size_t(std::max(0, at - 1))].id;
        setSeriesTable(std::move(list));
        emit seriesChanged();
        break;
    }
    case Step::Kind::Axes: {
        StepDetail &d = *step.detail;
        touched = takeRows(d.rows, &d.points);
        if (d.axesAfter)
            setCalibration(*d.axesAfter);
        else
            removeChartAxes();
        break;
    }
    }
    return touched;
}

QRect Document::takeRows(const std::vector<int> &rows, std::vector<TPointData> *taken)
{
    taken->clear();
    taken->reserve(rows.size());
    if (rows.empty())
        return QRect();
    const int from = rows.front();
    const int newCount = pointCount() - int(rows.size());
    return redrawFrom(from, newCount, [&](std::vector<TPointData> &v) {
        size_t kept = size_t(from);
        size_t next = 0;
        for (size_t i = size_t(from); i < v.size(); ++i) {
            if (next < rows.size() && size_t(rows[next]) == i) {
                taken->push_back(std::move(v[i]));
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

QRect Document::putRowsBack(const std::vector<int> &rows, std::vector<TPointData> points)
{
    if (rows.empty())
        return QRect();
    // Back to the first row, then every point from there again in its old order: from the same pixels
    // the same markers make the same picture and the same saved blocks.
    const int from = rows.front();
    const int newCount = pointCount() + int(points.size());
    return redrawFrom(from, newCount, [&](std::vector<TPointData> &v) {
        // Filled from the back, so each remaining record moves once.
        size_t kept = v.size();
        v.resize(size_t(newCount));
        size_t next = rows.size();
        for (size_t at = v.size(); at-- > size_t(from);) {
            if (next > 0 && size_t(rows[next - 1]) == at)
                v[at] = std::move(points[--next]);
            else
                v[at] = std::move(v[--kept]);
        }
    });
}

QRect Document::deletePoints(std::vector<int> rows)
{
    finishDrag();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= pointCount(); }), rows.end());
    if (rows.empty())
        return QRect();
    // Kept before the list signals its change, so that Undo already shows as possible.
    Step step;
    step.kind = Step::Kind::Deletion;
    step.detail = std::make_unique<StepDetail>();
    step.detail->rows = std::move(rows);
    StepDetail &d = *step.detail;
    pushStep(std::move(step));
    return takeRows(d.rows, &d.points);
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

PointPosition Document::positionOf(int row) const
{
    const TPointData &p = point(row);
    return PointPosition { p.fine(), p.precision, QPointF(p.sigmaX, p.sigmaY) };
}

QRect Document::relocate(int row, QPoint pixel, QPointF offset, double precision, QPointF sigma)
{
    const TPointData &moving = point(row);
    const QRect picture = m_picture.rect();
    const QRect oldBlock = blockAround(moving) & picture;
    const QRect newBlock = blockAround(pixel) & picture;
    QRect touched;
    if (pixel != QPoint(moving.X, moving.Y)) {
        // Only the pixels of the two places change; only points whose blocks reach them are drawn again
        // there, so a move costs the same early in a long list as at its end. Inside the two places:
        // back to before the moving point (later points' blocks put back last first), the point at its
        // new place, then the later points again, each saving what lies under it afresh.
        std::vector<int> over;
        for (int j = pointCount() - 1; j > row; --j) {
            const QRect b = blockAround(point(j));
            if (b.intersects(oldBlock) || b.intersects(newBlock))
                over.push_back(j);
        }
        auto within = [&](QPoint q) { return oldBlock.contains(q) || newBlock.contains(q); };
        auto restoreWithin = [&](const TPointData &p) {
            for (int i = 1; i <= 5; ++i)
                for (int j = 1; j <= 5; ++j) {
                    const QPoint q(p.X + i - 3, p.Y + j - 3);
                    if (p.hasSaved(i, j) && within(q))
                        setColorAt(m_picture, q.x(), q.y(), p.saved(i, j));
                }
        };
        for (int j : over)
            restoreWithin(point(j));
        restorePointPixels(m_picture, moving);
        m_points->editRow(row, [&](TPointData &p) {
            p.X = pixel.x();
            p.Y = pixel.y();
            p.offsetX = offset.x();
            p.offsetY = offset.y();
            p.precision = precision;
            p.sigmaX = float(sigma.x());
            p.sigmaY = float(sigma.y());
            p.xText = pixel.x() + 1;
            p.yText = height() - pixel.y();
            drawRecord(p);
        });
        for (auto it = over.rbegin(); it != over.rend(); ++it) {
            m_points->editRow(*it, [&](TPointData &p) {
                for (int i = 1; i <= 5; ++i)
                    for (int j = 1; j <= 5; ++j) {
                        const QPoint q(p.X + i - 3, p.Y + j - 3);
                        if (p.hasSaved(i, j) && within(q))
                            p.SavedPixels[size_t((i - 1) * 5 + (j - 1))] = colorAt(m_picture, q.x(), q.y());
                    }
                drawMarkerWithin(m_picture, p, oldBlock, newBlock);
            });
        }
        touched = oldBlock | newBlock;
    } else {
        m_points->editRow(row, [&](TPointData &p) {
            p.offsetX = offset.x();
            p.offsetY = offset.y();
            p.precision = precision;
            p.sigmaX = float(sigma.x());
            p.sigmaY = float(sigma.y());
        });
    }
    measured();
    emit pointsChanged();
    if (!touched.isEmpty())
        emit pictureChanged(touched);
    return touched;
}

QRect Document::moveTo(int row, const PointPosition &to)
{
    const QPoint pixel = nearestPixel(to.at);
    return relocate(row, pixel, to.at - QPointF(pixel), usablePrecision(to.precision), to.sigma);
}

QRect Document::movePoint(int row, const PointPosition &to)
{
    finishDrag();
    if (row < 0 || row >= pointCount() || !std::isfinite(to.at.x()) || !std::isfinite(to.at.y())
        || !contains(nearestPixel(to.at)))
        return QRect();
    const PointPosition from = positionOf(row);
    if (from.at == to.at && from.precision == usablePrecision(to.precision) && from.sigma == to.sigma)
        return QRect();
    Step step;
    step.kind = Step::Kind::Move;
    step.detail = std::make_unique<StepDetail>();
    step.detail->row = row;
    step.detail->from = from;
    step.detail->to = PointPosition { to.at, usablePrecision(to.precision), to.sigma };
    pushStep(std::move(step));
    return moveTo(row, to);
}

QRect Document::movePointBy(int row, QPoint delta)
{
    if (row < 0 || row >= pointCount())
        return QRect();
    // Moved by hand from where it was measured: no longer the measured centre, so no longer its
    // standard error.
    const PointPosition from = positionOf(row);
    return movePoint(row, PointPosition { from.at + QPointF(delta), from.precision });
}

bool Document::startDrag(int row)
{
    finishDrag();
    if (row < 0 || row >= pointCount())
        return false;
    m_drag = Drag { row, positionOf(row) };
    return true;
}

QRect Document::dragBy(QPoint delta)
{
    if (!m_drag)
        return QRect();
    // Dragged by hand: no longer the measured centre (as movePointBy).
    const PointPosition to { m_drag->from.at + QPointF(delta), m_drag->from.precision };
    // Held at the edge: the point stays on the picture.
    if (!contains(nearestPixel(to.at)))
        return QRect();
    return moveTo(m_drag->row, to);
}

QRect Document::endDrag()
{
    if (!m_drag)
        return QRect();
    const Drag drag = *m_drag;
    m_drag.reset();
    const PointPosition now = positionOf(drag.row);
    if (now.at == drag.from.at)
        return QRect();
    Step step;
    step.kind = Step::Kind::Move;
    step.detail = std::make_unique<StepDetail>();
    step.detail->row = drag.row;
    step.detail->from = drag.from;
    step.detail->to = now;
    pushStep(std::move(step));
    // The list already shows the new place; Undo has become possible.
    emit pointsChanged();
    return QRect();
}

QRect Document::cancelDrag()
{
    if (!m_drag)
        return QRect();
    const Drag drag = *m_drag;
    m_drag.reset();
    if (positionOf(drag.row).at == drag.from.at)
        return QRect();
    return moveTo(drag.row, drag.from);
}

int Document::pointAt(QPoint pixel) const
{
    int best = -1;
    int bestDistance = 0;
    for (int i = pointCount() - 1; i >= 0; --i) {
        const TPointData &p = point(i);
        const int dx = std::abs(pixel.x() - p.X);
        const int dy = std::abs(pixel.y() - p.Y);
        if (dx > 2 || dy > 2)
            continue;
        const MarkerStyle &style = markerStyle(p.style);
        int reach = 1;
        for (int d = -2; d <= 2; ++d)
            for (int e = -2; e <= 2; ++e)
                if (style.covers(d, e))
                    reach = std::max({ reach, std::abs(d), std::abs(e) });
        if (dx > reach || dy > reach)
            continue;
        const int distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void Document::clearPoints()
{
    // Undo of the last point leaves nothing to clear, and keeps what it undid for Redo.
    if (pointCount() == 0)
        return;
    m_drag.reset();
    forgetHistory();
    m_points->clear();
    emit pointsChanged();
}

// ---- Series ----

void Document::setSeriesTable(std::vector<Series> list)
{
    m_points->setSeries(std::move(list));
}

QString Document::proposedSeriesName() const
{
    return qln::proposedSeriesName(series());
}

bool Document::addSeries(const QString &name)
{
    const QString usable = acceptableSeriesName(series(), name);
    if (usable.isEmpty())
        return false;
    Series s;
    s.id = m_nextSeriesId++;
    s.name = usable;
    s.style = currentSeries().style;
    // The next colour of the palette that no series has yet; round again once all are taken.
    const std::vector<ColorValue> &palette = seriesPalette();
    s.color = palette[m_nextPaletteColor % palette.size()];
    for (size_t tried = 0; tried < palette.size(); ++tried) {
        const ColorValue c = palette[(m_nextPaletteColor + tried) % palette.size()];
        if (std::none_of(series().begin(), series().end(), [c](const Series &o) { return o.color == c; })) {
            s.color = c;
            m_nextPaletteColor += tried;
            break;
        }
    }
    ++m_nextPaletteColor;
    std::vector<Series> list = series();
    list.push_back(s);
    setSeriesTable(std::move(list));
    m_currentSeries = s.id;
    setModified(true);
    emit seriesChanged();
    return true;
}

bool Document::renameSeries(int index, const QString &name)
{
    if (index < 0 || index >= seriesCount())
        return false;
    const QString usable = acceptableSeriesName(series(), name, series()[size_t(index)].id);
    if (usable.isEmpty())
        return false;
    std::vector<Series> list = series();
    list[size_t(index)].name = usable;
    setSeriesTable(std::move(list));
    // The names go into the files.
    setModified(true);
    emit seriesChanged();
    return true;
}

void Document::setCurrentSeries(int index)
{
    if (index < 0 || index >= seriesCount() || series()[size_t(index)].id == m_currentSeries)
        return;
    m_currentSeries = series()[size_t(index)].id;
    emit seriesChanged();
}

void Document::setCurrentStyle(int style)
{
    std::vector<Series> list = series();
    Series &s = list[size_t(currentSeriesIndex())];
    if (s.style == style)
        return;
    s.style = style;
    setSeriesTable(std::move(list));
    emit seriesChanged();
}

void Document::setCurrentColor(ColorValue color)
{
    std::vector<Series> list = series();
    Series &s = list[size_t(currentSeriesIndex())];
    if (s.color == color)
        return;
    s.color = color;
    setSeriesTable(std::move(list));
    emit seriesChanged();
}

std::vector<int> Document::rowsOfSeries(int index) const
{
    std::vector<int> rows;
    if (index < 0 || index >= seriesCount())
        return rows;
    const SeriesId id = series()[size_t(index)].id;
    for (int i = 0; i < pointCount(); ++i)
        if (point(i).series == id)
            rows.push_back(i);
    return rows;
}

bool Document::deleteSeries(int index)
{
    if (index < 0 || index >= seriesCount() || seriesCount() < 2)
        return false;
    finishDrag();
    Step step;
    step.kind = Step::Kind::SeriesDeletion;
    step.detail = std::make_unique<StepDetail>();
    StepDetail &d = *step.detail;
    d.series = series()[size_t(index)];
    d.seriesAt = index;
    d.currentBefore = m_currentSeries;
    d.rows = rowsOfSeries(index);
    pushStep(std::move(step));
    takeRows(d.rows, &d.points);
    std::vector<Series> list = series();
    list.erase(list.begin() + index);
    if (m_currentSeries == d.series.id)
        m_currentSeries = list[size_t(std::max(0, index - 1))].id;
    setSeriesTable(std::move(list));
    emit seriesChanged();
    return true;
}

bool Document::setSeriesList(std::vector<Series> list, SeriesId current)
{
    if (list.empty() || pointCount() > 0)
        return false;
    std::vector<Series> checked;
    for (Series &s : list) {
        if (std::any_of(checked.begin(), checked.end(), [&](const Series &o) { return o.id == s.id; }))
            return false;
        const QString name = acceptableSeriesName(checked, s.name);
        if (name.isEmpty())
            return false;
        s.name = name;
        checked.push_back(s);
    }
    SeriesId next = 0;
    for (const Series &s : checked)
        next = std::max(next, s.id);
    m_nextSeriesId = next + 1;
    m_nextPaletteColor = checked.size();
    m_currentSeries = std::any_of(checked.begin(), checked.end(), [&](const Series &s) { return s.id == current; })
        ? current
        : checked[0].id;
    setSeriesTable(std::move(checked));
    emit seriesChanged();
    return true;
}

// ---- Calibrations ----

QRect Document::applyChartAxes(const std::optional<ChartAxes> &axes, std::vector<int> referenceRows)
{
    std::optional<Calibration> c;
    if (axes) {
        c = Calibration::fromChartAxes(*axes);
        if (!c)
            return QRect();
    }
    return applyCalibration(c, std::move(referenceRows));
}

QRect Document::applyCalibration(const std::optional<Calibration> &axes, std::vector<int> referenceRows)
{
    finishDrag();
    std::sort(referenceRows.begin(), referenceRows.end());
    referenceRows.erase(std::unique(referenceRows.begin(), referenceRows.end()), referenceRows.end());
    referenceRows.erase(std::remove_if(referenceRows.begin(), referenceRows.end(),
                            [this](int r) { return r < 0 || r >= pointCount(); }),
        referenceRows.end());
    Step step;
    step.kind = Step::Kind::Axes;
    step.detail = std::make_unique<StepDetail>();
    StepDetail &d = *step.detail;
    d.axesBefore = m_calibration;
    d.axesAfter = axes;
    d.rows = std::move(referenceRows);
    pushStep(std::move(step));
    const QRect touched = takeRows(d.rows, &d.points);
    if (axes)
        setCalibration(*axes);
    else
        removeChartAxes();
    return touched;
}

void Document::setScale(const ScaleCalibration &scale)
{
    m_scale = scale;
    emit calibrationChanged();
}

void Document::setCalibration(const Calibration &calibration)
{
    m_calibration = calibration;
    emit calibrationChanged();
}

void Document::setChartAxes(const ChartAxes &axes)
{
    if (std::optional<Calibration> c = Calibration::fromChartAxes(axes))
        setCalibration(*c);
}

void Document::removeChartAxes()
{
    if (!m_calibration)
        return;
    m_calibration.reset();
    emit calibrationChanged();
}

void Document::resetCalibrations()
{
    if (!m_scaleSet && !m_calibration && m_scale.factor == 1.0L && m_scale.unit == QLatin1String("Pixels"))
        return;
    m_scale = ScaleCalibration();
    m_scaleSet = false;
    m_calibration.reset();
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
    return FormatMeasurement(r * m_scale.factor) + QLatin1Char(' ') + unitText();
}

QString Document::unitText() const
{
    // "Pixels" is also the mark of no scale, so the stored name stays English.
    return m_scale.unit == QLatin1String("Pixels") ? tr("Pixels") : m_scale.unit;
}

QString Document::pointsText() const
{
    return tr("Points: %1").arg(pointCount());
}

QString Document::distanceText() const
{
    if (pointCount() <= 1)
        return tr("Distance: ");
    return tr("Distance: ") + FormatMeasurement(distance() * m_scale.factor) + QLatin1Char(' ') + unitText();
}

QString Document::radiusText() const
{
    return tr("Radius: ") + radiusString();
}

} // namespace qln
