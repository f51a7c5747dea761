// The catalogue source: numbered message entries read from the text files under
// engine/core/messages (syntax in their README). Checking the entries is catalogue_check's job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korva::msgdb {

// How a message is fetched and where its text ends up.
enum class MessageKind {
    kLine,        // fetched as a line, printed: carriage control first
    kText,        // fetched as a line, used as a name, title or part of a line
    kFormat,      // fetched as a format, written to the listing
    kFormatText,  // fetched as a format, written into part of a line or to the host
    kRaw,         // fetched as a format, written as it stands
};

// One data item that the caller passes with a format message.
enum class ItemKind { kInteger, kReal, kText };

struct MessageEntry {
    std::int32_t number = 0;
    MessageKind kind = MessageKind::kLine;
    std::string name;             // CamelCase, becomes k<name> in the numbers header
    std::vector<ItemKind> items;  // formats only, in the order the caller passes them
    std::string text;             // the text after the bar, as written
    std::string file;             // where the entry was read, for diagnostics
    int line = 0;
};

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
};

// "file:line: message", the shape compilers use, so editors can jump to it.
std::string describe(const Diagnostic& diagnostic);

// Reads the entries of one source file; syntax faults go to diagnostics and skip the line.
void parse_catalogue_source(std::string_view content, const std::string& file,
                            std::vector<MessageEntry>& entries,
                            std::vector<Diagnostic>& diagnostics);

// The field stored in the master record: lines and texts get one delimiter at each end, which
// the reader strips; formats and raw texts are stored as written.
std::string stored_field(const MessageEntry& entry);

}  // namespace korva::msgdb
