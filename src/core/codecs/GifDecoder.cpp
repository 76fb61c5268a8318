#include "CodecSupport.h"
#include "PictureLoader.h"

#include <QCoreApplication>
#include <QFile>

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qln {

namespace {

// GIF's LZW codes are at least 3 bits and stand for at most 4096 pixels; past the first 4096 codes
// they are 12 bits wide. A frame claiming more pixels than this for the bytes left cannot be real.
qint64 maxPixelsFor(qint64 bytesLeft)
{
    return qint64(4096) * 4096 + bytesLeft * 4096;
}

struct Reader
{
    codec::ByteSource *source;
    qint64 pos = 0;
};

int readBytes(GifFileType *gif, GifByteType *dst, int n)
{
    auto *r = static_cast<Reader *>(gif->UserData);
    const qint64 take = std::min<qint64>(n, r->source->size() - r->pos);
    if (take <= 0 || !r->source->readAt(r->pos, dst, take))
        return 0;
    r->pos += take;
    return int(take);
}

QString gifError(int code)
{
    if (code == D_GIF_ERR_NOT_GIF_FILE)
        return QCoreApplication::translate("qln::Codecs", "The file is not a GIF picture.");
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM)
        return QCoreApplication::translate("qln::Codecs", "There is not enough memory to open this picture.");
    if (code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON)
        return QCoreApplication::translate(
            "qln::Codecs", "The GIF file is cut short: it ends before the picture does.");
    const char *text = GifErrorString(code);
    return codec::damagedMessage(
        QStringLiteral("GIF"), text ? QString::fromLatin1(text) + QLatin1Char('.') : QString());
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int err = 0;
        DGifCloseFile(gif, &err);
    }
};

LoadResult decodeGif(codec::ByteSource &source, const ProgressFn &progress, const PictureLimits &limits)
{
    LoadResult r;
    codec::ProgressReporter report(progress);
    if (source.size() == 0) {
        r.error = QCoreApplication::translate("qln::Codecs", "The GIF file is empty.");
        return r;
    }
    Reader reader { &source };
    int openError = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &openError));
    if (!gif) {
        r.error = gifError(openError);
        return r;
    }
    const auto fail = [&r, &gif]() -> LoadResult & {
        r.error = gifError(gif->Error);
        r.image = QImage();
        return r;
    };
    if (gif->SWidth > 0 && gif->SHeight > 0) {
        r.error = checkPictureSize(gif->SWidth, gif->SHeight, 3, 0, limits);
        if (!r.error.isEmpty())
            return r;
    }
    report.start();

    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return fail();
        if (type == TERMINATE_RECORD_TYPE) {
            r.error = QCoreApplication::translate("qln::Codecs", "The GIF file holds no picture.");
            return r;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return fail();
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 0x01) ? block[4] : -1;
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return fail();
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return fail();
        const GifImageDesc &frame = gif->Image;
        const qint64 fw = frame.Width, fh = frame.Height;
        if (fw <= 0 || fh <= 0) {
            r.error = codec::damagedMessage(
                QStringLiteral("GIF"), QCoreApplication::translate("qln::Codecs", "its first picture has no size."));
            return r;
        }
        if (fw * fh > maxPixelsFor(source.size() - reader.pos)) {
            r.error = QCoreApplication::translate("qln::Codecs",
                "The GIF file is damaged: its first picture claims %1 x %2 pixels, far more "
                "than the file holds.")
                          .arg(fw)
                          .arg(fh);
            return r;
        }
        // Frames outside the logical screen are clipped to it; a file without a screen size takes the frame's.
        const bool hasScreen = gif->SWidth > 0 && gif->SHeight > 0;
        const qint64 cw = hasScreen ? gif->SWidth : frame.Left + fw;
        const qint64 ch = hasScreen ? gif->SHeight : frame.Top + fh;
        r.error = checkPictureSize(cw, ch, 3, fw, limits);
        if (!r.error.isEmpty())
            return r;
        r.image = codec::allocatePicture(int(cw), int(ch), r.error);
        if (r.image.isNull())
            return r;
        r.image.fill(Qt::white);

        const ColorMapObject *map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        QRgb palette[256];
        for (int i = 0; i < 256; ++i) {
            if (!map)
                palette[i] = qRgb(i, i, i);
            else if (i < map->ColorCount)
                palette[i] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
            else
                palette[i] = qRgb(0, 0, 0);
        }

        std::vector<GifPixelType> line(static_cast<size_t>(fw));
        static const int passStart[] = { 0, 4, 2, 1 };
        static const int passStep[] = { 8, 8, 4, 2 };
        const int passes = frame.Interlace ? 4 : 1;
        qint64 done = 0;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = frame.Interlace ? passStart[pass] : 0;
            const int step = frame.Interlace ? passStep[pass] : 1;
            for (qint64 row = start; row < fh; row += step) {
                if (DGifGetLine(gif.get(), line.data(), int(fw)) == GIF_ERROR)
                    return fail();
                const qint64 y = frame.Top + row;
                if (y < ch) {
                    uchar *out = r.image.scanLine(int(y));
                    const qint64 xEnd = std::min<qint64>(fw, cw - frame.Left);
                    for (qint64 x = 0; x < xEnd; ++x) {
                        const int index = line[size_t(x)];
                        if (index == transparent)
                            continue;
                        const QRgb c = palette[index];
                        uchar *p = out + 3 * (frame.Left + x);
                        p[0] = uchar(qRed(c));
                        p[1] = uchar(qGreen(c));
                        p[2] = uchar(qBlue(c));
                    }
                }
                report.update(++done, fh);
            }
        }
        report.finish();
        return r;
    }
}

} // namespace

LoadResult decodeGifBytes(const QByteArray &bytes, const ProgressFn &progress, const PictureLimits &limits)
{
    codec::MemorySource source(bytes);
    return decodeGif(source, progress, limits);
}

LoadResult loadGifFile(const QString &path, const ProgressFn &progress, const PictureLimits &limits)
{
    return codec::decodeFile(path, decodeGif, progress, limits);
}

LoadResult codec::decodeGifSource(codec::ByteSource &source, const PictureLimits &limits)
{
    return decodeGif(source, ProgressFn(), limits);
}

} // namespace qln
