#pragma once
// The project file: a whole session (the picture's source, the series, every point, the calibrations
// and the notes) in one ZIP archive that other programs can read. The archive holds project.json and,
// for a picture that is no file of its own (or when asked), that picture as picture.png.
#include "ChartAxes.h"
#include "Document.h"
#include "calibration/Calibration.h"
#include "codecs/PictureLoader.h"
#include "codecs/PngEncoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qln {

// A project whose calibration is more than the four points of two per axis (more references, their own
// placement, a time axis, perspective, polar) is of the second version; other projects are still written
// as the first, which every reader takes.
constexpr int kProjectVersion = 2;
// Beyond these no project of this program goes, so nothing larger is ever unpacked or believed.
constexpr qint64 kMaxProjectJsonBytes = qint64(64) << 20;
constexpr int kMaxProjectPoints = 2000000;
constexpr int kMaxProjectSeries = 1000;
constexpr int kMaxProjectText = 32768; // characters of a path, a name, a unit
constexpr int kMaxProjectNoteText = 1 << 20; // characters of one note

// One point as the project keeps it; its place in the list is its place in the history.
struct ProjectPoint
{
    int32_t x = 0; // the whole pixel its marker sits on (top-left origin, Y down)
    int32_t y = 0;
    double dx = 0.0; // the finer position, as an offset from (x, y) within half a pixel
    double dy = 0.0;
    double precision = 1.0;
    SeriesId series = 0;
    int32_t style = 0;
    ColorValue color = 0; // resolved RGB, red lowest
    // How far off a measured position may be (a snapped centre's standard error), in pixels; below 0:
    // half its precision.
    float sigmaX = -1.0f;
    float sigmaY = -1.0f;
};

// A placement uncertainty beyond any picture's pixels is no measurement.
constexpr double kMaxPointSigma = 1e6;

struct ProjectData
{
    PictureSource::Kind kind = PictureSource::Kind::Blank;
    // The picture's own pixels travel in the archive (always for a blank page or a pasted picture).
    bool embedded = false;
    QImage embeddedPicture; // read back: the decoded picture.png
    // Set by finishProjectCapture: embeddedPicture is then the marked picture itself, shared, and these
    // pixels take its markers off as it is encoded, so no copy of it is made.
    std::shared_ptr<const RowPatches> embeddedUnmarking;
    // A file or PDF page: where it was, relative to the project's folder and in full, and what it was.
    QString relativePath;
    QString absolutePath;
    qint64 fileSize = 0;
    QByteArray sha256; // 32 bytes
    int page = 0;
    int dpi = 0;
    int width = 0;
    int height = 0;

    std::vector<Series> series;
    SeriesId currentSeries = 0;
    std::vector<ProjectPoint> points;
    ScaleCalibration scale;
    bool scaleSet = false;
    // The four-point axes (also the fitted map of more references), for readers of the first version.
    std::optional<ChartAxesReference> axes;
    // The calibration whole, where the four points cannot say it; it wins over axes.
    std::optional<Calibration> calibration;
    ProjectNotes notes;
    QString program; // the version that wrote it
};

// The document as it stands. projectPath is where the project goes (for the relative path); embed keeps
// the picture's pixels even where it is a file. The file's size and hash are read here.
ProjectData captureProject(
    const Document &document, const ProjectNotes &notes, const QString &projectPath, bool embed, QString *error);

// The same in two halves, so that the window waits only for the first: begin takes what the document
// holds (the series, points, calibrations, notes, and the marked picture shared, not copied, with the
// pixels under every marker); finish, on any thread, hashes the picture file and, where the picture is
// embedded, lists the pixels that take its markers off for the encoding (embeddedUnmarking).
struct ProjectCapture
{
    ProjectData data;
    QImage marked;
    std::vector<TPointData> markers; // in the order they were drawn
    bool embed = false;
};
ProjectCapture beginProjectCapture(
    const Document &document, const ProjectNotes &notes, const QString &projectPath, bool embed);
ProjectData finishProjectCapture(ProjectCapture capture);

// The archive's bytes, or empty with the reason in *error.
QByteArray encodeProject(const ProjectData &data, QString *error);
// Writes the archive through the safe writer: the old file stays whole on any failure. The empty text
// on success, else the reason.
QString saveProject(const ProjectData &data, const QString &path);

// The project's layout as project.json holds it (no picture): for tests and the benchmark.
QByteArray projectJson(const ProjectData &data);

// nullopt, with a one-line reason in *why, for anything that is not a whole project of this program
// within every range. The embedded picture is decoded within limits.
std::optional<ProjectData> decodeProject(
    const QByteArray &archive, QString *why, const PictureLimits &limits = systemPictureLimits());
// The same on a file, opened only when it is an ordinary file. Without withPicture an embedded picture
// is left packed (the exports need none).
std::optional<ProjectData> readProjectFile(
    const QString &path, QString *why, const PictureLimits &limits = systemPictureLimits(), bool withPicture = true);

// The picture a project's points were recorded on.
struct ProjectPicture
{
    enum class Status { Ok, Missing, Changed, Unreadable };
    Status status = Status::Missing;
    QImage image;
    QString path; // the file found (or, for Missing, the one looked for)
    QString why; // for Unreadable: the loader's reason
};
// The embedded picture, or the file beside the project (its relative path) or at its full path,
// taken only when its size and hash are as saved and its pixel size too. Changed: a file is there
// but not the same; acceptChanged opens it all the same when its pixel size still fits.
ProjectPicture findProjectPicture(const ProjectData &data, const QString &projectPath, bool acceptChanged = false,
    const PictureLimits &limits = systemPictureLimits());
// The same for a file the user points at instead.
ProjectPicture loadProjectPictureFrom(const ProjectData &data, const QString &path, bool acceptChanged = false,
    const PictureLimits &limits = systemPictureLimits());

// Starts document on picture and records every point again in order with its marker, so the picture
// and the list come out as recording them made them; then the series, the calibrations.
void restoreProject(Document &document, QImage picture, const ProjectData &data, const QString &picturePath,
    const QString &projectPath = QString());

// The points as a list on their own, for exports that need no picture.
void fillPointList(PointListModel &list, const ProjectData &data);

// What qln --export-values and --export-points write: the chart values as the CSV chart value file
// (nullopt, the reason in *why, without chart axes), the pixel coordinates as the space-delimited file.
std::optional<QByteArray> projectValuesCsv(const ProjectData &data, QString *why);
QByteArray projectPointsText(const ProjectData &data);

} // namespace qln
