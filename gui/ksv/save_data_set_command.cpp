// File > Save Data Set: the document's series as a dictionary and a fixed-format data file that
// File Open reads back as a data set. Each series is one numeric field of 16 columns holding its
// value with the nine digits that give the single-precision value back; a missing value, and a
// case past the series' end, is a blank field.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_globals.h"
#include "gui/ksv/ksv_strings.h"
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
constexpr int kDictionaryNameWidth = 24;
constexpr int kCasesBetweenReports = 4096;

std::string WithExtension(const std::string& path, const char* extension) {
    return std::filesystem::path(path).replace_extension(extension).string();
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return !b.empty() && std::filesystem::equivalent(a, b, error);
}

std::string DictionaryText(const gui::CSeriesArray& series) {
    const int count = series.GetSize();
    char line[96];
    std::snprintf(line, sizeof line, "%4d%4d%4d%4d%4d\r\n", 3, 1, count, 1, 1);
    std::string text = line;
    for (int i = 0; i < count; ++i) {
        std::string name = series.GetAt(i)->name.substr(0, kDictionaryNameWidth);
        std::snprintf(line, sizeof line, "T%4d %-24s %4d%4d\r\n", i + 1, name.c_str(), 1 + i * kFieldWidth, kFieldWidth);
        text += line;
    }
    return text;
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
    ui::WaitCursor wait;
    ui::ProgressBar progress(session, "Save Data Set", "Saving the data set...");
    const std::optional<std::string> data = DataText(*m_pSeries, progress);
    if (!data) return;
    const std::string dictionary = DictionaryText(*m_pSeries);
    // The pair is written whole or not at all: a new dictionary never stands beside old data.
    if (!ui::replace_files({{dataPath, {*data}}, {dictPath, {dictionary}}}))
        ui::message_box(session, session.strings.load(ids::kFailedToSave), title, ui::kMbOk | ui::kMbIconExclamation);
}

}  // namespace korva::ksv
