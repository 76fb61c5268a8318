#pragma once
// Helpers the engine's parts share; nothing here leaves the module.
#include "ExtractEngine.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace qln::extract {

// The mask's pixels as an OpenCV matrix over the same memory.
inline cv::Mat maskMat(const ColourMask &mask)
{
    return cv::Mat(mask.bits.height(), mask.bits.width(), CV_8UC1, const_cast<uchar *>(mask.bits.constBits()),
        static_cast<size_t>(mask.bits.bytesPerLine()));
}

// The box of component id from connectedComponentsWithStats.
inline cv::Rect boxOf(const cv::Mat &stats, int id)
{
    return cv::Rect(stats.at<int>(id, cv::CC_STAT_LEFT), stats.at<int>(id, cv::CC_STAT_TOP),
        stats.at<int>(id, cv::CC_STAT_WIDTH), stats.at<int>(id, cv::CC_STAT_HEIGHT));
}

// Why a method cannot start from this mask and click, or Failure::None. A click outside the region says
// more than what the region holds, unless the mask itself could not be made.
inline Failure startFailure(const ColourMask &mask, QPoint click)
{
    if (mask.failure != Failure::NoPicture && mask.failure != Failure::Cancelled && mask.failure != Failure::OutOfMemory
        && !mask.region.contains(click))
        return Failure::ClickOutsideRegion;
    return mask.failure;
}

// A proposal with no points yet: the mask's count and the failure given.
inline Proposal proposalFrom(const ColourMask &mask, Failure failure = Failure::None)
{
    Proposal p;
    p.matchedPixels = mask.matchedPixels;
    p.failure = failure;
    return p;
}

// Left to right, then top down: the order of every proposal but a line's.
inline void sortLeftToRight(std::vector<QPointF> &points)
{
    std::sort(points.begin(), points.end(),
        [](QPointF a, QPointF b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
}

// How far from a click its colour is looked for, in pixels: a click beside a thin line still takes it.
constexpr int clickReach = 6;

// The matched pixel nearest to p (picture pixels) within radius, if any.
std::optional<QPoint> nearestSet(const ColourMask &mask, QPoint p, int radius);

// The matched pixel a click means, or none with why saying so.
inline std::optional<QPoint> onColour(const ColourMask &mask, QPoint click, Failure &why)
{
    const std::optional<QPoint> on = nearestSet(mask, click, clickReach);
    if (!on)
        why = Failure::ClickNotOnColour;
    return on;
}

// CIE L*a*b* (D65) of an sRGB colour.
struct Lab
{
    double L, a, b;
};
Lab toLab(int r, int g, int b);
inline double deltaE2(const Lab &p, const Lab &q)
{
    return (p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

// Which of the 2^24 RGB colours lie within tolerance of one colour: one bit each (2 MB), built once per
// colour and tolerance. Colours are grouped in 4 x 4 x 4 cells of 64 bits, so a picture's few colours touch
// few words.
class ColourTable
{
public:
    ColourTable(QRgb colour, double tolerance);
    bool matches(uint8_t r, uint8_t g, uint8_t b) const { return matches(m_words.data(), r, g, b); }
    // For loops that write bytes: a local copy of words() is not reloaded after every store.
    const uint64_t *words() const { return m_words.data(); }
    static bool matches(const uint64_t *words, uint8_t r, uint8_t g, uint8_t b)
    {
        const uint32_t cell = (uint32_t(r >> 2) << 12) | (uint32_t(g >> 2) << 6) | uint32_t(b >> 2);
        const uint32_t bit = (uint32_t(r & 3) << 4) | (uint32_t(g & 3) << 2) | uint32_t(b & 3);
        return (words[cell] >> bit) & 1u;
    }
    QRgb colour() const { return m_colour; }
    double tolerance() const { return m_tolerance; }
    // The smallest RGB box holding every matching colour; low > high on a channel when none matches.
    std::array<int, 3> low() const { return m_low; }
    std::array<int, 3> high() const { return m_high; }

private:
    std::vector<uint64_t> m_words;
    std::array<int, 3> m_low { 255, 255, 255 }, m_high { 0, 0, 0 };
    QRgb m_colour;
    double m_tolerance;
};

// The working images of one job may take this much beyond the mask.
constexpr qint64 workingBudgetBytes = 48ll << 20;

} // namespace qln::extract
