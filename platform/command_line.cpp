// CMDARG over the arguments that main put in the platform record.
#include "platform/command_line.h"

#include <algorithm>

#include "platform/platform.h"

namespace korva {

void CMDARG(std::int32_t& count, std::span<ArgumentText> args) {
    const auto& given = PLATFORM.arguments;
    std::size_t stored = std::min(given.size(), args.size());
    for (std::size_t i = 0; i < stored; ++i) {
        ArgumentText& text = args[i];
        // Blanks go in first, so nothing from an earlier call is left behind the NUL.
        text.fill(' ');
        std::string_view arg = given[i];
        while (!arg.empty() && arg.back() == ' ') arg.remove_suffix(1);
        std::size_t n = std::min(arg.size(), text.size());
        std::copy_n(arg.begin(), n, text.begin());
        // An argument of 512 characters or more leaves no place for the NUL, and text[512] would
        // lie outside the array. An all-blank one gives n = 0 and a NUL in front.
        if (n < text.size()) text[n] = '\0';
    }
    count = static_cast<std::int32_t>(stored);
}

}  // namespace korva
