#pragma once
#include <QIcon>

namespace qln {

// The main window's image list: slot n is the picture a menu item and its toolbar button show.
// Slots are drawn as scalable pictures so they stay crisp at 16 and 32 pixels.
QIcon imageListIcon(int slot);
// Replaces a slot whose picture the program draws at run time (the marker colour swatch, for one).
void setImageListIcon(int slot, const QIcon &icon);
// The program's own icon (window icon, about box, help window), from ":/icons/app.svg".
QIcon programIcon();

} // namespace qln
