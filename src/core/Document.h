#pragma once
// The document: one picture, the points recorded on it with the pixels their markers covered, and the
// calibrations that turn pixels into units. Everything here is in picture pixels (origin top-left, Y
// down); the windows convert view positions before they ask, and show what the document says.
#include "ChartAxes.h"
#include "Points.h"
#include "calibration/Calibration.h"
#include "series/Series.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qln {

// Where the picture came from: enough to make it again (a recovery file names it).
struct PictureSource
{
    enum class Kind { Blank, File, Clipboard, PdfPage };
    Kind kind = Kind::Blank;
    QString path; // File and PdfPage: the full path
    int page = 0; // PdfPage: 1-based
    int dpi = 0; // PdfPage: the resolution it was rendered at
    bool operator==(const PictureSource &o) const
    {
        return kind == o.kind && path == o.path && page == o.page && dpi == o.dpi;
    }
};

// Free notes about where the data came from; a project keeps them.
struct ProjectNotes
{
    QString source;
    QString citation;
    QString figure;
    QString page;
    bool isEmpty() const { return source.isEmpty() && citation.isEmpty() && figure.isEmpty() && page.isEmpty(); }
    bool operator==(const ProjectNotes &o) const
    {
        return source == o.source && citation == o.citation && figure == o.figure && page == o.page;
    }
    bool operator!=(const ProjectNotes &o) const { return !(*this == o); }
};

// Real units per picture pixel, applied to distances and radii.
struct ScaleCalibration
{
    long double factor = 1.0L;
    QString unit = QStringLiteral("Pixels");
};

