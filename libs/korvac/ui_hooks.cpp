// Hook dispatch. The client's hooks object is a weak reference resolved by the dynamic linker, so
// installing a handler needs no export of ours; its address is null when no client defines it.
#include "libs/korvac/ui_hooks.h"

#include <cstdio>

#include "korvac.h"
#include "libs/korvac/messages.h"

extern "C" __attribute__((weak, visibility("default"))) KorvacUiHooks korvac_ui_hooks;

namespace korvac {

namespace {
const KorvacUiHooks* client_hooks() { return &korvac_ui_hooks; }
}  // namespace

void ShowMessage(const std::string& caption, const std::string& text) {
    const KorvacUiHooks* hooks = client_hooks();
    if (hooks != nullptr && hooks->message != nullptr) {
        hooks->message(hooks->context, caption.c_str(), text.c_str());
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::optional<std::string> ChooseDictionary(const std::string& initial_dir) {
    const KorvacUiHooks* hooks = client_hooks();
    if (hooks == nullptr || hooks->choose_dictionary == nullptr) return std::nullopt;
    const char* chosen = hooks->choose_dictionary(hooks->context, initial_dir.c_str(),
                                                  kDictionaryExtension, kDictionaryFilter);
    if (chosen == nullptr) return std::nullopt;
    return std::string(chosen);
}

}  // namespace korvac
