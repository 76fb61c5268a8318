#pragma once
#include "ExtractInternal.h"

namespace qln::extract {

Proposal findMarkersIn(const ColourMask &mask, QPoint click, const MarkerParams &params, const Control &control);
Proposal markerCentreIn(const ColourMask &mask, QPoint templateClick, QPoint click, const MarkerParams &params);

} // namespace qln::extract
