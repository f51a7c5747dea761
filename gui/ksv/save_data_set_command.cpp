// File > Save Data Set: the document's series as a dictionary and a fixed-format data file that
// File Open reads back as a data set. Each series is one numeric field of 16 columns holding its
// value with the nine digits that give the single-precision value back; a missing value, and a
// case past the series' end, is a blank field. The dictionary library makes the dictionary's
// cards, as it does for every file it stores.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_globals.h"
#include "gui/ksv/ksv_strings.h"
#include "libs/korvac/dictionary.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/file_replace.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/progress_bar.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ksv {
namespace {

constexpr int kFieldWidth = 16;
// One record of at most 4096 columns a case, the most a data record holds.
constexpr int kMostSavedSeries = 4096 / kFieldWidth;
constexpr int kCasesBetweenReports = 4096;

std::string WithExtension(const std::string& path, const char* extension) {
    return std::filesystem::path(path).replace_extension(extension).string();
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return !b.empty() && std::filesystem::equivalent(a, b, error);
}

// The cards of the dictionary of path: one record a case, variable i + 1 the field of series i
// under the first characters of its name that a card holds. Nothing when a name holds a character
// no card can (a tab, a line end), which would move the columns after it.
std::optional<std::string> DictionaryText(const gui::CSeriesArray& series, const std::string& path) {
    const int count = series.GetSize();
    korvac::CDictionary dictionary;
    korvac::CDRecord& descriptor = dictionary.GetDRecord();
    descriptor.first = 1;
    descriptor.last = count;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<korvac::CTRecord>();
        record->number = i + 1;
        record->name = korvac::Cut(series.GetAt(i)->name, korvac::kNameLength);
        record->loc = 1 + i * kFieldWidth;
        record->width = kFieldWidth;
        dictionary.Append(record.release());
    }
    return dictionary.StoreText(path);
}

// The data records, or nothing when the progress was cancelled.
std::optional<std::string> DataText(const gui::CSeriesArray& series, ui::ProgressBar& progress) {
    const int count = series.GetSize();
    int cases = 0;
    for (int i = 0; i < count; ++i) cases = std::max(cases, series.GetAt(i)->length);
    std::string text;
    char field[kFieldWidth + 8];
    for (int t = 0; t < cases; ++t) {
        if (t % kCasesBetweenReports == 0 && !progress.advance(t, cases)) return std::nullopt;
        for (int i = 0; i < count; ++i) {
            const gui::CSeries& s = *series.GetAt(i);
            const bool inside = t < s.length && t < static_cast<int>(s.values.size());
            const float v = inside ? s.values[static_cast<size_t>(t)] : static_cast<float>(gui::kNoValue);
            if (gui::IsValidValue(v)) {
                std::snprintf(field, sizeof field, "%*.9g", kFieldWidth, static_cast<double>(v));
                text += field;
            } else {
                text.append(static_cast<size_t>(kFieldWidth), ' ');
            }
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace

void CKsvDoc::OnSaveDataSet() {
    const int count = m_pSeries ? m_pSeries->GetSize() : 0;
    if (count == 0) return;
    ui::UiSession& session = Session();
    const std::string title = session.strings.load(ids::kAppTitle);
    if (count > kMostSavedSeries) {
        ui::message_box(session, session.strings.format(ids::kTooManySeriesToSave, std::to_string(kMostSavedSeries), std::to_string(count)),
                        title, ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    const auto chosen = ui::file_save(session, {"Save Data Set", "KORVA Data Files (*.dat)|*.dat||", "", "", "dat"});
    if (!chosen) return;
    const std::string dataPath = WithExtension(*chosen, ".dat"), dictPath = WithExtension(*chosen, ".dic");
    // The open data set is read where it lies: neither of its files may be written over.
    const std::string open = Globals().dataPath;
    for (const std::string& path : {dataPath, dictPath})
        if (SameFile(path, open) || SameFile(path, open.empty() ? open : WithExtension(open, ".dic"))) {
            ui::message_box(session, session.strings.format(ids::kSaveOverOpenFile, path), title, ui::kMbOk | ui::kMbIconExclamation);
            return;
        }
    const std::optional<std::string> dictionary = DictionaryText(*m_pSeries, dictPath);
    if (!dictionary) {
        ui::message_box(session, session.strings.format(ids::kSeriesNameOffCard, dictPath), title, ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    ui::WaitCursor wait;
    ui::ProgressBar progress(session, "Save Data Set", "Saving the data set...");
    const std::optional<std::string> data = DataText(*m_pSeries, progress);
    if (!data) return;
    // The pair is written whole or not at all: a new dictionary never stands beside old data.
    if (!ui::replace_files({{dataPath, {*data}}, {dictPath, {*dictionary}}}))
        ui::message_box(session, session.strings.load(ids::kFailedToSave), title, ui::kMbOk | ui::kMbIconExclamation);
}

}  // namespace korva::ksv
