// MANOVA's way of writing the listing: messages and its own formats written straight to the
// results unit, the sections and heading blocks, and MNVMSG, the message of an error code.
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/anova/manova/manova_state.h"

namespace korva::manova {

namespace {

// Codes 101 to 111 map to messages 5222 to 5232 and codes 113 to 131 to 5233 to 5251. The offset
// drops by one because 112 is left out, which keeps the message numbers consecutive. Code 112 and
// any other unlisted code get the general message.
int32_t code_message(int32_t code) {
    if (code == kParametersOnly) return msg::kMnvParametersOnly;
    if (code >= 101 && code <= 111) return 5121 + code;
    if (code >= 113 && code <= 131) return 5120 + code;
    return msg::kMnvOtherError;
}

}  // namespace

void show(int32_t number, std::initializer_list<FormatValue> items) {
    write_message(kResultsUnit, number, items);
}

void put(std::string_view format, std::span<const FormatValue> items) {
    std::vector<std::string> records;
    format_write(format, items, records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, r);
}

void put(std::string_view format, std::initializer_list<FormatValue> items) {
    put(format, std::span<const FormatValue>(items.begin(), items.size()));
}

void show_spread(int32_t number, std::span<const FormatValue> items, size_t first_count,
                 std::string_view overflow) {
    // With 20 items and a first_count of 14, the message's own format takes 14 and the overflow
    // format takes 6. When everything fits, the overflow format is not used at all.
    const size_t head = std::min(first_count, items.size());
    put(message_format(number), items.first(head));
    if (items.size() > head) put(overflow, items.subspan(head));
}

void open_named_section(std::string_view name) {
    int32_t tag = 0;
    int32_t parent = 0;
    // TAGNEW has to come first, since SECOUT opens the section with the tag and parent taken from
    // it.
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, TextView(name), 0, 0);
}

void heading(int32_t number, std::initializer_list<FormatValue> items) {
    HBEGIN(2);
    show(number, items);
    HEND();
}

void MNVMSG(int32_t unit, int32_t code) {
    const std::string text = message_text(code_message(code));
    const size_t end = text.find_last_not_of(' ');
    // Codes from 100 up get level 2, those below 50 level 1. Codes 50 to 99 get level 0, which
    // writes the text without an EBEGIN and EEND pair.
    const int32_t level = code >= 100 ? 2 : code >= 50 ? 0 : 1;
    if (level != 0) EBEGIN(level);
    // Trailing blanks are cut off; a text that is all blanks gives npos and so an empty record.
    write_unit_record(unit,
                      std::string_view(text).substr(0, end == std::string::npos ? 0 : end + 1));
    write_unit_record(unit, std::string_view());
    if (level != 0) EEND();
}

}  // namespace korva::manova
