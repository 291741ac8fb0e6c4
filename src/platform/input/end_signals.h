#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to end the run in order: the handler only notes
// the signal, and every host turn looks at the note (Host::EndRequested). A second such
// signal before the program has ended kills it the way the signal would have, so a
// program that has stopped taking turns can still be ended.

namespace input {

// Installs the handlers (a program calls this once, before it opens its host).
void CatchEndSignals();

// True once one of the signals arrived after CatchEndSignals.
bool EndSignalArrived();

}  // namespace input
