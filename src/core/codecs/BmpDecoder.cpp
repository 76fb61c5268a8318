#include "CodecSupport.h"
#include "PictureLoader.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <vector>

namespace qln {

namespace {

enum Compression : quint32 {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiJpeg = 4,
    BiPng = 5,
    BiAlphaBitfields = 6
};

quint16 u16(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// One channel of a 16- or 32-bit pixel: where its bits sit and how to stretch them to 0..255.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;
    explicit Channel(quint32 m = 0)
        : mask(m)
    {
        if (!mask)
            return;
        while (!((mask >> shift) & 1u))
            ++shift;
        max = mask >> shift;
    }
    uchar operator()(quint32 v) const
    {
        if (!max)
            return 0;
        return uchar((quint64((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

// Sequential reading for the run-length codes, a buffer at a time.
class Cursor
{
public:
    Cursor(codec::ByteSource &s, qint64 begin, qint64 end)
        : s_(s)
        , pos_(begin)
        , end_(end)
    {
    }
    bool next(uchar &b)
    {
        if (at_ == have_) {
            const qint64 n = std::min<qint64>(qint64(sizeof buf_), end_ - pos_);
            if (n <= 0 || !s_.readAt(pos_, buf_, n))
                return false;
            pos_ += n;
            have_ = int(n);
            at_ = 0;
        }
        b = buf_[at_++];
        return true;
    }

private:
    codec::ByteSource &s_;
    qint64 pos_, end_;
    uchar buf_[65536];
    int have_ = 0, at_ = 0;
};

QString bmpDamaged(const QString &detail)
{
    return codec::damagedMessage(QStringLiteral("BMP"), detail);
}

LoadResult decodeBmp(codec::ByteSource &src, const ProgressFn &progress, const PictureLimits &limits)
{
    LoadResult r;
    codec::ProgressReporter report(progress);
    const qint64 fileSize = src.size();
    uchar head[14 + 124] = {};
    if (fileSize < 14 + 12 || !src.readAt(0, head, std::min<qint64>(fileSize, qint64(sizeof head)))) {
        r.error = QCoreApplication::translate("qln::Codecs", "The file is too short to be a BMP picture.");
        return r;
    }
    if (head[0] != 'B' || head[1] != 'M') {
        r.error = QCoreApplication::translate("qln::Codecs", "The file is not a BMP picture.");
        return r;
    }
    const qint64 dataOffset = u32(head + 10);
    const quint32 headerSize = u32(head + 14);
    const uchar *h = head + 14;
    if (headerSize < 12 || headerSize > 124 || (headerSize > 12 && headerSize < 16)
        || 14 + qint64(headerSize) > fileSize) {
        r.error = bmpDamaged(QCoreApplication::translate("qln::Codecs", "its header is of an unknown kind."));
        return r;
    }

    const bool core = headerSize == 12; // the oldest header: 16-bit sizes, 3-byte palette entries
    const bool os2v2
        = !core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124;
    qint64 width, height;
    int bpp;
    quint32 compression = BiRgb, colorsUsed = 0;
    if (core) {
        width = u16(h + 4);
        height = u16(h + 6); // unsigned in the oldest header: it has no top-down form
        bpp = u16(h + 10);
    } else {
        width = qint32(u32(h + 4));
        height = qint32(u32(h + 8));
        bpp = u16(h + 14);
        if (headerSize >= 20)
            compression = u32(h + 16);
        if (headerSize >= 36)
            colorsUsed = u32(h + 32);
    }
    const bool topDown = height < 0;
    height = std::abs(height);

    if (os2v2 && compression >= BiBitfields) {
        r.error = QCoreApplication::translate(
            "qln::Codecs", "This BMP picture uses a compression Quillon does not read (OS/2 Huffman or RLE24).");
        return r;
    }
    if (compression == BiJpeg || compression == BiPng) {
        r.error = QCoreApplication::translate(
            "qln::Codecs", "This BMP picture holds a compressed JPEG or PNG inside, which Quillon does not read.");
        return r;
    }
    const bool bitfields = compression == BiBitfields || compression == BiAlphaBitfields;
    const bool valid
        = (compression == BiRgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32))
        || (bitfields && (bpp == 16 || bpp == 32)) || (compression == BiRle8 && bpp == 8)
        || (compression == BiRle4 && bpp == 4);
    if (!valid) {
        r.error = QCoreApplication::translate(
            "qln::Codecs", "This BMP picture uses %1 bits per pixel with compression %2, which Quillon does not read.")
                      .arg(bpp)
                      .arg(compression);
        return r;
    }

    qint64 afterHeader = 14 + headerSize;
    Channel red, green, blue;
    if (bpp == 16 && !bitfields) {
        red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F);
    } else if (bpp == 32 && !bitfields) {
        red = Channel(0xFF0000), green = Channel(0x00FF00), blue = Channel(0x0000FF);
    } else if (bitfields) {
        uchar masks[12];
        if (headerSize >= 52) {
            std::copy(h + 40, h + 52, masks);
        } else {
            if (!src.readAt(afterHeader, masks, 12)) {
                r.error = bmpDamaged(QCoreApplication::translate("qln::Codecs", "it ends inside its colour masks."));
                return r;
            }
            afterHeader += compression == BiAlphaBitfields ? 16 : 12;
        }
        red = Channel(u32(masks)), green = Channel(u32(masks + 4)), blue = Channel(u32(masks + 8));
    }

    if (dataOffset < afterHeader || dataOffset >= fileSize) {
        r.error
            = bmpDamaged(QCoreApplication::translate("qln::Codecs", "its picture data would lie outside the file."));
        return r;
    }
    r.error = checkPictureSize(width, height, 3, (width * bpp + 31) / 32 * 4, limits);
    if (!r.error.isEmpty())
        return r;
    const qint64 stride = (width * bpp + 31) / 32 * 4;

    const bool rle = compression == BiRle8 || compression == BiRle4;
    if (!rle) {
        // The last row may lack its padding; anything shorter is a file cut short.
        const qint64 needed = stride * (height - 1) + (width * bpp + 7) / 8;
        if (needed > fileSize - dataOffset) {
            r.error = QCoreApplication::translate(
                "qln::Codecs", "The BMP file is cut short: it holds %1 bytes of picture data where %2 are needed.")
                          .arg(fileSize - dataOffset)
                          .arg(needed);
            return r;
        }
    }

    QRgb palette[256];
    std::fill(std::begin(palette), std::end(palette), qRgb(0, 0, 0));
    if (bpp <= 8) {
        const int entry = core ? 3 : 4;
        qint64 count = (colorsUsed == 0 || colorsUsed > (1u << bpp)) ? (1 << bpp) : colorsUsed;
        count = std::min<qint64>(count, (dataOffset - afterHeader) / entry);
        uchar raw[256 * 4];
        if (count > 0 && !src.readAt(afterHeader, raw, count * entry)) {
            r.error = bmpDamaged(QCoreApplication::translate("qln::Codecs", "it ends inside its colour table."));
            return r;
        }
        for (qint64 i = 0; i < count; ++i)
            palette[i] = qRgb(raw[i * entry + 2], raw[i * entry + 1], raw[i * entry]);
    }

    r.image = codec::allocatePicture(int(width), int(height), r.error);
    if (r.image.isNull())
        return r;
    report.start();
    const auto rowOf = [&](qint64 fileRow) { return int(topDown ? fileRow : height - 1 - fileRow); };
    const auto put = [](uchar *p, QRgb c) {
        p[0] = uchar(qRed(c));
        p[1] = uchar(qGreen(c));
        p[2] = uchar(qBlue(c));
    };

    if (rle) {
        // Pixels the codes skip stay white, like transparent ones elsewhere.
        r.image.fill(Qt::white);
        Cursor in(src, dataOffset, fileSize);
        qint64 x = 0, y = 0;
        const bool four = compression == BiRle4;
        const auto plot = [&](int index) {
            if (x < width && y < height)
                put(r.image.scanLine(rowOf(y)) + 3 * x, palette[index]);
            ++x;
        };
        uchar a, b;
        while (y < height && in.next(a) && in.next(b)) {
            if (a > 0) {
                for (int i = 0; i < a; ++i)
                    plot(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            } else if (b == 0) {
                x = 0;
                ++y;
                report.update(y, height);
            } else if (b == 1) {
                break;
            } else if (b == 2) {
                uchar dx, dy;
                if (!in.next(dx) || !in.next(dy))
                    break;
                x += dx;
                y += dy;
            } else {
                const int n = b;
                const int bytes = four ? (n + 1) / 2 : n;
                uchar v = 0;
                for (int i = 0; i < n; ++i) {
                    if (!four || !(i & 1)) {
                        if (!in.next(v))
                            break;
                    }
                    plot(four ? ((i & 1) ? (v & 0x0F) : (v >> 4)) : v);
                }
                if (bytes & 1)
                    in.next(v);
            }
        }
        report.finish();
        return r;
    }

    std::vector<uchar> row(static_cast<size_t>(stride));
    for (qint64 fy = 0; fy < height; ++fy) {
        const qint64 n = std::min<qint64>(stride, fileSize - dataOffset - fy * stride);
        if (!src.readAt(dataOffset + fy * stride, row.data(), n)) {
            r.image = QImage();
            r.error = QCoreApplication::translate("qln::Codecs", "The BMP file could not be read to its end.");
            return r;
        }
        uchar *out = r.image.scanLine(rowOf(fy));
        const uchar *p = row.data();
        switch (bpp) {
        case 1:
            for (qint64 x = 0; x < width; ++x)
                put(out + 3 * x, palette[(p[x >> 3] >> (7 - (x & 7))) & 1]);
            break;
        case 4:
            for (qint64 x = 0; x < width; ++x)
                put(out + 3 * x, palette[(x & 1) ? (p[x >> 1] & 0x0F) : (p[x >> 1] >> 4)]);
            break;
        case 8:
            for (qint64 x = 0; x < width; ++x)
                put(out + 3 * x, palette[p[x]]);
            break;
        case 16:
            for (qint64 x = 0; x < width; ++x, p += 2) {
                const quint32 v = u16(p);
                out[3 * x] = red(v), out[3 * x + 1] = green(v), out[3 * x + 2] = blue(v);
            }
            break;
        case 24:
            for (qint64 x = 0; x < width; ++x, p += 3)
                out[3 * x] = p[2], out[3 * x + 1] = p[1], out[3 * x + 2] = p[0];
            break;
        case 32:
            for (qint64 x = 0; x < width; ++x, p += 4) {
                const quint32 v = u32(p);
                out[3 * x] = red(v), out[3 * x + 1] = green(v), out[3 * x + 2] = blue(v);
            }
            break;
        }
        report.update(fy + 1, height);
    }
    report.finish();
    return r;
}

} // namespace

LoadResult decodeBmpBytes(const QByteArray &bytes, const ProgressFn &progress, const PictureLimits &limits)
{
    codec::MemorySource source(bytes);
    return decodeBmp(source, progress, limits);
}

LoadResult loadBmpFile(const QString &path, const ProgressFn &progress, const PictureLimits &limits)
{
    return codec::decodeFile(path, decodeBmp, progress, limits);
}

LoadResult codec::decodeBmpSource(codec::ByteSource &source, const PictureLimits &limits)
{
    return decodeBmp(source, ProgressFn(), limits);
}

} // namespace qln
