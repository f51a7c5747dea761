// For tests of the file layers: a platform scope plus stand-in services that make every
// catalogue message show its number ("<45>"), record the listing lines, and give units the
// file names a test assigns.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/files/logical_units.h"
#include "engine/files/service_seam.h"
#include "platform/platform_scope.h"
#include "platform/process_stop.h"

namespace korva {

class TestServices {
public:
    TestServices() {
        FLMINIT();
        UINIT();
        SERVICES.message_text = [](int n) { return "<" + std::to_string(n) + ">"; };
        SERVICES.message_format = [this](int n) {
            auto found = formats.find(n);
            return found != formats.end() ? found->second : "('<" + std::to_string(n) + ">')";
        };
        SERVICES.print_line = [this](std::string_view line) { listing.emplace_back(line); };
        SERVICES.listing_open = [] { return true; };  // listing records what print_line prints
        SERVICES.print_long = [this](std::string_view a, std::string_view b, int unit) {
            longs.push_back(std::to_string(unit) + ":" + std::string(a) + std::string(b));
        };
        SERVICES.host_message = [this](std::string_view text) { host.emplace_back(text); };
        SERVICES.unit_path = [this](int unit, int) {
            ++allocations[unit];
            auto found = unit_files.find(unit);
            return found != unit_files.end() ? found->second : std::string();
        };
        SERVICES.free_unit = [this](int unit) { --allocations[unit]; };
        SERVICES.parameter_file = [this] { return parameter_file; };
    }
    ~TestServices() {
        for (int s = 1; s <= kFileSlots; ++s)
            if (FLMTAB.slot[static_cast<std::size_t>(s)].alloc)
                CloseHandle(FLMTAB.slot[static_cast<std::size_t>(s)].handle);
        FLMINIT();
        UINIT();
        reset_services();
    }

    // Listing lines printed so far, joined by newlines.
    std::string listing_text() const {
        std::string all;
        for (const std::string& line : listing) all += line + "\n";
        return all;
    }

    PlatformScope platform;
    std::map<int, std::string> formats;     // catalogue formats by number
    std::map<int, std::string> unit_files;  // the unit table's file names
    std::map<int, int> allocations;         // unit table allocations less releases
    std::vector<std::string> listing;       // lines given to the print service
    std::vector<std::string> longs;         // "unit:text" of long prints
    std::vector<std::string> host;          // texts passed to the host hook
    std::string parameter_file;
};

// Runs body, which must end in a stop; the exit code of that stop.
template <typename Body>
int stop_code_of(Body body) {
    try {
        body();
    } catch (const ProcessStopped& stop) {
        return stop.exit_code;
    }
    ADD_FAILURE() << "the engine did not stop";
    return -1;
}

}  // namespace korva
