// A ReaderUi for tests without the window layer: queued file and box answers, a selection
// function, and a log of every box.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/shared/reader_ui.h"

namespace korva::gui::testing {

// Stands in for the user: a test fills files, answers and select beforehand, runs the reader, then
// looks at boxes, boxFlags, choices and offered. Queued answers are used up from the front, one
// for each call.
class RecordingReaderUi : public ReaderUi {
public:
    RecordingReaderUi() {
        // Pairs of description and pattern separated by '|', closed by "||".
        strings_.set(string_ids::kDataFilter, "KORVA Data File (*.dat)|*.dat|All Files (*.*)|*.*||");
        strings_.set(string_ids::kCannotOpen, "Cannot open the data file %1");
        strings_.set(string_ids::kNoActiveCases, "The number of active cases is zero !");
        strings_.set(string_ids::kDataInputError, "Error during the data input");
        strings_.set(string_ids::kBadExtension, "Extension  %1 cannot be used. Only files with extensions .DAT are accepted !");
        strings_.set(string_ids::kSystemId, "System defined ID");
        strings_.set(string_ids::kDataId, "Data defined ID");
        strings_.set(string_ids::kNoNumeric, "No numerical variables for analysis");
        strings_.set(string_ids::kMemoryError, "Insufficient memory to perform operation.");
        AddReaderStrings(strings_);
    }
    const korva::ui::StringTable& Strings() const override { return strings_; }
    // The text and its flags are logged at the same index of boxes and boxFlags, also when no
    // answer is queued.
    int ShowBox(const std::string& text, int flags) override {
        boxes.push_back(text);
        boxFlags.push_back(flags);
        if (answers.empty()) return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Lets a test put its own text in place of one set by the constructor.
    void SetString(int id, std::string text) { strings_.set(id, std::move(text)); }
    // The request is logged even when no file is given back. An empty queue means a cancelled
    // dialog.
    std::optional<std::string> ChooseFile(const FileChoice& choice) override {
        choices.push_back(choice);
        if (files.empty()) return std::nullopt;
        std::string f = files.front();
        files.pop_front();
        // An empty name queued between others cancels just that one call.
        if (f.empty()) return std::nullopt;
        return f;
    }
    // Without a select function the dialog counts as cancelled.
    bool SelectVariables(VariableSelection& selection) override {
        // Copied before select changes the selection, so offered shows what the reader proposed.
        offered = selection;
        if (!select) return false;
        return select(selection);
    }

    std::deque<std::string> files;
    // Gets the selection to change in place; its result is that of SelectVariables.
    std::function<bool(VariableSelection&)> select;
    std::vector<std::string> boxes;
    std::vector<int> boxFlags;
    std::deque<int> answers;  // box results in turn; 1 when none is queued
    std::vector<FileChoice> choices;
    // Holds the latest call only, unlike the logs above.
    VariableSelection offered;

private:
    korva::ui::StringTable strings_;
};

// Selects every offered variable, with the given treatment and identifier entry.
inline std::function<bool(VariableSelection&)> SelectAll(int treatment, int idIndex = 0) {
    // Captured by value, since the function is called after SelectAll has returned.
    return [treatment, idIndex](VariableSelection& s) {
        s.treatment = treatment;
        s.idIndex = idIndex;
        // One entry for each name, so the sizes agree whatever the reader offers.
        s.selection.assign(s.variableNames.size(), 1);
        return true;
    };
}

}  // namespace korva::gui::testing
