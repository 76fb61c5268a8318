#pragma once
// What is needed to rebuild an unsaved document pixel for pixel after Quillon was ended from outside
// (a signal, a kill, a power cut): everything a project save keeps (the picture's source, every point
// as it was recorded, the series, the scale, the calibration, the notes) and the project it belongs to.
#include "ChartAxes.h"
#include "Document.h"
#include "calibration/Calibration.h"
#include "codecs/PictureLoader.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace qln {

struct RecoveredPoint
{
    int32_t x = 0; // picture pixel, top-left origin
    int32_t y = 0;
    int32_t xText = 0; // the list's texts as recorded
    int32_t yText = 0;
    int32_t style = 0;
    ColorValue color = 0; // resolved RGB, red lowest, as it was drawn
    double offsetX = 0.0; // the position finer than the pixel, as TPointData keeps it
    double offsetY = 0.0;
    double precision = 1.0;
    SeriesId series = 0;
    float sigmaX = -1.0f; // a measured placement uncertainty, as TPointData keeps it
    float sigmaY = -1.0f;
};

struct RecoveryData
{
    PictureSource source;
    // A File source must still be the same file: its size and modification time when it was opened.
    qint64 fileSize = 0;
    qint64 fileModifiedMs = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Every other source keeps the picture's own pixels (24-bit rows, zlib). They go to a file of
    // their own, written once per document, so that the file written every second stays small; the
    // digest ties the two together.
    QByteArray compressedPixels;
    QByteArray pixelsDigest;

    QString pictureFileName;
    QString coordinateFileName;
    std::vector<RecoveredPoint> points;
    // Empty in a file of the first layout, which knew one series only.
    std::vector<Series> series;
    SeriesId currentSeries = 0;
    ScaleCalibration scale;
    bool scaleSet = false;
    std::optional<ChartAxesReference> axes;
    // The calibration whole where the four points of axes cannot say it (more references, their own
    // placement, a time axis, perspective, polar); it wins over axes.
    std::optional<Calibration> calibration;
    // Empty in a file of the first three layouts, which kept only documents with points.
    ProjectNotes notes;
    QString projectFileName;

    // Damaged past its header (cut short, or a point out of range): points holds the whole points
    // before the damage, recordedPoints how many the file says it has.
    bool damaged = false;
    quint32 recordedPoints = 0;

    // How the restore question names the picture: "chart.png", "the pasted picture", "the blank page".
    QString pictureName() const;
    // The points that lie on the picture, so that they can be put back.
    int pointsInside() const;
    // Anything a fresh start on the picture would not have: points, a calibration, series, notes, a
    // project. A file without any is nothing of the user's.
    bool holdsWork() const;
};

// The document holds changes a save would keep that a fresh start on its picture would not have: the
// recovery file is kept while this holds.
bool recoveryWorthKeeping(const Document &document);

// Beyond these no file of this program goes, so nothing larger is ever read.
constexpr quint32 kMaxRecoveryPoints = 2000000u;
constexpr int kMaxRecoveryText = 32768; // characters of a path or a unit
qint64 maxRecoveryFileBytes();
qint64 maxRecoveryPixelsFileBytes();

// The picture's own pixels, compressed without loss.
QByteArray compressPixels(const QImage &picture);

// The picture without its markers, compressed once per document.
struct RecoveryPixels
{
    QByteArray compressed;
    QByteArray digest;
};

// The document's picture without its markers (a copy), and its pixels compressed; the second may run
// on any thread.
QImage recoveryBasePicture(const Document &document);
// What that picture is made from, taken in a moment on the document's thread: the picture itself (shared,
// not copied) and each point's saved pixels. The copy and the putting back may then run on any thread.
struct RecoveryBase
{
    QImage picture;
    std::vector<TPointData> points;
};
RecoveryBase recoveryBaseOf(const Document &document);
QImage recoveryBasePicture(RecoveryBase base);
RecoveryPixels makeRecoveryPixels(const QImage &base);

// The document as it stands. pixels caches the picture's own pixels for a source without a file: pass
// the same (emptied at each document start) every time.
RecoveryData captureRecovery(const Document &document, RecoveryPixels &pixels);

// The file written at every change: everything but the pixels.
QByteArray encodeRecovery(const RecoveryData &data);
// The pixels' own file.
QByteArray encodeRecoveryPixels(const RecoveryData &data);
// nullopt, with the reason in *why, for anything that is not a recovery file of this program with a
// whole header. A file damaged after its header comes back with damaged set and the points before the
// damage. Every field is checked against its range before it is used.
std::optional<RecoveryData> decodeRecovery(const QByteArray &bytes, QString *why = nullptr);

// The picture a recovery file's points were recorded on, or why it cannot be had.
struct RecoveredPicture
{
    QImage image;
    // A clause for the question that follows: "chart.png is gone", "... is a named pipe now, not the picture".
    QString whyNot;
    // The picture is there but does not fit the memory budget now: a later start may restore it.
    bool tooLarge = false;
};

// The pixels' file (device at its start) decompressed straight into the picture, after the memory
// budget has been checked, with the digest checked as it is read.
RecoveredPicture readRecoveryPixels(
    QIODevice &pixelsFile, const RecoveryData &data, const PictureLimits &limits = systemPictureLimits());

// The picture file again when it is still the same file, or the kept pixels from pixelsPath (empty
// where there are none).
RecoveredPicture recoverPicture(
    const RecoveryData &data, const QString &pixelsPath, const PictureLimits &limits = systemPictureLimits());

// Starts document on picture and records every point on it again with its style and colour, so the
// picture and the point records come out exactly as they were; then the file names and calibrations.
void restoreDocument(Document &document, QImage picture, const RecoveryData &data);

} // namespace qln
