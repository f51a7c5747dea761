// SIGTERM and SIGINT: the handler only notes the signal; the process stops at the next file
// operation of the main thread (a unit's record, a handle's read or write), where the engine's
// report runs in the ordinary way, the running step's staged files are removed and the process
// ends through the process stop with the exit status 128 + the signal's number.
#pragma once

#include <functional>
#include <string_view>

namespace korva {

// Installs the handlers; report runs once, before the staged files are removed (the engine's
// message and the removal of its parameter file). The calling thread is the main thread.
void install_stop_signals(std::function<void(int signal)> report);

// Stops the process when a signal has come and this is the main thread; otherwise returns at
// once. Called before file operations.
void honour_stop_signal();

// "SIGTERM", "SIGINT", or "signal n".
std::string_view signal_name(int signal);

}  // namespace korva
