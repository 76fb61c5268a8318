#include "BarFinder.h"
#include "ColourSelect.h"
#include "LineTracer.h"
#include "MarkerFinder.h"

#include <opencv2/core.hpp>

namespace qln::extract {

namespace {

// Out of memory inside the image library surfaces as its exception or as std::bad_alloc; either way the
// document is untouched and the window says so.
template <typename F> Proposal guarded(F &&f)
{
    try {
        return f();
    } catch (const cv::Exception &) {
    } catch (const std::bad_alloc &) {
    }
    Proposal p;
    p.failure = Failure::OutOfMemory;
    return p;
}

class OpenCvEngine final : public Engine
{
public:
    QRgb pickColour(const QImage &picture, QPoint click) const override { return pickColourAt(picture, click); }
    double suggestTolerance(const QImage &picture, QPoint click, QRgb colour) const override
    {
        return suggestToleranceAt(picture, click, colour);
    }
    ColourMask selectColour(const QImage &picture, const QRect &region, QRgb colour, double tolerance,
        const Control &control) const override
    {
        try {
            return selectColourIn(picture, region, colour, tolerance, control);
        } catch (const cv::Exception &) {
        } catch (const std::bad_alloc &) {
        }
        ColourMask m;
        m.failure = Failure::OutOfMemory;
        return m;
    }
    Proposal traceLine(
        const ColourMask &mask, QPoint click, const TraceParams &params, const Control &control) const override
    {
        return guarded([&] { return traceLineIn(mask, click, params, control); });
    }
    Proposal findMarkers(
        const ColourMask &mask, QPoint click, const MarkerParams &params, const Control &control) const override
    {
        return guarded([&] { return findMarkersIn(mask, click, params, control); });
    }
    Proposal findBars(
        const ColourMask &mask, QPoint click, const BarParams &params, const Control &control) const override
    {
        return guarded([&] { return findBarsIn(mask, click, params, control); });
    }
    Proposal lineCentreAt(const ColourMask &mask, QPoint click) const override
    {
        return guarded([&] { return lineCentreIn(mask, click); });
    }
    Proposal markerCentreAt(
        const ColourMask &mask, QPoint templateClick, QPoint click, const MarkerParams &params) const override
    {
        return guarded([&] { return markerCentreIn(mask, templateClick, click, params); });
    }
    Proposal barEndAt(const ColourMask &mask, QPoint templateClick, QPoint click) const override
    {
        return guarded([&] { return barEndIn(mask, templateClick, click); });
    }
};

} // namespace

} // namespace qln::extract

extern "C" __attribute__((visibility("default"))) const qln::extract::Engine *qln_extract_engine()
{
    static const qln::extract::OpenCvEngine engine;
    return &engine;
}
