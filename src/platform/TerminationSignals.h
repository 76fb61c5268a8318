#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) reach the program as a call on the
// GUI thread instead of ending it on the spot, so the work can be put somewhere safe first.
#include <functional>

namespace qln {

// Installs the handlers; onSignal runs on the GUI thread's event loop with the signal's number. The
// handler itself only writes the number into a pipe: nothing else is safe inside a signal handler.
// Call once, after the application object exists.
void onTerminationSignal(std::function<void(int)> onSignal);

} // namespace qln
