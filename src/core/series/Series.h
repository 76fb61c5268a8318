#pragma once
// Series: the named groups a document's points belong to, each with the marker its next points get.
#include <QString>

#include <cstdint>
#include <vector>

namespace qln {

// A colour as the program stores it: red in the lowest byte, then green, then blue.
using ColorValue = int32_t;

// A series' identity for the life of its document: points name their series by it, so deleting a
// series (and undoing that) never renumbers anyone's points.
using SeriesId = uint32_t;
// No series: never the id of one.
constexpr SeriesId kNoSeries = ~SeriesId(0);

struct Series
{
    SeriesId id = 0;
    QString name;
    int style = 1; // the marker style its next points are drawn with
    ColorValue color = 255;
};

// The colours new series take in turn: clearly distinct from each other on white and on a scan, red
// first (the default marker colour).
const std::vector<ColorValue> &seriesPalette();

// The name a new series is offered: "Series N", N one more than there are series, counted on past
// names already taken.
QString proposedSeriesName(const std::vector<Series> &series);

// A usable name: not empty once trimmed, taken by no other series (except). The trimmed name, or the
// empty text when it cannot be used.
QString acceptableSeriesName(const std::vector<Series> &series, const QString &name, SeriesId except = kNoSeries);

// A name as a CSV field (RFC 4180): quoted, with quotes doubled, when it holds the separator, a quote
// or a line end; as it is otherwise.
QString quotedField(const QString &field, QChar separator);

} // namespace qln
