#include "PictureWriter.h"
#include "CodecSupport.h"

#include "io/SafeSaveFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <libimagequant.h>

#include <QCoreApplication>

namespace qln {

namespace {

using codec::onExit;

constexpr qint64 kFastQuantisePixels = 4000000;

quint32 rgbAt(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
}

// Collects write failures so the encoders can go on and the reason comes out once, at the end.
// How far a save is, in whole percent, each told once: the progress window's bar follows it.
struct SaveProgress
{
    const ProgressFn *fn = nullptr;
    int last = -1;
    void at(double fraction)
    {
        const int percent = qBound(0, int(fraction * 100.0), 100);
        if (fn && *fn && percent > last) {
            last = percent;
            (*fn)(percent == 100 ? ProgressStage::Ending : ProgressStage::Running, percent,
                QCoreApplication::translate("qln::Codecs", "Saving picture..."));
        }
    }
};

// A cancel makes the next write fail, so every encoder stops at its next write.
struct Sink
{
    SafeSaveFile &file;
    const std::atomic<bool> *cancelled = nullptr;
    SaveProgress progress;
    bool failed = false;
    bool stopped() const { return cancelled && cancelled->load(std::memory_order_relaxed); }
    bool write(const void *data, qint64 n)
    {
        if (!failed && (stopped() || file.write(static_cast<const char *>(data), n) != n))
            failed = true;
        return !failed;
    }
};

// The quantiser's progress callbacks, for its two steps (the palette, then each pixel's entry): the
// share of the save they take, and going on unless cancelled.
int paletteProgress(float percent, void *user)
{
    Sink *sink = static_cast<Sink *>(user);
    sink->progress.at(0.6 * percent / 100.0);
    return sink->stopped() ? 0 : 1;
}
int remapProgress(float percent, void *user)
{
    Sink *sink = static_cast<Sink *>(user);
    sink->progress.at(0.6 + 0.25 * percent / 100.0);
    return sink->stopped() ? 0 : 1;
}

// The file system's reason alone, as the coordinate writers give it: the window words the message.
QString writeFailed(const SafeSaveFile &file)
{
    return file.error();
}

// ---- JPEG

struct JpegEncoder
{
    jpeg_compress_struct cinfo {};
    struct ErrorManager
    {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    } err {};
    struct Destination
    {
        jpeg_destination_mgr pub;
        Sink *sink;
        JOCTET buffer[65536];
    } dest {};
    bool created = false;
    QString error;
    const QImage *image = nullptr;
    ~JpegEncoder()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
};

void jpegInitDestination(j_compress_ptr c)
{
    auto *d = reinterpret_cast<JpegEncoder::Destination *>(c->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
}
boolean jpegEmptyBuffer(j_compress_ptr c)
{
    auto *d = reinterpret_cast<JpegEncoder::Destination *>(c->dest);
    d->sink->write(d->buffer, qint64(sizeof d->buffer));
    jpegInitDestination(c);
    return TRUE;
}
void jpegTermDestination(j_compress_ptr c)
{
    auto *d = reinterpret_cast<JpegEncoder::Destination *>(c->dest);
    d->sink->write(d->buffer, qint64(sizeof d->buffer - d->pub.free_in_buffer));
}
void jpegErrorExit(j_common_ptr c)
{
    auto *e = static_cast<JpegEncoder *>(c->client_data);
    char text[JMSG_LENGTH_MAX];
    (*c->err->format_message)(c, text);
    e->error = QCoreApplication::translate("qln::Codecs", "The JPEG picture could not be made: %1.")
                   .arg(QString::fromLocal8Bit(text));
    std::longjmp(e->err.jump, 1);
}
void jpegSilence(j_common_ptr, int) { }

bool runJpeg(JpegEncoder &e)
{
    if (setjmp(e.err.jump))
        return false;
    jpeg_compress_struct &c = e.cinfo;
    c.err = jpeg_std_error(&e.err.pub);
    e.err.pub.error_exit = jpegErrorExit;
    e.err.pub.emit_message = jpegSilence;
    jpeg_create_compress(&c);
    e.created = true;
    c.client_data = &e;
    e.dest.pub.init_destination = jpegInitDestination;
    e.dest.pub.empty_output_buffer = jpegEmptyBuffer;
    e.dest.pub.term_destination = jpegTermDestination;
    c.dest = &e.dest.pub;

    c.image_width = JDIMENSION(e.image->width());
    c.image_height = JDIMENSION(e.image->height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    c.dct_method = JDCT_ISLOW;
    // Standard Huffman tables: optimised ones would make libjpeg hold every coefficient of the picture
    // (6 bytes a pixel at 4:4:4) for files about 6 % smaller. Row by row, the save needs a few MB at any size.
    c.optimize_coding = FALSE;
    // Full-resolution colour in every channel, so a one-pixel marker keeps its colour.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        if (e.dest.sink->stopped()) {
            jpeg_abort_compress(&c);
            return true; // the caller says why
        }
        JSAMPROW row = const_cast<JSAMPROW>(e.image->constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
        e.dest.sink->progress.at(double(c.next_scanline) / c.image_height * 0.99);
    }
    jpeg_finish_compress(&c);
    return true;
}

QString writeJpeg(const QImage &img, Sink &sink)
{
    if (img.width() > JPEG_MAX_DIMENSION || img.height() > JPEG_MAX_DIMENSION)
        return QCoreApplication::translate(
            "qln::Codecs", "A JPEG picture can be at most %1 pixels on each side; save this one as BMP.")
            .arg(JPEG_MAX_DIMENSION);
    auto e = std::make_unique<JpegEncoder>();
    e->image = &img;
    e->dest.sink = &sink;
    if (!runJpeg(*e))
        return e->error;
    return QString();
}

// ---- BMP

QString writeBmp(const QImage &img, Sink &sink)
{
    const qint64 w = img.width(), h = img.height();
    const qint64 stride = (w * 3 + 3) / 4 * 4;
    const qint64 dataSize = stride * h;
    if (54 + dataSize > qint64(0xFFFFFFFFu))
        return QCoreApplication::translate(
            "qln::Codecs", "The picture is too large for a BMP file (4 GB at most); save it as JPEG.");
    uchar head[54] = {};
    const auto put16 = [&head](int at, quint32 v) {
        head[at] = uchar(v);
        head[at + 1] = uchar(v >> 8);
    };
    const auto put32 = [&head](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            head[at + i] = uchar(v >> (8 * i));
    };
    head[0] = 'B';
    head[1] = 'M';
    put32(2, quint32(54 + dataSize));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    put32(22, quint32(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, quint32(dataSize));
    put32(38, 2835); // 72 dots per inch
    put32(42, 2835);
    sink.write(head, sizeof head);
    std::vector<uchar> row(size_t(stride), 0);
    for (qint64 y = h - 1; y >= 0 && !sink.failed; --y) {
        const uchar *p = img.constScanLine(int(y));
        for (qint64 x = 0; x < w; ++x, p += 3) {
            row[size_t(3 * x)] = p[2];
            row[size_t(3 * x + 1)] = p[1];
            row[size_t(3 * x + 2)] = p[0];
        }
        sink.write(row.data(), stride);
        sink.progress.at(0.99 * double(h - y) / double(h));
    }
    return QString();
}

// ---- GIF

struct Palette
{
    std::vector<quint32> colors; // 0xBBGGRR
};

// A small open-addressing table from colour to palette index, enough for 256 colours.
class ColorTable
{
public:
    ColorTable()
        : keys_(kSlots, kEmpty)
        , values_(kSlots, 0)
    {
    }
    // The index of c, adding it when new; -1 once the table holds 256 colours and c is not among them.
    int indexOf(quint32 c)
    {
        quint32 slot = hash(c);
        while (keys_[slot] != kEmpty) {
            if (keys_[slot] == c)
                return values_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        if (count_ == 256)
            return -1;
        keys_[slot] = c;
        values_[slot] = uchar(count_);
        order_.push_back(c);
        return count_++;
    }
    const std::vector<quint32> &colors() const { return order_; }

private:
    static constexpr quint32 kSlots = 1024;
    static constexpr quint32 kEmpty = 0xFFFFFFFFu;
    static quint32 hash(quint32 c) { return (c * 2654435761u) >> 22; }
    std::vector<quint32> keys_;
    std::vector<uchar> values_;
    std::vector<quint32> order_;
    int count_ = 0;
};

// A picture of at most 256 colours is written exactly; index is filled only then.
bool exactIndices(const QImage &img, std::vector<uchar> &index, Palette &pal)
{
    ColorTable table;
    const int w = img.width(), h = img.height();
    index.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar *p = img.constScanLine(y);
        uchar *out = index.data() + size_t(y) * size_t(w);
        quint32 last = 0xFFFFFFFFu;
        int lastIndex = 0;
        for (int x = 0; x < w; ++x, p += 3) {
            const quint32 c = rgbAt(p);
            if (c != last) {
                lastIndex = table.indexOf(c);
                if (lastIndex < 0) {
                    index.clear();
                    index.shrink_to_fit();
                    return false;
                }
                last = c;
            }
            out[x] = uchar(lastIndex);
        }
    }
    pal.colors = table.colors();
    return true;
}

void liqRow(liq_color rowOut[], int row, int width, void *user)
{
    const uchar *p = static_cast<const QImage *>(user)->constScanLine(row);
    for (int x = 0; x < width; ++x, p += 3)
        rowOut[x] = liq_color { p[0], p[1], p[2], 255 };
}

// A quantised palette without dithering (dither noise would hide thin lines), then every keep colour
// put in exactly and its pixels pointed at it.
QString quantise(
    const QImage &img, const std::vector<ColorValue> &keep, std::vector<uchar> &index, Palette &pal, Sink &sink)
{
    const int w = img.width(), h = img.height();
    std::vector<quint32> keepRgb;
    for (ColorValue c : keep) {
        const quint32 v = quint32(c) & 0xFFFFFFu;
        if ((quint32(c) >> 24) == 0 && std::find(keepRgb.begin(), keepRgb.end(), v) == keepRgb.end()
            && keepRgb.size() < 64)
            keepRgb.push_back(v);
    }

    liq_attr *attr = liq_attr_create();
    if (!attr)
        return QCoreApplication::translate("qln::Codecs", "There is not enough memory to make the GIF palette.");
    auto freeAttr = onExit([attr] { liq_attr_destroy(attr); });
    liq_set_max_colors(attr, 256);
    // Most of a large GIF's time goes here: a cancel stops it.
    liq_attr_set_progress_callback(attr, paletteProgress, &sink);
    // Large pictures get the fastest setting: on photographs it costs about half a decibel against the
    // default and takes a fifth of the time. Smaller ones are quick enough at the default.
    if (qint64(w) * h > kFastQuantisePixels)
        liq_set_speed(attr, 10);
    liq_image *limg = liq_image_create_custom(attr, liqRow, const_cast<QImage *>(&img), w, h, 0);
    if (!limg)
        return QCoreApplication::translate("qln::Codecs", "There is not enough memory to make the GIF palette.");
    auto freeImage = onExit([limg] { liq_image_destroy(limg); });
    for (quint32 c : keepRgb)
        liq_image_add_fixed_color(limg, liq_color { uchar(c), uchar(c >> 8), uchar(c >> 16), 255 });
    liq_result *res = nullptr;
    if (liq_image_quantize(limg, attr, &res) != LIQ_OK || !res)
        return QCoreApplication::translate("qln::Codecs", "The colours of the picture could not be reduced for GIF.");
    auto freeResult = onExit([res] { liq_result_destroy(res); });
    liq_set_dithering_level(res, 0.0f);
    liq_result_set_progress_callback(res, remapProgress, &sink);
    index.resize(size_t(w) * size_t(h));
    if (liq_write_remapped_image(res, limg, index.data(), index.size()) != LIQ_OK)
        return QCoreApplication::translate("qln::Codecs", "The colours of the picture could not be reduced for GIF.");
    const liq_palette *lp = liq_get_palette(res);
    pal.colors.clear();
    for (unsigned i = 0; i < lp->count; ++i)
        pal.colors.push_back(
            quint32(lp->entries[i].r) | (quint32(lp->entries[i].g) << 8) | (quint32(lp->entries[i].b) << 16));
    if (keepRgb.empty())
        return QString();

    // The quantiser keeps fixed colours, but the file must not depend on that: find or make each entry.
    std::vector<int> keepIndex(keepRgb.size(), -1);
    for (size_t k = 0; k < keepRgb.size(); ++k) {
        const quint32 c = keepRgb[k];
        const auto it = std::find(pal.colors.begin(), pal.colors.end(), c);
        if (it != pal.colors.end()) {
            keepIndex[k] = int(it - pal.colors.begin());
            continue;
        }
        if (pal.colors.size() < 256) {
            pal.colors.push_back(c);
            keepIndex[k] = int(pal.colors.size()) - 1;
            continue;
        }
        // Give up the entry closest to the keep colour that is not itself kept.
        long best = -1, bestDist = 0;
        for (size_t i = 0; i < pal.colors.size(); ++i) {
            if (std::find(keepRgb.begin(), keepRgb.end(), pal.colors[i]) != keepRgb.end())
                continue;
            const auto d = [&](int shift) {
                const long a = long((pal.colors[i] >> shift) & 0xFF), b = long((c >> shift) & 0xFF);
                return (a - b) * (a - b);
            };
            const long dist = d(0) + d(8) + d(16);
            if (best < 0 || dist < bestDist)
                best = long(i), bestDist = dist;
        }
        if (best < 0)
            return QCoreApplication::translate(
                "qln::Codecs", "Too many colours must be kept exactly for a GIF palette.");
        pal.colors[size_t(best)] = c;
        keepIndex[k] = int(best);
    }
    for (int y = 0; y < h; ++y) {
        const uchar *p = img.constScanLine(y);
        uchar *out = index.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x, p += 3) {
            const quint32 c = rgbAt(p);
            for (size_t k = 0; k < keepRgb.size(); ++k) {
                if (c == keepRgb[k]) {
                    out[x] = uchar(keepIndex[k]);
                    break;
                }
            }
        }
    }
    return QString();
}

int gifWrite(GifFileType *gif, const GifByteType *data, int n)
{
    return static_cast<Sink *>(gif->UserData)->write(data, n) ? n : 0;
}

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return QCoreApplication::translate("qln::Codecs", "The GIF picture could not be written: %1.")
        .arg(text ? QString::fromLatin1(text) : QString::number(code));
}

QString writeGif(const QImage &img, const std::vector<ColorValue> &keep, Sink &sink)
{
    const int w = img.width(), h = img.height();
    if (w > 65535 || h > 65535)
        return QCoreApplication::translate(
            "qln::Codecs", "A GIF picture can be at most 65535 pixels on each side; save this one as BMP.");
    std::vector<uchar> index;
    Palette pal;
    if (!exactIndices(img, index, pal)) {
        const QString err = quantise(img, keep, index, pal, sink);
        if (!err.isEmpty())
            return err;
    }
    int size = 2;
    while (size < int(pal.colors.size()))
        size *= 2;
    std::vector<GifColorType> colors(size_t(size), GifColorType { 0, 0, 0 });
    for (size_t i = 0; i < pal.colors.size(); ++i)
        colors[i] = GifColorType { GifByteType(pal.colors[i]), GifByteType(pal.colors[i] >> 8),
            GifByteType(pal.colors[i] >> 16) };
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> map(
        GifMakeMapObject(size, colors.data()), GifFreeMapObject);
    if (!map)
        return QCoreApplication::translate("qln::Codecs", "There is not enough memory to write the GIF picture.");

    int err = 0;
    GifFileType *gif = EGifOpen(&sink, gifWrite, &err);
    if (!gif)
        return gifError(err);
    bool open = true;
    auto closer = onExit([&gif, &open] {
        int e = 0;
        if (open)
            EGifCloseFile(gif, &e);
    });
    if (EGifPutScreenDesc(gif, w, h, 8, 0, map.get()) == GIF_ERROR
        || EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR)
        return gifError(gif->Error);
    for (int y = 0; y < h; ++y) {
        if (EGifPutLine(gif, index.data() + size_t(y) * size_t(w), w) == GIF_ERROR)
            return gifError(gif->Error);
        sink.progress.at(0.85 + 0.15 * y / h);
    }
    open = false;
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        return gifError(err);
    return QString();
}

} // namespace

QString savePicture(const QImage &picture, const QString &path, PictureFormat format,
    const std::vector<ColorValue> &keepColors, const std::atomic<bool> *cancelled, const ProgressFn &progress)
{
    if (picture.isNull())
        return QCoreApplication::translate("qln::Codecs", "There is no picture to save.");
    const QImage img
        = picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    if (img.isNull())
        return QCoreApplication::translate("qln::Codecs", "There is not enough memory to save the picture.");
    SafeSaveFile file(path);
    if (!file.open())
        return file.error();
    Sink sink { file, cancelled, SaveProgress { &progress } };
    sink.progress.at(0);
    QString error;
    switch (format) {
    case PictureFormat::Jpeg:
        error = writeJpeg(img, sink);
        break;
    case PictureFormat::Bmp:
        error = writeBmp(img, sink);
        break;
    case PictureFormat::Gif:
        error = writeGif(img, keepColors, sink);
        break;
    }
    // A refused write makes the encoder fail too; the file system's reason is the one worth giving.
    if (sink.stopped())
        error = QCoreApplication::translate("qln::Codecs", "The picture was not saved: the save was cancelled.");
    else if (sink.failed || file.failed())
        error = writeFailed(file);
    if (!error.isEmpty()) {
        file.cancel();
        return error;
    }
    if (!file.commit())
        return writeFailed(file);
    sink.progress.at(1);
    return QString();
}

} // namespace qln
