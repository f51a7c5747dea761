// The fatal stop. It closes nothing itself: the process stop completes and closes every file
// connected to a unit or held by the file manager. Work units are left for inspection.
#include "engine/files/fatal_stop.h"

#include <array>
#include <string>

#include "engine/files/formatted_io.h"
#include "engine/files/service_seam.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/process_stop.h"
#include "platform/stop_signals.h"

namespace korva {

namespace {

// Units tried, in order, for deleting the parameter file.
constexpr int kFirstDeleteUnit = 21;
constexpr int kLastDeleteUnit = 50;
// Length of the shared print line a fatal report is formatted into.
constexpr std::size_t kReportLine = 135;

void delete_parameter_file() {
    std::string name = SERVICES.parameter_file();
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return;
    for (int unit = kFirstDeleteUnit; unit <= kLastDeleteUnit; ++unit) {
        if (PLATFORM.units.connected(unit)) continue;
        UnitSpec spec;
        spec.action = UnitAction::Read;
        spec.status = UnitStatus::Old;
        // A parameter file already gone does not keep the engine from stopping.
        if (PLATFORM.units.connect(unit, name, spec) == 0) PLATFORM.units.close(unit, true);
        return;
    }
}

bool listing_open() { return SERVICES.listing_open(); }

}  // namespace

void ABEND() {
    // Before the listing is open there is no listing to point to: the console has the message.
    std::string text = SERVICES.message_text(listing_open() ? kMsgFatalStop : kMsgFatalStopEarly);
    write_console_items({std::string_view(text)});
    SERVICES.host_message(text);
    delete_parameter_file();
    PLATFORM.staged.settle([](const std::string& path) { return !SERVICES.step_output(path); });
    process_stop(kExitFatal);
}

void stop_on_signals() {
    install_stop_signals([](int signal) {
        constexpr int kMsgStoppedBySignal = 6540;
        std::array<char, kReportLine> line;
        write_text(line, SERVICES.message_format(kMsgStoppedBySignal),
                   {std::string_view(signal_name(signal))});
        std::string_view text(line.data(), line.size());
        print_and_console(text.substr(0, text.find_last_not_of(' ') + 1));
        delete_parameter_file();
    });
}

void refuse_step() {
    SERVICES.refuse_step();
    ABEND();
}

void print_and_console(std::string_view line) {
    SERVICES.print_line(line);
    if (listing_open()) console_line(line);
}

void print_report(int n, std::initializer_list<FormatValue> items) {
    std::array<char, kReportLine> line;
    write_text(line, SERVICES.message_format(n), items);
    std::string_view text(line.data(), line.size());
    print_and_console(text.substr(0, text.find_last_not_of(' ') + 1));
}

void fatal_report(int n, std::initializer_list<FormatValue> items) {
    print_report(n, items);
    ABEND();
}

}  // namespace korva
