// The stop signals: an atomic flag written by the handler, read before file operations.
#include "platform/stop_signals.h"

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/process_stop.h"

namespace korva {

namespace {

// Written by the handler: lock-free, so the write is async-signal-safe.
std::atomic<int> pending_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::thread::id main_thread;
std::function<void(int)> stop_report;
bool stopping = false;  // the report itself writes to files

extern "C" void note_signal(int signal) { pending_signal.store(signal, std::memory_order_relaxed); }

// The exit status a shell gives a process a signal ended.
constexpr int kSignalStatusBase = 128;

}  // namespace

void install_stop_signals(std::function<void(int signal)> report) {
    main_thread = std::this_thread::get_id();
    stop_report = std::move(report);
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the stop comes at the next operation instead.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

void honour_stop_signal() {
    const int signal = pending_signal.load(std::memory_order_relaxed);
    if (signal == 0 || stopping || std::this_thread::get_id() != main_thread) return;
    stopping = true;
    if (stop_report) stop_report(signal);
    PLATFORM.staged.discard();
    process_stop(kSignalStatusBase + signal);
}

std::string_view signal_name(int signal) {
    static std::string other;
    if (signal == SIGTERM) return "SIGTERM";
    if (signal == SIGINT) return "SIGINT";
    other = "signal " + std::to_string(signal);
    return other;
}

}  // namespace korva
