#pragma once
#include <QString>
#include <functional>

namespace qln {

// Decoders report their progress through this, on the calling thread, while they work.
enum class ProgressStage { Starting, Running, Ending };
using ProgressFn = std::function<void(ProgressStage stage, int percent, const QString &message)>;

} // namespace qln
