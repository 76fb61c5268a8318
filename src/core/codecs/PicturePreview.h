#pragma once
#include "PictureLoader.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace qln {

// What the open dialog shows beside its file list for the selected file.
struct PicturePreview
{
    QImage image; // scaled to fit the box asked for; null when there is nothing to show
    QSize size; // the picture's own size in pixels; invalid when unknown
    QString kind; // "JPEG", "PNG", "GIF", "BMP", "TIFF", "WebP", ... ; empty when not a picture
    int reduction = 1; // the picture was decoded at 1/reduction of its size (JPEG 1 to 8; PNG any)
    QString error; // why there is no image, when there is none
};

// Pictures that cannot be decoded reduced are decoded in full for a preview only up to this many pixels.
constexpr qint64 kFullPreviewPixels = 20'000'000;

// Makes the preview of the file at path fitted into box. Only regular files are read (never a pipe or a
// device), and only within the loader's limits. Safe to call on any thread.
PicturePreview makePicturePreview(const QString &path, QSize box, const PictureLimits &limits = systemPictureLimits());

// The text the dialog shows under the preview: the size and kind, or why there is none.
QString previewCaption(const PicturePreview &preview);

} // namespace qln
