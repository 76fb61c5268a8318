#pragma once
#include "Progress.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace qln {

struct PngResult
{
    QByteArray bytes;
    QString error;
    bool ok() const { return error.isEmpty() && !bytes.isEmpty(); }
};

// The picture as PNG bytes, made for speed over size: every row Sub-filtered, deflated at level 1 in
// stripes of rows on worker threads, and the stripes joined into the one zlib stream a PNG holds. The
// picture is taken by value: the workers read that reference, so the caller's picture may change
// meanwhile (it then detaches) without the workers seeing it. progress, if given, is called on the
// calling thread every few tens of milliseconds while the workers run; threads 0 means one per core.
// patches, if given, are pixels encoded in place of the picture's own, so that a picture's markers can be
// left out without a copy of the whole picture: for each row (as many as the picture has), (x, colour as
// red | green << 8 | blue << 16) pairs, applied in order so that a later one for the same pixel wins.
struct RowPatches
{
    std::vector<std::vector<std::pair<int, quint32>>> rows;
};
PngResult encodePngFast(
    QImage picture, const ProgressFn &progress = {}, int threads = 0, const RowPatches *patches = nullptr);

} // namespace qln
