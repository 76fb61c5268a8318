#pragma once
// Windows cursor files (.cur) holding one two-colour image: an AND mask and an XOR mask of 1 bit per
// pixel and a colour table of black and white. AND 0 shows the XOR colour, AND 1 with XOR 0 lets the
// screen through, AND 1 with XOR 1 inverts it.
#include "cursors/PointerShapes.h"

#include <QByteArray>

#include <optional>

namespace qln {

QByteArray encodeCursorFile(const PointerShape &shape);
// Reads the first image of a cursor file if it is a 32 x 32 two-colour one; nullopt for anything else.
std::optional<PointerShape> parseCursorFile(const QByteArray &bytes);

} // namespace qln
