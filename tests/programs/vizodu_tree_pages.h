// VIZODU's tree listing as printed, compared line by line with the pages that
// tests/programs/vizodu/tree_pages.py draws from the reference tree (files NAME.tree: the
// printed lines after the heading, "1" where a new page starts).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest {

// The listing after the tree heading and its blank line up to the end of the step: printed
// lines, "1" for a page eject.
inline std::vector<std::string> printed_tree_pages(const Listing& l) {
    const std::string heading = text_line(msg::kVizTreeHeading);
    std::vector<std::string> out;
    bool in = false, heading_blank = false;
    for (const std::string& r : l.records) {
        if (r.starts_with("* Tag=")) continue;
        const std::string line = printed_line(r);
        if (!in) {
            in = r.starts_with("1") && line.find_first_not_of(' ') != std::string::npos &&
                 line.substr(line.find_first_not_of(' ')) == heading;
            heading_blank = in;
            continue;
        }
        if (heading_blank) {
            heading_blank = false;
            if (line.empty()) continue;
        }
        if (line == step_ended("VIZODU") || line == step_failed("VIZODU")) break;
        out.push_back(r == "1" ? "1" : line);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// Every line of the golden pages, in order, and nothing more.
inline void expect_tree_pages(const Listing& l, const std::string& golden) {
    const std::vector<std::string> want = source_lines(golden);
    ASSERT_FALSE(want.empty()) << golden;
    const std::vector<std::string> got = printed_tree_pages(l);
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(no line)";
        const std::string g = i < got.size() ? got[i] : "(no line)";
        if (w != g) {
            ADD_FAILURE() << golden << " line " << i + 1 << "\n want [" << w << "]\n got  [" << g << "]";
            return;
        }
    }
}

}  // namespace korva::jobtest
