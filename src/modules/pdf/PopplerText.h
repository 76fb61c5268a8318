#pragma once
// A page's own text, character by character with its box: the numbers at a chart's ticks, exact.
#include "codecs/PdfEngine.h"

#include <vector>

namespace Poppler {
class Page;
}

std::vector<qln::PdfTextChar> popplerPageCharacters(const Poppler::Page &page);
