#pragma once
// Puts the main window where the settings file says, fitted to the screens, and keeps it there while the
// window manager is still taking the maximised frame away.
#include "WindowPlacement.h"

class QWidget;

namespace qln {

// Shows window (in its normal state) at the saved outer bounds, fitted to the screens it can be shown on.
void placeWindow(QWidget &window, const SavedBounds &saved);

// Whether the platform lets a program place its own windows (Wayland does not: it reports positions of
// its own choosing, which must not be written over the ones read).
bool platformPlacesWindows();

} // namespace qln
