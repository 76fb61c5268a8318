#include "cursors/CursorFile.h"

#include <QtEndian>

namespace qln {

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;
constexpr int kRowBytes = 4; // 32 pixels at 1 bit, already a multiple of 4 bytes
constexpr int kMaskBytes = kRowBytes * PointerShape::kSize;

void put16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF)).append(char(v >> 8));
}

void put32(QByteArray &out, uint32_t v)
{
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

uint16_t get16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<uint16_t>(b.constData() + at);
}

uint32_t get32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}

// Mask rows are stored bottom-up, the leftmost pixel in the top bit of each byte.
bool maskBit(const char *mask, int x, int y)
{
    const int row = PointerShape::kSize - 1 - y;
    return (uchar(mask[row * kRowBytes + x / 8]) >> (7 - x % 8)) & 1;
}

void setMaskBit(QByteArray &mask, int x, int y)
{
    const int row = PointerShape::kSize - 1 - y;
    mask[row * kRowBytes + x / 8] = char(uchar(mask[row * kRowBytes + x / 8]) | (0x80 >> (x % 8)));
}

} // namespace

QByteArray encodeCursorFile(const PointerShape &shape)
{
    QByteArray andMask(kMaskBytes, '\0');
    QByteArray xorMask(kMaskBytes, '\0');
    for (int y = 0; y < PointerShape::kSize; ++y) {
        for (int x = 0; x < PointerShape::kSize; ++x) {
            switch (shape.at(x, y)) {
            case PointerPixel::Black:
                break;
            case PointerPixel::White:
                setMaskBit(xorMask, x, y);
                break;
            case PointerPixel::Transparent:
                setMaskBit(andMask, x, y);
                break;
            case PointerPixel::Invert:
                setMaskBit(andMask, x, y);
                setMaskBit(xorMask, x, y);
                break;
            }
        }
    }
    const uint32_t imageSize = kInfoHeaderSize + 2 * 4 + 2 * kMaskBytes;
    QByteArray out;
    out.reserve(int(kDirectorySize + kEntrySize + imageSize));
    put16(out, 0); // reserved
    put16(out, 2); // a cursor, not an icon
    put16(out, 1); // one image
    out.append(char(PointerShape::kSize)).append(char(PointerShape::kSize));
    out.append(char(2)).append(char(0)); // two colours, reserved
    put16(out, uint16_t(shape.hotX));
    put16(out, uint16_t(shape.hotY));
    put32(out, imageSize);
    put32(out, kDirectorySize + kEntrySize);
    put32(out, kInfoHeaderSize);
    put32(out, PointerShape::kSize);
    put32(out, 2 * PointerShape::kSize); // the XOR and the AND mask stacked
    put16(out, 1); // planes
    put16(out, 1); // bits per pixel
    put32(out, 0); // uncompressed
    put32(out, 2 * kMaskBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 2); // colours used
    put32(out, 0);
    put32(out, 0x00000000); // entry 0: black
    put32(out, 0x00FFFFFF); // entry 1: white
    out += xorMask;
    out += andMask;
    return out;
}

std::optional<PointerShape> parseCursorFile(const QByteArray &bytes)
{
    if (bytes.size() < kDirectorySize + kEntrySize)
        return std::nullopt;
    if (get16(bytes, 0) != 0 || get16(bytes, 2) != 2 || get16(bytes, 4) < 1)
        return std::nullopt;
    const qsizetype entry = kDirectorySize;
    PointerShape shape;
    shape.hotX = get16(bytes, entry + 4);
    shape.hotY = get16(bytes, entry + 6);
    const uint32_t imageSize = get32(bytes, entry + 8);
    const uint32_t offset = get32(bytes, entry + 12);
    if (offset > uint32_t(bytes.size()) || imageSize > uint32_t(bytes.size()) - offset)
        return std::nullopt;
    const qsizetype image = qsizetype(offset);
    if (imageSize < uint32_t(kInfoHeaderSize) + 8 + 2 * kMaskBytes || get32(bytes, image) < uint32_t(kInfoHeaderSize))
        return std::nullopt;
    const uint32_t headerSize = get32(bytes, image);
    if (int32_t(get32(bytes, image + 4)) != PointerShape::kSize
        || int32_t(get32(bytes, image + 8)) != 2 * PointerShape::kSize || get16(bytes, image + 14) != 1
        || get32(bytes, image + 16) != 0)
        return std::nullopt;
    if (shape.hotX >= PointerShape::kSize || shape.hotY >= PointerShape::kSize)
        return std::nullopt;
    const qsizetype table = image + qsizetype(headerSize);
    if (qsizetype(headerSize) > qsizetype(imageSize) - 8 - 2 * kMaskBytes)
        return std::nullopt;
    // Which XOR value means white comes from the colour table, not from habit.
    auto isWhite = [&](int index) {
        const qsizetype e = table + 4 * index;
        const int sum = uchar(bytes[e]) + uchar(bytes[e + 1]) + uchar(bytes[e + 2]);
        return sum > 3 * 127;
    };
    const bool whiteAt[2] = { isWhite(0), isWhite(1) };
    const char *xorMask = bytes.constData() + table + 8;
    const char *andMask = xorMask + kMaskBytes;
    for (int y = 0; y < PointerShape::kSize; ++y) {
        for (int x = 0; x < PointerShape::kSize; ++x) {
            const bool white = whiteAt[maskBit(xorMask, x, y)];
            if (!maskBit(andMask, x, y))
                shape.set(x, y, white ? PointerPixel::White : PointerPixel::Black);
            else
                shape.set(x, y, white ? PointerPixel::Invert : PointerPixel::Transparent);
        }
    }
    return shape;
}

} // namespace qln
