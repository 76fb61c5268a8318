#include "PictureLoader.h"

#include <QImageReader>

// Provisional: Qt's readers until the libjpeg/giflib decoders land.
namespace qln {

LoadResult loadPictureFile(const QString &path, const ProgressFn &progress)
{
    if (progress)
        progress(ProgressStage::Starting, 0, QStringLiteral("Loading"));
    QImageReader reader(path);
    QImage img = reader.read();
    LoadResult r;
    if (img.isNull()) {
        r.error = reader.errorString();
        return r;
    }
    r.image = img.convertToFormat(QImage::Format_RGB888);
    if (progress)
        progress(ProgressStage::Ending, 100, QStringLiteral("Done"));
    return r;
}

LoadResult decodeGifBytes(const QByteArray &, const ProgressFn &)
{
    LoadResult r;
    r.error = QStringLiteral("GIF decoding is not available");
    return r;
}

} // namespace qln
