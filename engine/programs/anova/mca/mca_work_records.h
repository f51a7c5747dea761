// The records of MCA's two work files: the case record of unit 5, written by the data pass and
// read by each analysis pass (the list's values, the flag of every analysis, the whole text of
// each alphabetic entry), and the residual record of unit 7, written by the analysis pass and
// read by the residuals.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/little_endian.h"

namespace korva::mca {

// Where a case record holds what.
class CaseLayout {
public:
    CaseLayout() = default;
    // values list entries; flags analyses; text_room per entry: the characters its text may
    // take (0: none, a numeric entry).
    CaseLayout(size_t values, size_t flags, const std::vector<size_t>& text_room);

    size_t bytes() const { return bytes_; }
    size_t values() const { return values_; }
    // The characters entry k's text may take (0: it has none).
    size_t text_room(size_t k) const { return text_room_[k]; }
    // The values are 4-byte reals in list order from the first byte.
    static size_t value_at(size_t k) { return 4 * k; }
    static float value(const char* record, size_t k) { return load_f32(record + value_at(k)); }
    static void put_value(char* record, size_t k, const char* value) {
        std::memcpy(record + value_at(k), value, 4);
    }
    // The flags are 2-byte integers in analysis order.
    size_t flag_at(size_t analysis) const { return flags_at_ + 2 * analysis; }
    int16_t flag(const char* record, size_t analysis) const {
        return load_i16(record + flag_at(analysis));
    }
    void put_flag(char* record, size_t analysis, int16_t flag) const {
        store_i16(record + flag_at(analysis), flag);
    }
    // Entry k's text as it was put (a length of its own, up to its room).
    std::string_view text(const char* record, size_t k) const;
    void put_text(char* record, size_t k, std::string_view text) const;

private:
    size_t values_ = 0;
    size_t flags_at_ = 0;
    std::vector<size_t> text_at_;    // per entry: its length (2 bytes), then its room
    std::vector<size_t> text_room_;
    size_t bytes_ = 0;
};

// A residual case: one per case of the data pass.
struct ResidualCase {
    int16_t status = 0;  // 0 used, 1 excluded
    float identifier = 0;
    std::string identifier_text;  // an alphabetic identifier's characters, whole
    float y = 0;
    float w = 1;
    std::vector<int16_t> categories;  // per predictor, 1-based within the predictor (used only)
};

// The residual record of an analysis of m predictors whose identifier text takes at most
// text_room characters.
class ResidualLayout {
public:
    ResidualLayout(size_t m, size_t text_room) : m_(m), text_room_(text_room) {}
    size_t bytes() const { return kFixed + 2 * m_ + 2 + text_room_; }
    void put(const ResidualCase& r, char* record) const;
    // Into r, its vectors reused.
    void get(const char* record, ResidualCase& r) const;

private:
    static constexpr size_t kFixed = 14;  // status, identifier, y, w
    size_t m_;
    size_t text_room_;
};

}  // namespace korva::mca
