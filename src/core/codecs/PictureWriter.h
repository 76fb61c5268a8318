#pragma once
#include "Points.h"
#include "Progress.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <vector>

namespace qln {

enum class PictureFormat { Jpeg, Bmp, Gif };

// Writes the 24-bit picture to path through a temporary file in the same folder that replaces the
// target only when complete. keepColors are colours (red lowest byte) that must survive exactly,
// such as the marker colours; the GIF palette keeps them. Once *cancelled turns true (set from another
// thread) the work stops at its next step and the target stays as it was. progress hears how far it
// is, on the calling thread. Returns an empty string on success, otherwise the reason.
QString savePicture(const QImage &picture, const QString &path, PictureFormat format,
    const std::vector<ColorValue> &keepColors = {}, const std::atomic<bool> *cancelled = nullptr,
    const ProgressFn &progress = {});

} // namespace qln
