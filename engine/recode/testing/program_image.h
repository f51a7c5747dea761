// For recode tests: a loaded program held in byte vectors (instructions, nodes, constants,
// values and MD codes), turned into the blocks REXEC reads, and run with the recode flag on.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/run_flags.h"
#include "engine/files/little_endian.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/recode_executor.h"

namespace korva::testing {

struct ProgramImage {
    std::vector<AtabEntry> atab;
    std::vector<LtabNode> ltab;
    std::vector<uint32_t> cons;   // constant cells from 1
    std::vector<float> values;    // list positions from 1
    std::vector<float> md1, md2;  // MD codes per position; default: 9 and 1.6e9
    std::vector<int32_t> reset;   // reset-list words

    int32_t result = 0;
    int32_t stmt = -1;

    static uint32_t real(float v) { return std::bit_cast<uint32_t>(v); }
    static uint32_t integer(int32_t v) { return static_cast<uint32_t>(v); }
    float value(int position) const { return values.at(static_cast<size_t>(position - 1)); }

    // Runs REXEC once; the values, constants, result and stmt are updated.
    void run() {
        std::vector<uint8_t> a(atab.size() * kAtabBytes), l(ltab.size() * kLtabBytes);
        for (size_t i = 0; i < atab.size(); ++i)
            put_atab(std::span<uint8_t, kAtabBytes>(a.data() + i * kAtabBytes, kAtabBytes),
                     atab[i]);
        for (size_t i = 0; i < ltab.size(); ++i)
            put_ltab(std::span<uint8_t, kLtabBytes>(l.data() + i * kLtabBytes, kLtabBytes),
                     ltab[i]);
        std::vector<uint8_t> c = words(cons), r = words(reset), v = reals(values);
        std::vector<float> m1 = md1, m2 = md2;
        m1.resize(values.size(), 9.0f);
        m2.resize(values.size(), 1.6e9f);
        std::vector<uint8_t> b1 = reals(m1), b2 = reals(m2);
        RUNFLG.recode_active = 1;
        RCLCOM.NRSET = static_cast<int32_t>(reset.size());
        REXEC(RecodeBlocks{a, l, r, c, v, b1, b2}, result, stmt);
        for (size_t i = 0; i < cons.size(); ++i)
            cons[i] = static_cast<uint32_t>(load_le(&c[i * 4], 4));
        for (size_t i = 0; i < values.size(); ++i) values[i] = load_f32(&v[i * 4]);
    }

private:
    template <class T>
    static std::vector<uint8_t> words(const std::vector<T>& in) {
        std::vector<uint8_t> out(in.size() * 4);
        for (size_t i = 0; i < in.size(); ++i)
            store_le(&out[i * 4], static_cast<uint32_t>(in[i]), 4);
        return out;
    }
    static std::vector<uint8_t> reals(const std::vector<float>& in) {
        std::vector<uint8_t> out(in.size() * 4);
        for (size_t i = 0; i < in.size(); ++i) store_f32(&out[i * 4], in[i]);
        return out;
    }
};

}  // namespace korva::testing
