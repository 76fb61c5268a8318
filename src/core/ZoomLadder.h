#pragma once
// The zoom levels of the view, in one table: Zoom In and Zoom Out step along it, the zoom list shows it.
// New levels go into the table and every user of it follows.
#include <QtGlobal>

namespace qln {

int zoomLevelCount();
// Percent of level i, 0 <= i < zoomLevelCount(), ascending.
int zoomLevelPercent(int i);
// The level showing percent, or -1 when no level does.
int zoomLevelIndex(int percent);
// The zoom list's order, which is not the ladder's: its entry i, and the entry showing percent or -1.
int zoomListPercent(int i);
int zoomListIndex(int percent);
// The largest whole percent, within the ladder's ends, at which a picture of width x height fits
// whole into a pane of paneWidth x paneHeight (the lowest level when none does).
int fitZoomPercent(int width, int height, int paneWidth, int paneHeight);
// The next level above (below) percent; percent itself at the end of the ladder.
int zoomInFrom(int percent);
int zoomOutFrom(int percent);

// Where a scroll bar goes when the zoom changes, so that the picture point at view offset `at` of the
// pane stays there: oldPos and oldSize before, zoomedSize after (the picture's size at the new zoom,
// before rounding). Rounded half to even, whatever the floating-point environment says.
double scrollFollowing(double zoomedSize, int oldSize, int oldPos, int at);
// Whole pixels of a zoomed size, rounded half to even.
int zoomedPixels(int size, int percent);

} // namespace qln
