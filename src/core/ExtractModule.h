#pragma once
// The extraction engine, loaded the first time it is asked for (it brings OpenCV, which start-up never
// needs). Safe to call from any thread.
#include "extract/ExtractEngine.h"

#include <QString>

namespace qln {

// The engine, or nullptr with the reason in *error when the module cannot be loaded.
const extract::Engine *extractEngine(QString *error = nullptr);
// Whether the module has been loaded in this process (for tests of start-up).
bool extractEngineLoaded();

} // namespace qln
