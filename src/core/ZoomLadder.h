#pragma once
// The zoom levels of the view, in one table: Zoom In and Zoom Out step along it, the zoom list shows it.
// New levels go into the table and every user of it follows.
//
// A zoom is kept in tenths of a percent (1000 is 100 %), so that 12.5 % is exact: every level maps view
// pixels to picture pixels with whole-number arithmetic.
#include <QString>
#include <QtGlobal>

namespace qln {

// The zoom that shows the picture at its own size.
constexpr int kZoomWhole = 1000;

int zoomLevelCount();
// Zoom of level i (tenths of a percent), 0 <= i < zoomLevelCount(), ascending.
int zoomLevel(int i);
// The level showing zoom, or -1 when no level does.
int zoomLevelIndex(int zoom);
// The zoom list's order, which is not the ladder's: its entry i, and the entry showing zoom or -1.
int zoomListLevel(int i);
int zoomListIndex(int zoom);
// The zoom as the list writes it: "100%", "12.5%".
QString zoomText(int zoom);
// The largest zoom, within the ladder's ends, at which a picture of width x height fits whole into a
// pane of paneWidth x paneHeight: a whole percent, or a level between two whole percents (12.5 %)
// where that fits; the lowest level when none does.
int fitZoom(int width, int height, int paneWidth, int paneHeight);
// The next level above (below) zoom; zoom itself at the end of the ladder.
int zoomInFrom(int zoom);
int zoomOutFrom(int zoom);

// Where a scroll bar goes when the zoom changes, so that the picture point at view offset `at` of the
// pane stays there: oldPos and oldSize before, zoomedSize after (the picture's size at the new zoom,
// before rounding). Rounded half to even, whatever the floating-point environment says.
double scrollFollowing(double zoomedSize, int oldSize, int oldPos, int at);
// Whole pixels of a size at zoom, rounded half to even.
int zoomedPixels(int size, int zoom);

} // namespace qln
