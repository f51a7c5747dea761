// How the drawing exports reach the caller's device context, and the guard that keeps every
// exception inside the library.
#pragma once

#include <cstdint>
#include <string_view>

#include "anacore/drawing_types.h"
#include "platform/ui/core/device_context.h"

namespace anacore::drawing {

using korva::ui::Dc;

inline Dc* to_dc(anacore_dc* dc) { return reinterpret_cast<Dc*>(dc); }
inline anacore_dc* from_dc(Dc* dc) { return reinterpret_cast<anacore_dc*>(dc); }

// The low 16 bits of an argument, sign-extended.
inline int low16(std::int32_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }

inline std::string_view text_of(const char* text) { return text ? std::string_view(text) : ""; }

// Runs body; any exception gives fallback, since none may leave an export.
template <typename Result, typename Body>
Result guarded(Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

template <typename Body>
void guarded_void(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace anacore::drawing
