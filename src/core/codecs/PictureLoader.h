#pragma once
#include "Progress.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qln {

// A decoded picture: 24 bits per pixel (QImage::Format_RGB888), transparent pixels already white.
// On failure the image is null and error says why, in words a user can act on.
struct LoadResult {
    QImage image;
    QString error;
    bool ok() const { return error.isEmpty() && !image.isNull(); }
};

// Picks the decoder by the file name's extension (jpg/jpeg, gif, bmp; other formats Qt reads).
LoadResult loadPictureFile(const QString &path, const ProgressFn &progress = {});

// GIF bytes from memory (the clipboard's "GIF Image" format).
LoadResult decodeGifBytes(const QByteArray &bytes, const ProgressFn &progress = {});

} // namespace qln
