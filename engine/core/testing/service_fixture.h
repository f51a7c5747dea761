// Test fixture for the services that print catalogue messages and may stop: a memory platform
// with the results listing on unit 6, the built message database opened from it, and helpers
// that state an expected message by its number and items rather than by its wording.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/built_message_database.h"
#include "engine/core/message_catalogue.h"
#include "engine/core/message_lines.h"
#include "engine/core/testing/listing_capture.h"
#include "engine/files/file_manager.h"
#include "engine/files/format_text.h"

namespace korva::testing {

using namespace std::literals;

class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture() {
        for (const char* ext : {".MST", ".XRF"}) {
            std::ifstream in(std::string(msgdb::kBuiltDatabase) + ext, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            listing_.platform.files.put(std::string("/mem/KORVA") + ext, bytes.str());
        }
        open_services();
    }

    // Writes a file of CR LF lines into the memory file system.
    void put_crlf(const std::string& path, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\r\n";
        listing_.platform.files.put(path, bytes);
    }
    void put_bytes(const std::string& path, const std::string& bytes) {
        listing_.platform.files.put(path, bytes);
    }
    std::string contents(const std::string& path) const {
        return listing_.platform.files.contents(path);
    }

    // Runs a call that must end in the fatal stop.
    void expect_stop(const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "the call returned instead of stopping";
        } catch (const ProcessStopped& stop) {
            EXPECT_NE(stop.exit_code, 0);
        }
        // The stop closed every unit and handle: the listing goes on and the database is
        // opened again for the next check.
        reopen_listing(false);
        open_services();
    }

    // A line as PRTLIN writes it: "0" and "-" become a blank, trailing blanks go, at most 135.
    static std::string as_printed(std::string line) {
        if (!line.empty() && (line[0] == '0' || line[0] == '-')) line[0] = ' ';
        if (line.size() > 135) line.resize(135);
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    // Message number formatted with items, as PRTLIN prints it from PRTBUF.
    static std::string formatted(int32_t number, std::initializer_list<FormatValue> items = {}) {
        return as_printed(format_message(number, items));
    }
    // The listing's records that carry text (blank spacing records and markup lines dropped).
    std::vector<std::string> printed_messages() const {
        std::vector<std::string> out;
        for (const std::string& r : listing_.records()) {
            if (r.find_first_not_of(' ') != std::string::npos && !r.starts_with("* Tag=")) {
                out.push_back(r);
            }
        }
        return out;
    }
    std::vector<std::string> records() const { return listing_.records(); }
    std::vector<std::string> console() const { return listing_.console(); }
    void clear_listing() { reopen_listing(true); }

private:
    void open_services() {
        FLMINIT();
        MSGOPN("/mem/KORVA"sv);
    }
    void reopen_listing(bool empty) {
        if (PLATFORM.units.connected(kResultsUnit)) PLATFORM.units.close(kResultsUnit, false);
        PLATFORM.units.open(
            kResultsUnit, kListingFile,
            UnitSpec{UnitAction::Write, empty ? UnitStatus::Replace : UnitStatus::Unknown,
                     UnitAccess::Sequential, UnitForm::Formatted, !empty});
    }

    ListingCapture listing_;
};

}  // namespace korva::testing
