#pragma once
// The program's own pointer shapes, styles 1 to 13: 32 x 32 pixels, each black, white, transparent or
// inverting what lies beneath, with a hotspot. Style 0 is the desktop's arrow and has no shape here.
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace qln {

enum class PointerPixel : uint8_t { Transparent, Black, White, Invert };

struct PointerShape
{
    static constexpr int kSize = 32;
    int width = kSize;
    int height = kSize;
    int hotX = 0;
    int hotY = 0;
    std::array<PointerPixel, kSize * kSize> pixels {};

    PointerPixel at(int x, int y) const { return pixels[size_t(y * kSize + x)]; }
    void set(int x, int y, PointerPixel p) { pixels[size_t(y * kSize + x)] = p; }
    bool hasInvertingPixels() const;
    bool operator==(const PointerShape &other) const;
};

constexpr int kFirstPointerShape = 1;
constexpr int kLastPointerShape = 13;

// The pointer styles, in the order of the style actions: style 0 is the system's own pointer, styles
// kFirstPointerShape .. kLastPointerShape have a shape of their own.
struct CursorStyle
{
    const char *caption;
    int image; // image-list slot of the style's miniature; -1: none
};
constexpr int kCursorStyleCount = kLastPointerShape + 1;
constexpr int kDefaultCursorStyle = 8;
// Style 0 .. kCursorStyleCount - 1.
const CursorStyle &cursorStyle(int style);

// The shape of a style from 1 to 13; nullopt for any other number.
std::optional<PointerShape> pointerShape(int style);
// "CURS01" to "CURS13": the resource that holds the style's shape; empty for other numbers.
QString pointerResourceName(int style);

// Draws shape into a 32-bit target with its top-left pixel at topLeft (clipped to the target): black and
// white pixels replace what is there, inverting ones invert it, transparent ones leave it.
void drawPointerShape(const PointerShape &shape, QImage &target, QPoint topLeft);

} // namespace qln
