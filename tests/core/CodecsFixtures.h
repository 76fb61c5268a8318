#pragma once
// Small pictures made in memory: BMP by hand, GIF through giflib, JPEG through libjpeg, so every
// decoder test states exactly what the file holds.
#include <QByteArray>
#include <QImage>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

namespace fixtures {

inline QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 19 + 7) % 240, (y * 37 + 3) % 240, ((x + y) * 11) % 240));
    return img;
}

// Smooth content, so lossy coding stays close enough to compare pixel by pixel.
inline QImage smooth(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 + 150 * x / w, 30 + 180 * y / h, 200 - 120 * (x + y) / (w + h)));
    return img;
}

inline int maxDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1000;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                { worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
        }
    return worst;
}

// ---- BMP

inline void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
inline void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

struct BmpSpec
{
    const char *name;
    int bpp;
    quint32 compression; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    int headerSize; // 12, 40, 108 or 124
    bool topDown;
    quint32 masks[3];
};

// Writes img as a BMP of the given kind. Paletted kinds take their colours from palette, which must
// hold every colour of img.
inline QByteArray makeBmp(const QImage &img, const BmpSpec &s, const std::vector<QRgb> &palette = {})
{
    const int w = img.width(), h = img.height();
    const auto indexOf = [&](int x, int y) {
        const QRgb c = img.pixel(x, y) | 0xFF000000u;
        for (size_t i = 0; i < palette.size(); ++i)
            if ((palette[i] | 0xFF000000u) == c)
                return int(i);
        throw std::logic_error("colour missing from the palette");
    };
    const auto pack = [&](QRgb c) {
        quint32 v = 0;
        const int channels[3] = { qRed(c), qGreen(c), qBlue(c) };
        for (int i = 0; i < 3; ++i) {
            quint32 m = s.masks[i];
            int shift = 0;
            while (!((m >> shift) & 1))
                ++shift;
            const quint32 max = m >> shift;
            v |= ((quint32(channels[i]) * max + 127) / 255) << shift;
        }
        return v;
    };

    QByteArray pixels;
    const int stride = (w * s.bpp + 31) / 32 * 4;
    for (int fy = 0; fy < h; ++fy) {
        const int y = s.topDown ? fy : h - 1 - fy;
        if (s.compression == 1 || s.compression == 2) {
            // The first three pixels in absolute mode, the rest as runs of one.
            const bool four = s.compression == 2;
            pixels.append(char(0)).append(char(3));
            const int a = indexOf(0, y), b = indexOf(1, y), c = indexOf(2, y);
            if (four) {
                pixels.append(char((a << 4) | b)).append(char(c << 4));
            } else {
                pixels.append(char(a)).append(char(b)).append(char(c)).append(char(0));
            }
            for (int x = 3; x < w; ++x)
                pixels.append(char(1)).append(char(four ? indexOf(x, y) << 4 : indexOf(x, y)));
            pixels.append(char(0)).append(char(0));
            continue;
        }
        QByteArray row(stride, '\0');
        auto *p = reinterpret_cast<uchar *>(row.data());
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            switch (s.bpp) {
            case 1:
                p[x / 8] |= uchar(indexOf(x, y) << (7 - x % 8));
                break;
            case 4:
                p[x / 2] |= uchar(indexOf(x, y) << (x % 2 ? 0 : 4));
                break;
            case 8:
                p[x] = uchar(indexOf(x, y));
                break;
            case 16: {
                const quint32 v = pack(c);
                p[2 * x] = uchar(v), p[2 * x + 1] = uchar(v >> 8);
                break;
            }
            case 24:
                p[3 * x] = uchar(qBlue(c)), p[3 * x + 1] = uchar(qGreen(c)), p[3 * x + 2] = uchar(qRed(c));
                break;
            case 32: {
                const quint32 v = pack(c) | 0xFF000000u;
                for (int i = 0; i < 4; ++i)
                    p[4 * x + i] = uchar(v >> (8 * i));
                break;
            }
            }
        }
        pixels.append(row);
    }
    if (s.compression == 1 || s.compression == 2)
        pixels.append(char(0)).append(char(1));

    QByteArray info;
    const bool core = s.headerSize == 12;
    put32(info, quint32(s.headerSize));
    if (core) {
        put16(info, quint32(w));
        put16(info, quint32(h));
        put16(info, 1);
        put16(info, quint32(s.bpp));
    } else {
        put32(info, quint32(w));
        put32(info, quint32(s.topDown ? -h : h));
        put16(info, 1);
        put16(info, quint32(s.bpp));
        put32(info, s.compression);
        put32(info, quint32(pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        put32(info, quint32(palette.size()));
        put32(info, 0);
        if (s.headerSize > 40) {
            for (quint32 m : s.masks)
                put32(info, m);
            put32(info, 0); // alpha mask
            info.append(QByteArray(s.headerSize - info.size(), '\0'));
        }
    }
    if (s.compression == 3 && s.headerSize == 40)
        for (quint32 m : s.masks)
            put32(info, m);
    for (QRgb c : palette) {
        info.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (!core)
            info.append(char(0));
    }
    QByteArray file("BM");
    put32(file, quint32(14 + info.size() + pixels.size()));
    put32(file, 0);
    put32(file, quint32(14 + info.size()));
    return file + info + pixels;
}

// ---- GIF

struct GifFrame
{
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<QRgb> localMap;
    std::vector<uchar> indices; // width * height, row by row from the top
    int transparent = -1;
};

inline ColorMapObject *makeMap(const std::vector<QRgb> &colors)
{
    int size = 2;
    while (size < int(colors.size()))
        size *= 2;
    std::vector<GifColorType> c(size_t(size), GifColorType { 0, 0, 0 });
    for (size_t i = 0; i < colors.size(); ++i)
        c[i] = GifColorType { GifByteType(qRed(colors[i])), GifByteType(qGreen(colors[i])),
            GifByteType(qBlue(colors[i])) };
    return GifMakeMapObject(size, c.data());
}

inline int appendOutput(GifFileType *gif, const GifByteType *data, int n)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), n);
    return n;
}

