// Catalogue checks: each rule reports with the file and line of the entry at fault.

#include "tools/msgdb/catalogue_check.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/message_database_layout.h"
#include "tools/msgdb/format_shape.h"

namespace korva::msgdb {

namespace {

// Columns of a listing line, carriage control included: the print line's length.
constexpr std::size_t kListingColumns = 135;

const char* item_word(ItemKind kind) {
    switch (kind) {
        case ItemKind::kInteger:
            return "integer";
        case ItemKind::kReal:
            return "real";
        case ItemKind::kText:
            return "text";
    }
    return "?";
}

// Keeps the order of the items, so a text and an integer give "text, integer". Both halves of the
// mismatch report are built with it.
std::string item_list(const std::vector<ItemKind>& items) {
    if (items.empty()) return "none";
    std::string list;
    for (ItemKind kind : items) list += (list.empty() ? "" : ", ") + std::string(item_word(kind));
    return list;
}

bool printable(const std::string& text) {
    // Blank to tilde is the printing range of ASCII. Tabs, control characters and bytes above 126
    // fail whether char is signed or not.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The format must take exactly the caller's items, kind for kind, in one pass.
std::string format_fault(const MessageEntry& entry) {
    FormatShape shape = analyse_format(entry.text);
    if (!shape.parsed) return "format does not parse: " + shape.fault;
    if (shape.data_items != entry.items)
        return "format takes " + item_list(shape.data_items) + "; its caller passes " +
               item_list(entry.items);
    if (entry.kind == MessageKind::kFormat && !shape.carriage_control)
        return "listing format without carriage control: " + shape.carriage_fault;
    return {};
}

// Returns the first fault found, or an empty text when there is none. The test for an empty text
// must stay ahead of the switch, which reads entry.text[0].
std::string entry_fault(const MessageEntry& entry) {
    if (entry.number < 1 || entry.number > kMaxMessageNumber)
        return "message number outside 1-" + std::to_string(kMaxMessageNumber);
    if (entry.text.empty()) return "empty message text";
    if (!printable(entry.text)) return "message text holds a character that is not printable";
    if (record_length(entry) > kMaxRecordLength)
        return "record of " + std::to_string(record_length(entry)) + " bytes; at most " +
               std::to_string(kMaxRecordLength);
    switch (entry.kind) {
        case MessageKind::kLine:
        case MessageKind::kRaw:
            if (!is_carriage_control(entry.text[0]))
                return "printed text must begin with carriage control (blank, 0, -, 1 or +)";
            // The carriage control character counts towards the limit: a 0 and 134 characters fit,
            // a 0 and 135 do not.
            if (entry.text.size() > kListingColumns)
                return "printed text longer than a listing line (" +
                       std::to_string(kListingColumns) + " columns)";
            return {};
        case MessageKind::kText:
            return {};
        case MessageKind::kFormat:
        case MessageKind::kFormatText:
            return format_fault(entry);
    }
    return {};
}

}  // namespace

// Measures the stored form, not the source text, so line and text messages count two bytes more
// for their delimiters.
int record_length(const MessageEntry& entry) {
    return kLeaderSize + kDirectoryEntrySize + static_cast<int>(stored_field(entry).size());
}

// Sorts the caller's vector in place, which brings equal numbers side by side, so that a look at
// the previous entry finds each duplicate. The sort is stable: among equal numbers the entry read
// later is the one reported, with the place of the one before it. The three tests in the loop are
// independent, so one entry can give several faults.
std::vector<Diagnostic> check_catalogue(std::vector<MessageEntry>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const MessageEntry& a, const MessageEntry& b) { return a.number < b.number; });
    std::vector<Diagnostic> faults;
    // Points into entries, which must not be reordered or resized once the sort is done.
    std::map<std::string, const MessageEntry*> names;
    const MessageEntry* previous = nullptr;
    for (const MessageEntry& entry : entries) {
        std::string fault = entry_fault(entry);
        if (!fault.empty()) faults.push_back({entry.file, entry.line, fault});
        if (previous && previous->number == entry.number)
            faults.push_back({entry.file, entry.line,
                              "message " + std::to_string(entry.number) + " already defined at " +
                                  previous->file + ":" + std::to_string(previous->line)});
        // emplace leaves the first holder of a name in place, so a third use is still reported
        // against the first in number order.
        auto [it, fresh] = names.emplace(entry.name, &entry);
        if (!fresh)
            faults.push_back({entry.file, entry.line,
                              "name " + entry.name + " already used at " + it->second->file + ":" +
                                  std::to_string(it->second->line)});
        previous = &entry;
    }
    return faults;
}

}  // namespace korva::msgdb
