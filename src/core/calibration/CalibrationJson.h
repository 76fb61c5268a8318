#pragma once
// A calibration as JSON, whole: its kind, every reference point with its value and placement
// uncertainty, the log flags, the time axes and the polar options, so that a project or a recovery file
// gives back the very calibration that was applied, residuals and uncertainties included.
#include "calibration/Calibration.h"

#include <QJsonObject>

#include <optional>

namespace qln {

// Far beyond any picture, yet small enough that no product of two overflows.
constexpr double kMaxCalibrationPixel = 1e9;
// A reference's placement uncertainty, in pixels.
constexpr double kMaxReferenceSigma = 1e6;

QJsonObject calibrationJson(const Calibration &calibration);

// The calibration again, or nothing for anything calibrationJson cannot have written: every key is
// checked for its kind and range, and the map must still be one the dialog would apply.
std::optional<Calibration> calibrationFromJson(const QJsonObject &json);

} // namespace qln
