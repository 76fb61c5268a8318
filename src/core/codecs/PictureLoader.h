#pragma once
#include "Progress.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

namespace qln {

// A decoded picture: 24 bits per pixel (QImage::Format_RGB888), transparent pixels already white.
// On failure the image is null and error says why, in words a user can act on.
struct LoadResult
{
    QImage image;
    QString error;
    // What a user must be told about a picture that did open: a file cut short, and how much of it arrived.
    QString notice;
    bool ok() const { return error.isEmpty() && !image.isNull(); }
};

// No side may be longer than this, whatever memory the machine has: 30000 x 30000 is already 2.7 GB of pixels.
constexpr int kMaxPictureSide = 30000;

// What a decoder may allocate for one picture. Checked from the header alone, before any large allocation.
struct PictureLimits
{
    int maxSide = kMaxPictureSide;
    qint64 maxBytes = 0; // the pixel buffer plus the decoder's own full-size buffers
};

// The memory budget for one picture: three quarters of the memory the system reports as available
// (MemAvailable), or 2 GB when that cannot be read, never above what 30000 x 30000 pixels need.
qint64 pictureMemoryBudget();
PictureLimits systemPictureLimits();

// Empty when a picture of w x h pixels, needing bytesPerPixel for each pixel and extraBytes besides,
// fits the limits; otherwise the message to show.
QString checkPictureSize(qint64 w, qint64 h, qint64 bytesPerPixel, qint64 extraBytes, const PictureLimits &limits);
// Whether a message is one of checkPictureSize's refusals of a picture too large (not of a damaged size).
bool isPictureSizeRefusal(const QString &error);

// Only ordinary files are opened. The decoder is picked by the file name's extension (jpg/jpeg, gif, bmp);
// a file with any other name opens when its content is one of those or a kind Qt reads for us.
LoadResult loadPictureFile(const QString &path, const ProgressFn &progress = {});

// The kinds read through Qt's readers, under All Files and from the clipboard; Qt's other readers are left
// out. Each is size-checked before decoding where its header tells the size, and the decoded picture is
// checked again before it is converted to 24 bits.
enum class QtPictureKind { Png, Tiff, Webp, Ico };
LoadResult decodeQtPictureBytes(const QByteArray &bytes, QtPictureKind kind, const ProgressFn &progress = {},
    const PictureLimits &limits = systemPictureLimits());
// The same on an open device holding the picture from its start.
LoadResult decodeQtPicture(QIODevice &device, QtPictureKind kind, const ProgressFn &progress = {},
    const PictureLimits &limits = systemPictureLimits());

// Qt's readers refuse allocations above a limit that is the whole process's. The first read through Qt sets
// it once, to that read's memory budget; no later read changes it.
void setQtAllocationLimitOnce(qint64 bytes);

// The decoders on bytes in memory. GIF bytes come from the clipboard's "GIF Image" format; all three
// serve the fuzzing harnesses, which pass tighter limits.
LoadResult decodeGifBytes(
    const QByteArray &bytes, const ProgressFn &progress = {}, const PictureLimits &limits = systemPictureLimits());
LoadResult decodeJpegBytes(
    const QByteArray &bytes, const ProgressFn &progress = {}, const PictureLimits &limits = systemPictureLimits());
LoadResult decodeBmpBytes(
    const QByteArray &bytes, const ProgressFn &progress = {}, const PictureLimits &limits = systemPictureLimits());

// The file decoders, for callers that know the format whatever the extension says.
LoadResult loadJpegFile(
    const QString &path, const ProgressFn &progress = {}, const PictureLimits &limits = systemPictureLimits());
LoadResult loadGifFile(
    const QString &path, const ProgressFn &progress = {}, const PictureLimits &limits = systemPictureLimits());
LoadResult loadBmpFile(
    const QString &path, const ProgressFn &progress = {}, const PictureLimits &limits = systemPictureLimits());

} // namespace qln
