// Shared pieces of the exported functions: handle casts, the guard that keeps every exception
// inside the library, and construction that gives null when no memory is left.
#pragma once

#include <new>
#include <string_view>

#include "libs/korvac/automation_string.h"
#include "libs/korvac/card_layout.h"
#include "libs/korvac/field_text.h"

namespace korvac {

// The object behind a handle (handles are the objects' addresses).
template <class T, class H>
T* Obj(H handle) {
    return reinterpret_cast<T*>(handle);
}

template <class H, class T>
H Handle(T* object) {
    return reinterpret_cast<H>(object);
}

// Runs body, giving fallback when it throws (no exception crosses the exported interface).
template <class R, class F>
R Guard(R fallback, F body) {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

template <class F>
void GuardVoid(F body) {
    try {
        body();
    } catch (...) {
    }
}

// A new T, or null when no memory is left.
template <class H, class T, class... A>
H Construct(const A&... args) {
    return Guard(H{}, [&] { return Handle<H>(new (std::nothrow) T(args...)); });
}

// A new copy of the object behind source; null for a null source or when no memory is left.
template <class T, class H>
H CopyConstruct(H source) {
    const T* s = Obj<T>(source);
    return s != nullptr ? Construct<H, T>(*s) : H{};
}

// Makes rec a copy of source (labels included); nothing when either is null or both are one.
template <class T, class H>
void Assign(H rec, H source) {
    const T* s = Obj<T>(source);
    T* r = Obj<T>(rec);
    if (s == nullptr || r == nullptr || r == s) return;
    GuardVoid([&] { *r = *s; });
}

// The text of obj's member through get, as the shared returned text; "" for a null handle.
template <class T, class H, class Get>
const char* TextOf(H handle, Get get) {
    return Guard<const char*>("", [&]() -> const char* {
        T* obj = Obj<T>(handle);
        return ReturnText(obj != nullptr ? std::string_view(get(*obj)) : std::string_view());
    });
}

// The text of a field that a card holds, returned as every such text is: at the field's width,
// padded on the side the card leaves blank; a longer text whole. field null: "" (names nothing).
// get may return any text; the record keeps what it holds, only the returned copy is padded.
template <class T, class H, class Get>
const char* FieldTextOf(H handle, const CardField* field, Get get) {
    return TextOf<T>(handle, [&](T& obj) {
        return field != nullptr ? PadToWidth(get(obj), field->width, field->just) : std::string();
    });
}

// Applies set to obj when the handle is not null.
template <class T, class H, class Set>
void Update(H handle, Set set) {
    GuardVoid([&] {
        if (T* obj = Obj<T>(handle)) set(*obj);
    });
}

// The value of get(obj), or fallback for a null handle.
template <class T, class R, class H, class Get>
R ValueOf(H handle, R fallback, Get get) {
    return Guard(fallback, [&]() -> R {
        T* obj = Obj<T>(handle);
        return obj != nullptr ? static_cast<R>(get(*obj)) : fallback;
    });
}

// The text a client passed in; null reads as "".
inline std::string_view In(const char* text) { return text != nullptr ? text : ""; }

}  // namespace korvac
