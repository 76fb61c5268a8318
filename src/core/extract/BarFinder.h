#pragma once
#include "ExtractInternal.h"

namespace qln::extract {

Proposal findBarsIn(const ColourMask &mask, QPoint click, const BarParams &params, const Control &control);
Proposal barEndIn(const ColourMask &mask, QPoint templateClick, QPoint click);

} // namespace qln::extract