class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // ---- The picture ----
    // The one full-size copy; the view paints from it. 24 bits per pixel.
    const QImage &picture() const { return m_picture; }
    int width() const { return m_picture.width(); }
    int height() const { return m_picture.height(); }
    bool contains(QPoint pixel) const { return m_picture.rect().contains(pixel); }
    const PictureSource &source() const { return m_source; }
    // Set by a successful File Open or Paste; a new blank page leaves it.
    bool pictureLoaded() const { return m_pictureLoaded; }

    // Starts a document on picture (converted to 24 bits), without points or calibrations and not
    // modified, with one series ("Series 1") marked as the last document's current series was. The
    // picture file name is the source's path for a file or PDF page, "untitled" otherwise; the
    // coordinate file name is "untitled". Signals started once, when all of it holds.
    // A project's file name (an opened project, a restored session of one) is the document's from the start.
    void start(QImage picture, const PictureSource &source, const QString &projectFileName = QString());
    // Starts a document on a white page of the blank-page size; both file names become "untitled".
    void startBlank();
    // For drawing into the picture that is not a marker (tests, tools): call pictureEdited after.
    QImage &picturePixels() { return m_picture; }
    void pictureEdited(const QRect &pictureRect);

    QSize blankPageSize() const { return m_blankPageSize; }
    void setBlankPageSize(QSize size);

    // ---- File names ----
    QString pictureFileName() const { return m_pictureFileName; }
    // A restored document takes back the names its recovery file kept.
    void setPictureFileName(const QString &name) { m_pictureFileName = name; }
    QString coordinateFileName() const { return m_coordinateFileName; }
    void setCoordinateFileName(const QString &name) { m_coordinateFileName = name; }
    // The project this document was opened from or last saved as; empty for none (every start).
    QString projectFileName() const { return m_projectFileName; }
    // Signals projectFileNameChanged when it changes (File Save Project names the document).
    void setProjectFileName(const QString &name);

    // ---- Notes (source, citation, figure, page) ----
    const ProjectNotes &notes() const { return m_notes; }
    // A change of the notes is a change a project save keeps: the document becomes modified.
    void setNotes(const ProjectNotes &notes);

    // ---- Points ----
    // The coordinate list's rows; a view may show it, only the document changes it.
    PointListModel *points() const { return m_points; }
    int pointCount() const { return m_points->count(); }
    const TPointData &point(int i) const { return m_points->at(i); }

    // Records a point on pixel (inside the picture; anything else is refused and returns an empty
    // rectangle without recording) in the current series: saves the 5 x 5 pixels around it, then draws
    // its marker. One step of the history. Returns the picture rectangle whose pixels changed.
    QRect recordPoint(QPoint pixel, int style, ColorValue color);
    // The same for a position finer than a pixel: the marker goes on the nearest whole pixel (which
    // must lie inside the picture), the list shows that pixel, the values use the position itself.
    QRect recordPoint(const PointPosition &position, int style, ColorValue color);
    // Records positions in the current series with its style and colour, in the order given, as one
    // step of the history (what extraction proposes and the user accepts). Positions whose pixel lies
    // outside the picture are left out. Returns the changed rectangle.
    QRect recordPoints(const std::vector<PointPosition> &positions);
    // Records a point again as it was recorded before: its pixel, offsets, texts, style, colour and
    // series (the current one when its own is gone); the pixels under it are saved afresh. Ends the
    // history, as the points before it were not made by it. Returns the changed rectangle.
    QRect replayPoint(TPointData point);
    // The same for many points in order, telling of the change once (a project opened).
    QRect replayPoints(std::vector<TPointData> points);
    // Deletes the points of the given rows (any order; rows without a point are ignored). Every other
    // point keeps its marker, texts, style and colour, and the picture becomes what recording the
    // remaining points alone would have made of it. One step of the history. Returns the changed
    // rectangle.
    QRect deletePoints(std::vector<int> rows);
    // Moves the point of row to a new position: the picture becomes exactly what recording every point
    // in order, this one at its new place, would have made of it. The texts follow the new pixel. One
    // step of the history; nothing happens for a position outside the picture.
    QRect movePoint(int row, const PointPosition &to);
    // Moves the point of row by whole pixels, keeping its offsets and precision (the arrow keys).
    QRect movePointBy(int row, QPoint delta);
    // A drag: the point follows the pointer, and the history gets one step for the whole drag when it
    // ends. Any other change ends a drag under way first, as endDrag.
    bool startDrag(int row);
    bool dragging() const { return m_drag.has_value(); }
    int dragRow() const { return m_drag ? m_drag->row : -1; }
    QRect dragBy(QPoint delta); // from where the drag started
    QRect endDrag();
    QRect cancelDrag(); // back where it was, and nothing in the history
    // The row whose marker covers pixel, the nearest if several do (the latest recorded among equals),
    // or -1. A marker covers the square of its pattern's reach, at least one pixel each way.
    int pointAt(QPoint pixel) const;
    // Empties the list (ClearStringGrid1); the picture keeps its pixels. Ends the history.
    void clearPoints();

    // ---- One history of the changes ----
    // Undo takes back the last change: a recorded point (the last point removed, the pixels its marker
    // covered put back), a batch, a move, a deletion, a series deletion, axes applied or removed. With
    // nothing in the history it still takes the last point away, as points restored from a recovery
    // file have no history. Redo makes again what was undone, until a new change.
    bool canUndo() const { return !m_undo.empty() || pointCount() > 0; }
    QRect undo();
    bool canRedo() const { return !m_redo.empty(); }
    QRect redo();

    // ---- Series ----
    // A new document has one series, "Series 1", with the marker of the last document's current
    // series. Every point belongs to one series; new points go to the current one.
    const std::vector<Series> &series() const { return m_points->series(); }
    int seriesCount() const { return int(series().size()); }
    int currentSeriesIndex() const { return m_points->seriesIndex(m_currentSeries); }
    const Series &currentSeries() const { return series()[size_t(currentSeriesIndex())]; }
    int seriesIndexOf(SeriesId id) const { return m_points->seriesIndex(id); }
    // "Series N" for the next new series.
    QString proposedSeriesName() const;
    // Adds a series with the current style and the next colour of the palette and makes it current;
    // false (nothing added) for a name that is empty or taken.
    bool addSeries(const QString &name);
    bool renameSeries(int index, const QString &name);
    void setCurrentSeries(int index);
    // The current series' marker for its next points (the style and colour commands).
    void setCurrentStyle(int style);
    void setCurrentColor(ColorValue color);
    // Deletes a series and its points, as a deletion does, pixel-exact; one step of the history. The
    // last series cannot go (false). The series before it becomes current when it was.
    bool deleteSeries(int index);
    // The rows of the points of series index, ascending.
    std::vector<int> rowsOfSeries(int index) const;
    // Replaces the series of a document without points (a recovery or project file read back):
    // ignored unless there is at least one, their ids are distinct and their names usable.
    bool setSeriesList(std::vector<Series> list, SeriesId current);

    // ---- Calibrations ----
    const ScaleCalibration &scale() const { return m_scale; }
    // A Calculate or Reset has happened in the scale dialog since the document started.
    bool scaleSet() const { return m_scaleSet; }
    void setScaleSet(bool set) { m_scaleSet = set; }
    void setScale(const ScaleCalibration &scale);
    // The chart's calibration applied now (fitted axes, perspective or polar), or nullptr.
    const Calibration *calibration() const { return m_calibration ? &*m_calibration : nullptr; }
    // The fitted axes' affine map while the calibration is one, else nullptr.
    const ChartAxes *chartAxes() const { return m_calibration ? m_calibration->axes() : nullptr; }
    // Sets or removes the calibration outside the history (a document read back, tests).
    void setCalibration(const Calibration &calibration);
    void setChartAxes(const ChartAxes &axes);
    void removeChartAxes();
    // The Chart Axes dialog's OK and Remove: a calibration (or none) applied as one step of the history,
    // the rows of the recorded points that served as references taken out of the data as a deletion
    // does; their positions live on in the calibration's references. Undo puts the points and the
    // calibration before back.
    QRect applyCalibration(const std::optional<Calibration> &calibration, std::vector<int> referenceRows = {});
    QRect applyChartAxes(const std::optional<ChartAxes> &axes, std::vector<int> referenceRows = {});
    // Scale back to pixels, axes removed, scale-set flag cleared.
    void resetCalibrations();

    // ---- Modified since saved ----
    // Anything a save keeps (points, series, calibrations, notes) changed since the document started or
    // since its last complete save.
    bool isModified() const { return m_modified; }
    // What a discard would lose: points that were not saved since they last changed.
    bool hasUnsavedPoints() const { return m_modified && pointCount() > 0; }
    // Every point and calibration reached a file.
    void markSaved() { setModified(false); }

    // ---- Measurements (last two and three points, scaled) ----
    long double distance() const; // pixels between the last two points; 0 with fewer
    QString radiusString() const; // scaled radius and unit, or empty
    QString unitText() const; // the scale's unit as shown: the uncalibrated "Pixels" in the user's language
    QString pointsText() const; // "Points: N"
    QString distanceText() const; // "Distance: " and, with two points or more, the scaled distance
    QString radiusText() const; // "Radius: " and, with three points or more, the radius where there is one
    // The pixel distance last measured with two points or more; kept across documents.
    long double lastDistance() const { return m_lastDistance; }

