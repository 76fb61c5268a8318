#pragma once
// Where the main window goes when the settings file gives its outer bounds. The bounds may be anything a
// hand-edited file holds; what is shown must fit a screen, with its title bar where the mouse can reach it.
#include <QList>
#include <QRect>

#include <cstdint>

namespace qln {

// The outer bounds (frame included) as the settings file gives them, before they are fitted.
struct SavedBounds
{
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Fits the bounds to the screen they overlap most (the nearest one when they overlap none), given the
// screens' available areas: no wider or taller than that area, at least minSize, and wholly inside it.
// Without any screen area the bounds are returned as they are, as far as a rectangle can hold them.
QRect fitWindowToScreens(const SavedBounds &bounds, const QList<QRect> &availableAreas, QSize minSize = QSize(1, 1));

} // namespace qln
