// Test fixture of the statement parsers and the job control: the service fixture's memory
// platform, listing and message database, fresh parser and job records, unit 1 bound to a
// memory file that set_input fills, and the listing read back as printed lines and error blocks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/job_state.h"
#include "engine/core/keyword_reader.h"
#include "engine/core/run_flags.h"
#include "engine/core/run_mode.h"
#include "engine/core/statement_reader.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/core/token_scanner.h"
#include "engine/core/unit_table.h"
#include "engine/files/logical_units.h"

// A call that must end in the fatal stop.
#define EXPECT_DEATH_OR_STOP(call) expect_stop([&] { call; })

namespace korva {

inline constexpr std::string_view kStatementFile = "/mem/ft01.tmp";
inline constexpr std::string_view kDefinitionsFile = "/mem/KORVA.DEF";

class JobctlFixture : public testing::ServiceFixture {
protected:
    JobctlFixture() { reset_records(); }

    // Fresh records for the next case of a table; unit 1 is closed first so that its file
    // manager slot is given back.
    void SetUp() override {
        bool open = false;
        UISOPN(1, open);
        if (open) UCLOSE(1, 'K');
        clear_listing();
        reset_records();
    }

    // Unit 1 (re)opened for reading on a memory file of these CR LF lines.
    void set_input(const std::vector<std::string>& lines) {
        bool open = false;
        UISOPN(1, open);
        if (open) UCLOSE(1, 'K');
        put_crlf(std::string(kStatementFile), lines);
        UOPEN(1, 'R', 'S');
    }

    // Unit 1 (re)opened for reading on a memory file of exactly these bytes.
    void set_input_bytes(const std::string& bytes) {
        set_input({});
        UCLOSE(1, 'K');
        put_bytes(std::string(kStatementFile), bytes);
        UOPEN(1, 'R', 'S');
    }

    // The listing's records that are not markup lines, in order.
    std::vector<std::string> printed_lines() const {
        std::vector<std::string> out;
        for (const std::string& r : records()) {
            if (!r.starts_with("* Tag=")) out.push_back(r);
        }
        return out;
    }

    // The non-blank records of each error block, in order.
    std::vector<std::vector<std::string>> blocks() const {
        std::vector<std::vector<std::string>> out;
        bool inside = false;
        for (const std::string& r : records()) {
            if (r.starts_with("* Tag=") && r.find("Type=E_begin") != std::string::npos) {
                out.emplace_back();
                inside = true;
            } else if (r.starts_with("* Tag=") && r.find("Type=E_end") != std::string::npos) {
                inside = false;
            } else if (inside && r.find_first_not_of(' ') != std::string::npos) {
                out.back().push_back(r);
            }
        }
        return out;
    }
    // The message line (first record) of every error block.
    std::vector<std::string> error_lines() const {
        std::vector<std::string> out;
        for (const auto& b : blocks()) out.push_back(b.empty() ? std::string() : b[0]);
        return out;
    }
    std::vector<std::string> error_block(size_t i) const {
        const auto b = blocks();
        return i < b.size() ? b[i] : std::vector<std::string>{};
    }

    bool listing_has_message(int32_t number) const {
        const std::string want = as_printed(message_text(number));
        for (const std::string& r : records()) {
            if (r == want) return true;
        }
        return false;
    }

    // Expected listing lines of the parameter-error reports.
    static std::string parameter_message_line(int32_t number) {
        return as_printed(message_text(number));
    }
    static std::string format_message_line(int32_t number,
                                           std::initializer_list<FormatValue> items) {
        std::string line = formatted(number, items);
        return line.substr(0, line.find('\0'));
    }
    static std::string syntax_message_line(int32_t code) {
        std::string name = message_text(170 + code).substr(0, 40);
        name.erase(name.find_last_not_of(' ') + 1);
        return as_printed("0***E* SYN201 --- " + name + message_text(194));
    }

private:
    void reset_records() {
        STMCOM = StmcomRecord{};
        TOKCOM = TokcomRecord{};
        PARCOM = ParcomRecord{};
        KEYCOM = KeycomRecord{};
        SETCOM = SetcomRecord{};
        RUNFLG = RunflgRecord{};
        RUNMOD = RunmodRecord{};
        UINIT();
        PAGINI();
        TAGINI();
        // The work units of a job, each on its own memory file.
        std::vector<std::string> definitions;
        for (const char* unit : {"01", "09", "46", "47", "48", "49", "50"}) {
            definitions.push_back(
                definition_line(std::string("FT") + unit, std::string("/mem/ft") + unit + ".tmp"));
        }
        definitions.push_back(definition_line("DOC", "/mem/run.log"));
        put_crlf(std::string(kDefinitionsFile), definitions);
        FILINI(kDefinitionsFile, 0);
    }

    // A file-definitions line: name, file name and record length in their columns.
    static std::string definition_line(std::string name, std::string file) {
        name.resize(9, ' ');
        file.resize(45, ' ');
        return name + file + "    0";
    }
};

}  // namespace korva