signals:
    // The list of points changed (recorded, undone, moved, cleared, replaced).
    void pointsChanged();
    // The series, their names or markers, or the current one changed.
    void seriesChanged();
    // Pixels in pictureRect changed; a new picture reports its whole rectangle after started.
    void pictureChanged(const QRect &pictureRect);
    // The scale or the axes were set or removed.
    void calibrationChanged();
    // A new document began (picture replaced, points and calibrations gone, one series, not modified).
    // The only signal a start sends besides the picture's whole rectangle: a start is not a change of
    // points.
    void started();
    void projectFileNameChanged();
    void modifiedChanged(bool modified);
    void notesChanged();

private:
    struct StepDetail;
    // One change as the history keeps it: a record holds nothing while its point is in the list, so
    // 100,000 clicks cost little more than the points themselves.
    struct Step
    {
        enum class Kind { Record, Batch, Move, Deletion, SeriesDeletion, Axes };
        Kind kind = Kind::Record;
        int count = 1; // Record and Batch: the points it added at the end
        std::unique_ptr<StepDetail> detail;
        Step();
        Step(Step &&) noexcept;
        Step &operator=(Step &&) noexcept;
        ~Step();
    };
    void measured();
    void setModified(bool modified);
    QRect drawRecord(TPointData &point);
    QRect appendRecord(TPointData point);
    TPointData newRecord(const PointPosition &position, int style, ColorValue color) const;
    // Takes the markers of rows from.. away in reverse order, lets rearrange make newCount records of
    // the list, then draws the markers of rows from.. again in order, saving their pixels afresh.
    QRect redrawFrom(int from, int newCount, const std::function<void(std::vector<TPointData> &)> &rearrange);
    // Takes the points of rows (ascending, valid) out of the list into *taken, pixel-exact.
    QRect takeRows(const std::vector<int> &rows, std::vector<TPointData> *taken);
    // Puts points back at rows (ascending, as takeRows left them), pixel-exact.
    QRect putRowsBack(const std::vector<int> &rows, std::vector<TPointData> points);
    // Moves row's marker to pixel with the given offsets and precision; only the pixels of the old and
    // new place and the points over them are drawn again.
    QRect relocate(int row, QPoint pixel, QPointF offset, double precision, QPointF sigma);
    QRect moveTo(int row, const PointPosition &to);
    PointPosition positionOf(int row) const;
    void pushStep(Step step);
    void forgetHistory();
    void finishDrag();
    void setSeriesTable(std::vector<Series> list);

    std::vector<Step> m_undo; // the changes made, the last at the back
    std::vector<Step> m_redo; // the changes undone since the last change, the last undone at the back
    struct Drag
    {
        int row = -1;
        PointPosition from;
    };
    std::optional<Drag> m_drag;

    SeriesId m_currentSeries = 0;
    SeriesId m_nextSeriesId = 1;
    size_t m_nextPaletteColor = 1;

    QImage m_picture;
    PictureSource m_source;
    bool m_pictureLoaded = false;
    QSize m_blankPageSize { 1, 1 };
    QString m_pictureFileName = QStringLiteral("untitled");
    QString m_coordinateFileName = QStringLiteral("untitled");
    QString m_projectFileName;
    ProjectNotes m_notes;
    PointListModel *m_points = nullptr;
    ScaleCalibration m_scale;
    bool m_scaleSet = false;
    std::optional<Calibration> m_calibration;
    long double m_lastDistance = 1.0L;
    bool m_modified = false;
};

} // namespace qln
