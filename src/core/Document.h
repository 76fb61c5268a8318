#pragma once
// The document: one picture, the points recorded on it with the pixels their markers covered, and the
// calibrations that turn pixels into units. Everything here is in picture pixels (origin top-left, Y
// down); the windows convert view positions before they ask, and show what the document says.
#include "ChartAxes.h"
#include "Points.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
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
    // modified. The picture file name is the source's path for a file or PDF page, "untitled" otherwise;
    // the coordinate file name is "untitled". Signals started once, when all of it holds.
    void start(QImage picture, const PictureSource &source);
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

    // ---- Points ----
    // The coordinate list's rows; a view may show it, only the document changes it.
    PointListModel *points() const { return m_points; }
    int pointCount() const { return m_points->count(); }
    const TPointData &point(int i) const { return m_points->at(i); }

    // Records a point on pixel (inside the picture; anything else is refused and returns an empty
    // rectangle without recording): saves the 5 x 5 pixels around it, then draws its marker. Returns the
    // picture rectangle whose pixels changed.
    QRect recordPoint(QPoint pixel, int style, ColorValue color);
    // Records a point again as it was recorded before: its pixel, texts, style and colour; the pixels
    // under it are saved afresh. Returns the changed rectangle.
    QRect replayPoint(TPointData point);
    // Undo takes the last point away and puts back the pixels its marker covered; straight after a
    // deletion it puts the deleted points back instead, pixel for pixel.
    bool canUndo() const { return pointCount() > 0 || m_deletion.has_value(); }
    QRect undo();
    // Records again the point last undone, with its texts, style and colour. Any other change to the
    // points (a new point, a deletion, a new document) ends what can be redone.
    bool canRedo() const { return !m_redo.empty(); }
    QRect redo();
    // Deletes the points of the given rows (any order; rows without a point are ignored). Every other
    // point keeps its marker, texts, style and colour, and the picture becomes what recording the
    // remaining points alone would have made of it. Returns the changed rectangle.
    QRect deletePoints(std::vector<int> rows);
    // Empties the list (ClearStringGrid1); the picture keeps its pixels.
    void clearPoints();

    // ---- Calibrations ----
    const ScaleCalibration &scale() const { return m_scale; }
    // A Calculate or Reset has happened in the scale dialog since the document started.
    bool scaleSet() const { return m_scaleSet; }
    void setScaleSet(bool set) { m_scaleSet = set; }
    void setScale(const ScaleCalibration &scale);
    // The chart axes applied now, or nullptr.
    const ChartAxes *chartAxes() const { return m_axes ? &*m_axes : nullptr; }
    void setChartAxes(const ChartAxes &axes);
    void removeChartAxes();
    // Scale back to pixels, axes removed, scale-set flag cleared.
    void resetCalibrations();

    // ---- Modified since saved ----
    // Anything a coordinate save keeps (points, calibrations) changed since the document started or
    // since its last complete save.
    bool isModified() const { return m_modified; }
    // What a discard would lose: points that were not saved since they last changed.
    bool hasUnsavedPoints() const { return m_modified && pointCount() > 0; }
    // Every point and calibration reached a file.
    void markSaved() { setModified(false); }

    // ---- Measurements (last two and three points, scaled) ----
    long double distance() const; // pixels between the last two points; 0 with fewer
    QString radiusString() const; // scaled radius and unit, or empty
    QString pointsText() const; // "Points: N"
    QString distanceText() const; // "Distance: " and, with two points or more, the scaled distance
    QString radiusText() const; // "Radius: " and, with three points or more, the radius where there is one
    // The pixel distance last measured with two points or more; kept across documents.
    long double lastDistance() const { return m_lastDistance; }

signals:
    // The list of points changed (recorded, undone, cleared, replaced).
    void pointsChanged();
    // Pixels in pictureRect changed; a new picture reports its whole rectangle after started.
    void pictureChanged(const QRect &pictureRect);
    // The scale or the axes were set or removed.
    void calibrationChanged();
    // A new document began (picture replaced, points and calibrations gone, not modified). The only
    // signal a start sends besides the picture's whole rectangle: a start is not a change of points.
    void started();
    void modifiedChanged(bool modified);

private:
    void measured();
    void setModified(bool modified);
    QRect drawRecord(TPointData &point);
    QRect appendRecord(TPointData point);
    // Takes the markers of rows from.. away in reverse order, lets rearrange make newCount records of
    // the list, then draws the markers of rows from.. again in order, saving their pixels afresh.
    QRect redrawFrom(int from, int newCount, const std::function<void(std::vector<TPointData> &)> &rearrange);
    void forgetHistory();

    // The last deletion, while Undo can still put it back: the rows the deleted points had, ascending.
    struct Deletion
    {
        std::vector<int> rows;
        std::vector<TPointData> points;
    };
    std::optional<Deletion> m_deletion;
    std::vector<TPointData> m_redo; // the points undone since the last change, the last undone at the back

    QImage m_picture;
    PictureSource m_source;
    bool m_pictureLoaded = false;
    QSize m_blankPageSize { 1, 1 };
    QString m_pictureFileName = QStringLiteral("untitled");
    QString m_coordinateFileName = QStringLiteral("untitled");
    PointListModel *m_points = nullptr;
    ScaleCalibration m_scale;
    bool m_scaleSet = false;
    std::optional<ChartAxes> m_axes;
    long double m_lastDistance = 1.0L;
    bool m_modified = false;
};

} // namespace qln
