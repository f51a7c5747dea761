// MCA's case and residual records; see mca_work_records.h.
#include "engine/programs/anova/mca/mca_work_records.h"

#include <algorithm>

namespace korva::mca {

namespace {

// The stored length is capped at the room, so the view cannot run past the field. It points into
// the record and lasts only as long as those bytes do.
std::string_view text_at(const char* at, size_t room) {
    return std::string_view(at + 2, std::min<size_t>(load_u16(at), room));
}

// Text beyond the room is cut, and bytes after a shorter text keep what they held; only the length
// marks its end.
void put_text_at(char* at, size_t room, std::string_view text) {
    const size_t n = std::min(text.size(), room);
    store_u16(at, uint16_t(n));
    std::memcpy(at + 2, text.data(), n);
}

}  // namespace

CaseLayout::CaseLayout(size_t values, size_t flags, const std::vector<size_t>& text_room)
    : values_(values), flags_at_(4 * values), text_room_(text_room) {
    // Values come first, then flags, then texts. Three values, two flags and rooms 0, 8, 0 put the
    // flags at 12 and the text at 16, and make a record of 26 bytes.
    size_t at = flags_at_ + 2 * flags;
    text_at_.assign(text_room.size(), 0);
    for (size_t k = 0; k < text_room.size(); ++k) {
        // A numeric entry takes no bytes and keeps offset 0, which is why text and put_text test
        // the room before using it.
        if (text_room[k] == 0) continue;
        text_at_[k] = at;
        at += 2 + text_room[k];
    }
    bytes_ = at;
}

std::string_view CaseLayout::text(const char* record, size_t k) const {
    return text_room_[k] == 0 ? std::string_view() : text_at(record + text_at_[k], text_room_[k]);
}

void CaseLayout::put_text(char* record, size_t k, std::string_view text) const {
    if (text_room_[k] != 0) put_text_at(record + text_at_[k], text_room_[k], text);
}

void ResidualLayout::put(const ResidualCase& r, char* record) const {
    store_i16(record, r.status);
    store_f32(record + 2, r.identifier);
    store_f32(record + 6, r.y);
    store_f32(record + 10, r.w);
    // Absent categories are written as 0, so every record fills all m places and get reads back m
    // values.
    for (size_t i = 0; i < m_; ++i)
        store_i16(record + kFixed + 2 * i, i < r.categories.size() ? r.categories[i] : int16_t(0));
    put_text_at(record + kFixed + 2 * m_, text_room_, r.identifier_text);
}

void ResidualLayout::get(const char* record, ResidualCase& r) const {
    r.status = load_i16(record);
    r.identifier = load_f32(record + 2);
    r.y = load_f32(record + 6);
    r.w = load_f32(record + 10);
    r.categories.resize(m_);
    for (size_t i = 0; i < m_; ++i) r.categories[i] = load_i16(record + kFixed + 2 * i);
    r.identifier_text.assign(text_at(record + kFixed + 2 * m_, text_room_));
}

}  // namespace korva::mca
