/*
 * Checks parsing of file filter strings, filling of placeholders in table strings, and routing of
 * commands along a chain of targets. The routing test uses stub targets that share one call log,
 * so both the order of asking and the point where it stops can be compared.
 */
#include <gtest/gtest.h>

#include "platform/ui/core/command_state.h"
#include "platform/ui/core/file_filter.h"
#include "platform/ui/core/string_table.h"

namespace {

using namespace korva::ui;

TEST(FileFilter, PairsTextsAndPatterns) {
    EXPECT_EQ(parse_file_filter("Dictionaries (*.dic)|*.dic|Data|*.dat;*.txt|All files|*.*||"),
              (std::vector<FileFilter>{{"Dictionaries (*.dic)", {"*.dic"}},
                                       {"Data", {"*.dat", "*.txt"}},
                                       {"All files", {"*.*"}}}));
    EXPECT_TRUE(parse_file_filter("").empty());
    EXPECT_TRUE(parse_file_filter("||").empty());
    // A text with no pattern after it makes no filter.
    EXPECT_EQ(parse_file_filter("Only text|"), std::vector<FileFilter>{});
    // The empty text after the first pair ends the list, so the B pair is not read.
    EXPECT_EQ(parse_file_filter("A|*.a||B|*.b||"), (std::vector<FileFilter>{{"A", {"*.a"}}}));
}

TEST(StringTable, FillsPlaceholders) {
    StringTable table({{10030, "No variables in %1."}, {61706, "Insufficient memory to perform operation."}});
    EXPECT_EQ(table.format(10030, "survey.dic"), "No variables in survey.dic.");
    EXPECT_EQ(table.load(61706), "Insufficient memory to perform operation.");
    EXPECT_EQ(table.load(1), "");
    EXPECT_EQ(format_string2("%2 before %1, 100%% %3", "a", "b"), "b before a, 100% %3");
}

struct Target : CommandTarget {
    int handles;
    bool enable;
    std::vector<int>* calls;
    Target(int h, bool e, std::vector<int>* c) : handles(h), enable(e), calls(c) {}
    bool on_command(int id) override {
        // Logged before the number is compared, so a target that declines the command shows in the
        // log too.
        calls->push_back(handles);
        return id == handles;
    }
    bool on_update_command(int id, CommandState& state) override {
        if (id != handles) return false;
        state.enabled = enable;
        state.checked = true;
        return true;
    }
};

TEST(CommandRouting, FirstTargetThatKnowsTheCommandWins) {
    std::vector<int> calls;
    Target view(1, true, &calls), document(2, false, &calls), frame(3, true, &calls);
    // The null entry checks that routing passes over an empty place in the chain.
    const std::vector<CommandTarget*> chain{&view, nullptr, &document, &frame};
    EXPECT_TRUE(route_command(chain, 2));
    // The view was asked and declined, the document took the command, and the frame was not
    // reached.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(route_command(chain, 9));
    const CommandState on_document = route_update(chain, 2);
    EXPECT_FALSE(on_document.enabled);
    // The checked mark proves that the document answered; an unknown command is disabled as well
    // but stays unchecked.
    EXPECT_TRUE(on_document.checked);
    const CommandState unknown = route_update(chain, 9);
    EXPECT_FALSE(unknown.enabled);
    EXPECT_FALSE(unknown.checked);
}

}  // namespace