inline QByteArray makeGif(int screenW, int screenH, const std::vector<QRgb> &globalMap, std::vector<GifFrame> frames)
{
    QByteArray out;
    int err = 0;
    GifFileType *gif = EGifOpen(&out, appendOutput, &err);
    if (!gif)
        throw std::runtime_error("EGifOpen");
    EGifSetGifVersion(gif, true);
    ColorMapObject *global = globalMap.empty() ? nullptr : makeMap(globalMap);
    if (EGifPutScreenDesc(gif, screenW, screenH, 8, 0, global) == GIF_ERROR)
        throw std::runtime_error("screen");
    GifFreeMapObject(global);
    for (GifFrame &f : frames) {
        if (f.transparent >= 0) {
            const GifByteType gce[4] = { 0x01, 0, 0, GifByteType(f.transparent) };
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        }
        ColorMapObject *local = f.localMap.empty() ? nullptr : makeMap(f.localMap);
        if (EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local) == GIF_ERROR)
            throw std::runtime_error("image");
        GifFreeMapObject(local);
        std::vector<int> order;
        if (f.interlaced) {
            const int start[] = { 0, 4, 2, 1 }, step[] = { 8, 8, 4, 2 };
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < f.height; y += step[p])
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        for (int y : order)
            if (EGifPutLine(gif, f.indices.data() + size_t(y) * size_t(f.width), f.width) == GIF_ERROR)
                throw std::runtime_error("line");
    }
    EGifCloseFile(gif, &err);
    return out;
}

// ---- JPEG

struct JpegOptions
{
    int quality = 95;
    bool progressive = false;
    bool fullChroma = false; // 4:4:4 instead of 4:2:0
    bool gray = false;
    bool adobeCmyk = false; // inverted CMYK with an Adobe marker, as Photoshop writes it
    int restartRows = 0;
};

struct JpegFixtureError
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

inline void jpegFixtureExit(j_common_ptr c)
{
    std::longjmp(reinterpret_cast<JpegFixtureError *>(c->err)->jump, 1);
}

inline QByteArray makeJpeg(const QImage &img, const JpegOptions &o = {})
{
    jpeg_compress_struct c {};
    JpegFixtureError err {};
    c.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegFixtureExit;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::free(buffer);
        throw std::runtime_error("libjpeg failed");
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(img.width());
    c.image_height = JDIMENSION(img.height());
    c.input_components = o.gray ? 1 : o.adobeCmyk ? 4 : 3;
    c.in_color_space = o.gray ? JCS_GRAYSCALE : o.adobeCmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.quality, TRUE);
    if (o.fullChroma)
        for (int i = 0; i < c.num_components; ++i)
            c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (o.progressive)
        jpeg_simple_progression(&c);
    c.restart_in_rows = o.restartRows;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(img.width()) * 4);
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (o.gray) {
                row[size_t(x)] = JSAMPLE(qRed(p));
            } else if (o.adobeCmyk) {
                // No black ink; the stored values are inverted ink amounts, so they equal R, G, B.
                row[size_t(4 * x)] = JSAMPLE(qRed(p));
                row[size_t(4 * x + 1)] = JSAMPLE(qGreen(p));
                row[size_t(4 * x + 2)] = JSAMPLE(qBlue(p));
                row[size_t(4 * x + 3)] = 255;
            } else {
                row[size_t(3 * x)] = JSAMPLE(qRed(p));
                row[size_t(3 * x + 1)] = JSAMPLE(qGreen(p));
                row[size_t(3 * x + 2)] = JSAMPLE(qBlue(p));
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

} // namespace fixtures
