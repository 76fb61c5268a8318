#pragma once
#include "ExtractInternal.h"

namespace qln::extract {

Proposal traceLineIn(const ColourMask &mask, QPoint click, const TraceParams &params, const Control &control);
Proposal lineCentreIn(const ColourMask &mask, QPoint click);

} // namespace qln::extract
