#pragma once
#include "Points.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace qln {

// The four kinds of coordinate file, in the order the save dialog lists them.
enum class CoordinateFormat { SpaceDelimited, CommaDelimited, TabDelimited, Dxf };

// Writes every row's X and Y text (as the list shows them, never scaled units) with Z = 0.
// Text formats give one "X<sep>Y<sep>0" line per point; DXF gives an R12 ASCII drawing with one POINT
// entity per point on layer 0 (with several series, on a layer named after its series). Returns false when the device
// refused a write.
bool writeCoordinates(QIODevice &device, const PointListModel &points, CoordinateFormat format);

// The whole file in memory, for small lists and tests.
QByteArray coordinateFileBytes(const PointListModel &points, CoordinateFormat format);

// Writes to a temporary file in the target's folder and renames it over path only once complete, so a
// failure leaves an existing file whole. Returns an empty string on success, otherwise the reason.
QString saveCoordinateFile(const PointListModel &points, const QString &path, CoordinateFormat format);

} // namespace qln
