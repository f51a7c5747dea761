// Services of the conversion, catalogue and unit layers used here, declared until their
// owners' headers are on the main line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/fixed_text.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/print_service.h"
#include "platform/console.h"

namespace korva {

int32_t TXTINT(TextView text);
float CHREAL(TextView text);
std::string message_text(int32_t number);
std::string format_message(int32_t number, std::initializer_list<MessageItem> items);
void write_format_to_listing(int32_t number, std::initializer_list<MessageItem> items);
bool UREADL(int32_t unit, TextRef line, int32_t maxlen);
[[noreturn]] void ABEND();
[[noreturn]] void stop_with_text(std::string_view text);

}  // namespace korva
