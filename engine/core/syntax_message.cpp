// SYNMSG: "0***E* SYN201 --- " followed by the expected item's catalogue name (cut to 40
// characters) and the tail text of message 194, reported through PARMSG.
#include "engine/core/syntax_message.h"

#include <string>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_lines.h"

namespace korva {

namespace {

constexpr int32_t kMsgItemNameBase = 170;  // item k is named by message 170 + k
constexpr int32_t kMsgSyntaxTail = 194;
constexpr int32_t kLastItemCode = 23;
constexpr size_t kItemNameWidth = 40;  // width of the item-name table entries
constexpr std::string_view kSyntaxPrefix = "0***E* SYN201 --- ";

}  // namespace

void SYNMSG(int32_t code) {
    if (code < 1 || code > kLastItemCode) return;
    std::string name = message_text(kMsgItemNameBase + code).substr(0, kItemNameWidth);
    name.erase(name.find_last_not_of(' ') + 1);
    std::string line(kSyntaxPrefix);
    line += name;
    line += message_text(kMsgSyntaxTail);
    line.push_back('\0');
    PARMSG(line);
}

}  // namespace korva
