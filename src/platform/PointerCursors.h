#pragma once
// Pointer shapes from the program's resources, turned into what the desktop can show.
#include "cursors/PointerShapes.h"

#include <QCursor>
#include <QIcon>

#include <optional>

namespace qln {

// Reads and parses the cursor resource of that name (":/CURS08" for "CURS08"); nullopt when there is
// none or it is no two-colour 32 x 32 cursor.
std::optional<PointerShape> loadPointerResource(const QString &name);

// A desktop pointer with the shape's black, white and transparent pixels and its hotspot. Inverting
// pixels are handed over as the desktop's own inversion, which X11 shows as transparent: a shape that
// has them must be drawn by whoever shows the picture (see PointerSprite).
QCursor cursorFromShape(const PointerShape &shape);

// A 16 x 16 picture of the shape for menus and the toolbar: each 2 x 2 block of the shape becomes one
// pixel of the colour it holds most; inverting pixels count as black, as they look on a light menu.
QIcon pointerMiniature(const PointerShape &shape);

// Whether the program may move the desktop's pointer. A Wayland compositor does not let it (Qt says so
// with a warning on every try), so there the keys move a drawn pointer instead.
bool canMovePointer();

} // namespace qln
