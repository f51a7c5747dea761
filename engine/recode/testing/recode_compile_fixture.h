// For recode compiler tests: a step's recode section compiled by RECOMP from work unit 46, the
// written program loaded back from unit 49 into a workspace, and REXEC run on it with chosen
// values of its variables; the listing is the job-control fixture's.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/testing/jobctl_fixture.h"
#include "engine/core/workspace_allocator.h"
#include "engine/files/little_endian.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/recode_compiler.h"
#include "engine/recode/recode_executor.h"
#include "engine/recode/recode_state.h"

namespace korva::testing {

inline constexpr std::string_view kRecodeFile = "/mem/ft46.tmp";
inline constexpr std::string_view kProgramFile = "/mem/ft49.tmp";

// A long statement as continued lines of at most 100 characters, each but the last ending "-".
inline std::vector<std::string> continued(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < text.size(); i += 100)
        lines.push_back(text.substr(i, 100) + (i + 100 < text.size() ? "-" : ""));
    return lines;
}

class RecodeCompileFixture : public JobctlFixture {
protected:
    // Compiles the lines as a step's recode section; the result of RECOMP.
    int32_t compile(const std::vector<std::string>& lines) {
        bool open = false;
        UISOPN(46, open);
        if (open) UCLOSE(46, 'K');
        put_crlf(std::string(kRecodeFile), lines);
        put_bytes(std::string(kProgramFile), "");
        UOPEN(46, 'R', 'S');
        int32_t first = 0, length = 0, reals = 1, result = -1;
        RECOMP(first, length, reals, result, 46);
        UCLOSE(46, 'K');
        return result;
    }
    bool listed(const std::string& line) const {
        const auto r = records();
        return std::find(r.begin(), r.end(), line) != r.end();
    }
    bool listed_message(int32_t number, std::initializer_list<FormatValue> items = {}) const {
        return listed(raw(number, items));
    }
    // The first record of message number written as a format onto the listing.
    static std::string raw(int32_t number, std::initializer_list<FormatValue> items = {}) {
        return format_message(number, items);
    }
    bool program_written() { return !contents(std::string(kProgramFile)).empty(); }

    // The loaded program and the values of its variable list.
    struct Loaded {
        Workspace w;
        std::vector<int16_t> list;    // V numbers, minus R numbers
        std::vector<float> md1, md2;  // per list position; 9 and 1.6e9 unless set
        int32_t result = 0, stmt = 0;
        // The value of variable v (n for V, -n for R); -1 when the program does not use it.
        float get(int16_t v) {
            for (size_t p = 0; p < list.size(); ++p)
                if (list[p] == v) return w.f32(RCLCOM.values + static_cast<int32_t>(p));
            return -1;
        }
    };
    void load(Loaded& l) {
        WSFREE(-5);
        RCLOAD(l.w);
        for (int32_t p = 1; p <= RCLCOM.NVAR; ++p) l.list.push_back(l.w.i16(RCLCOM.variables, p));
        l.md1.assign(l.list.size(), 9.0f);
        l.md2.assign(l.list.size(), 1.6e9f);
    }
    // One run of the program after the inputs (variable, value) are set.
    void run(Loaded& l, const std::vector<std::pair<int16_t, float>>& inputs) {
        for (const auto& [v, x] : inputs)
            for (size_t p = 0; p < l.list.size(); ++p)
                if (l.list[p] == v) l.w.set_f32(RCLCOM.values + static_cast<int32_t>(p), x);
        std::vector<uint8_t> md(l.list.size() * 4), md2(l.list.size() * 4);
        for (size_t p = 0; p < l.list.size(); ++p) {
            store_f32(&md[p * 4], l.md1[p]);
            store_f32(&md2[p * 4], l.md2[p]);
        }
        auto block = [&](int32_t w, int32_t n) {
            return std::span<uint8_t>(l.w.bytes(w, std::max(n, 1)), static_cast<size_t>(n));
        };
        RUNFLG.recode_active = 1;
        REXEC(RecodeBlocks{block(RCLCOM.atable, RCLCOM.NATAB * kAtabBytes),
                           block(RCLCOM.ltable, RCLCOM.NLTAB * kLtabBytes),
                           block(RCLCOM.reset, RCLCOM.NRSET * 4),
                           block(RCLCOM.constants, RCLCOM.NCONS * 4),
                           block(RCLCOM.values, RCLCOM.NVAR * 4), md, md2},
              l.result, l.stmt);
    }
};

}  // namespace korva::testing
