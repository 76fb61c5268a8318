#include "PictureWriter.h"

#include <QSaveFile>

// Provisional: Qt's writers until the libjpeg/giflib encoders land.
namespace qln {

QString savePicture(const QImage &picture, const QString &path, PictureFormat format,
                    const std::vector<ColorValue> &)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    const char *fmt = format == PictureFormat::Jpeg ? "JPG" : format == PictureFormat::Bmp ? "BMP" : "PNG";
    if (!picture.save(&f, fmt, 100))
        return QStringLiteral("The picture could not be encoded");
    if (!f.commit())
        return f.errorString();
    return QString();
}

} // namespace qln
