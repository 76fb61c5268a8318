// Arbitrary bytes as the recovery files found at start. The first byte picks the file: even, the
// recovery file, whose decoder must give a document within its ranges or nothing, and whose whole
// files must encode back to the same bytes; odd, the kept pixels of a picture whose size the next four
// bytes give, which must decompress within the limits or be refused, never be read past.
#include "Common.h"
#include "DecoderHarness.h"
#include "recovery/Recovery.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <cmath>

namespace {

void checkRecoveryFile(const QByteArray &bytes)
{
    const std::optional<qln::RecoveryData> d = qln::decodeRecovery(bytes);
    if (!d)
        return;
    if (d->width <= 0 || d->height <= 0 || d->width > qln::kMaxPictureSide || d->height > qln::kMaxPictureSide)
        std::abort();
    if (d->points.size() > d->recordedPoints || d->recordedPoints > qln::kMaxRecoveryPoints)
        std::abort();
    if (!std::isfinite(double(d->scale.factor)) || d->scale.factor <= 0)
        std::abort();
    for (const qln::RecoveredPoint &p : d->points)
        if (p.style < 0 || p.style >= qln::kMarkerStyleCount || quint32(p.color) > 0xFFFFFFu)
            std::abort();
    if (d->pointsInside() < 0 || size_t(d->pointsInside()) > d->points.size())
        std::abort();
    if (d->damaged)
        return;
    // Files of the current layout (the magic line the writer puts first) are written back byte for byte;
    // older layouts come back in it, and what is written reads back to the same file.
    const QByteArray again = qln::encodeRecovery(*d);
    if (bytes.startsWith(again.left(again.indexOf('\n') + 1)) && again != bytes)
        std::abort();
    const std::optional<qln::RecoveryData> back = qln::decodeRecovery(again);
    if (!back || qln::encodeRecovery(*back) != again)
        std::abort();
}

void checkPixelsFile(const QByteArray &head, const QByteArray &file)
{
    qln::RecoveryData d;
    d.source.kind = qln::PictureSource::Kind::Clipboard;
    d.width = 1 + (uchar(head[0]) | (uchar(head[1]) << 8)) % 9000;
    d.height = 1 + (uchar(head[2]) | (uchar(head[3]) << 8)) % 9000;
    // The digest of what follows the magic, so that the fuzzer reaches the decompression.
    d.pixelsDigest = QCryptographicHash::hash(file.mid(11), QCryptographicHash::Sha256);
    qln::PictureLimits limits;
    limits.maxSide = 8192;
    limits.maxBytes = 24 << 20;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const qln::RecoveredPicture r = qln::readRecoveryPixels(buffer, d, limits);
    if (r.image.isNull() == r.whyNot.isEmpty())
        std::abort();
    if (!r.image.isNull()
        && (r.image.format() != QImage::Format_RGB888 || r.image.width() != d.width || r.image.height() != d.height))
        std::abort();
    qln::LoadResult asLoad;
    asLoad.image = r.image;
    checkWithinLimits(asLoad, limits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0)
        checkRecoveryFile(bytes);
    else if (bytes.size() >= 4)
        checkPixelsFile(bytes.left(4), bytes.mid(4));
    return 0;
}
