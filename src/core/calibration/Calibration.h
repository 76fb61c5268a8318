#pragma once
// One calibration of the chart's axes, whichever map it uses: axes fitted to reference points (two or
// more per axis, numbers or dates and times), four points in perspective, or polar. Everything a view,
// a list or a file needs asks it: values at pixels, their texts with the digits a pixel resolves, their
// uncertainty, the references' residuals and the grid it implies.
#include "ChartAxes.h"
#include "calibration/AxesFit.h"
#include "calibration/CalibrationGrid.h"
#include "calibration/Perspective.h"
#include "calibration/Polar.h"
#include "calibration/TimeAxis.h"
#include "calibration/Uncertainty.h"

#include <QLocale>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qln {

// A reference value as typed: a number in the user's locale (or C) or an ISO 8601 date or time.
struct AxisValue
{
    double value = 0;
    std::optional<TimeStamp> time;
};
std::optional<AxisValue> parseAxisValue(const QString &text, const QLocale &locale = QLocale());

class Calibration
{
public:
    enum class Kind { Axes, Perspective, Polar };

    // Reference values that are times make their axis a time axis (then it cannot be logarithmic). The
    // reason is the user's text of why not.
    static std::optional<Calibration> fromAxes(const AxesFitInput &input,
        const std::array<std::optional<TimeAxisFormat>, 2> &time = {}, QString *reason = nullptr);
    // Four points, each with its x and y; sigmas: how far off each point's placement may be, in pixels.
    static std::optional<Calibration> fromPerspective(const PerspectiveReference &reference,
        const std::array<double, 4> &sigmas = { 0.5, 0.5, 0.5, 0.5 },
        const std::array<std::optional<TimeAxisFormat>, 2> &time = {}, QString *reason = nullptr);
    static std::optional<Calibration> fromPolar(const PolarReference &reference,
        const std::array<double, 3> &sigmas = { 0.5, 0.5, 0.5 }, QString *reason = nullptr);
    // The four-point axes as they were applied before there were other kinds: clicks of half a pixel.
    static std::optional<Calibration> fromChartAxes(const ChartAxes &axes);

    Kind kind() const { return m_kind; }
    // The fitted axes map (Axes); nullptr for the others.
    const ChartAxes *axes() const { return m_fit ? &m_fit->axes : nullptr; }
    const AxesFitInput *axesInput() const { return m_kind == Kind::Axes ? &m_input : nullptr; }
    const PerspectiveMap *perspective() const { return m_perspective ? &*m_perspective : nullptr; }
    const PolarMap *polar() const { return m_polar ? &*m_polar : nullptr; }
    const AxesUncertainty *axesUncertainty() const { return m_axesSigma ? &*m_axesSigma : nullptr; }
    const std::optional<TimeAxisFormat> &timeAxis(int axis) const { return m_time[size_t(axis)]; }
    const std::array<double, 4> &perspectiveSigmas() const { return m_perspectiveSigmas; }
    const std::array<double, 3> &polarSigmas() const { return m_polarSigmas; }
    // Two plain clicks per axis, numbers on both: what the four-point axes alone could say, and so what
    // the files written before the other kinds hold.
    bool isFourPointAxes() const;

    // The value at a pixel (x, y; for a polar map angle, radius); nothing beyond a photograph's horizon.
    std::optional<ChartValue> valueAt(QPointF pixel) const;
    std::optional<QPointF> pixelAt(ChartValue value) const;
    // How much each value changes at most for a pixel's move there: the resolution its text needs.
    ChartValue perPixelAt(QPointF pixel) const;
    // Standard uncertainty of the value at pixel, from the point's placement and the references'.
    std::optional<ChartValue> sigmaAt(QPointF pixel, PlacementSigma placement = {}) const;

    // Texts of one axis' value (0: x or angle, 1: y or radius): a time axis in ISO 8601, numbers with
    // the digits perPixel needs, at most maxDigits significant.
    QString valueText(
        int axis, double value, double perPixel, const QLocale &locale, int maxDigits = ChartAxes::kScreenDigits) const;
    QString sigmaText(int axis, double sigma, const QLocale &locale) const;
    // The texts of a point's two values at pixel, with the digits its precision (in pixels) needs, at
    // most maxDigits significant: for fitted axes exactly the axes' own texts. Empty where the map has no
    // value.
    std::array<QString, 2> pointTexts(
        QPointF pixel, double precision, const QLocale &locale, int maxDigits = ChartAxes::kScreenDigits) const;
    // "x ± dx, y ± dy" at a pixel, as the magnifier shows it.
    QString valueWithSigmaText(QPointF pixel, PlacementSigma placement, const QLocale &locale) const;

    // The reference points in the order given (x references, then y; the four corners; centre, radius
    // point, angle point) with their residuals in pixels.
    std::vector<QPointF> referencePixels() const;
    std::vector<double> residuals() const;

    GridMap gridMap() const;

private:
    Kind m_kind = Kind::Axes;
    AxesFitInput m_input;
    std::optional<AxesFit> m_fit;
    std::optional<AxesUncertainty> m_axesSigma;
    std::optional<PerspectiveMap> m_perspective;
    std::array<double, 4> m_perspectiveSigmas {};
    std::optional<PolarMap> m_polar;
    std::array<double, 3> m_polarSigmas {};
    std::array<std::optional<TimeAxisFormat>, 2> m_time;
};

} // namespace qln
