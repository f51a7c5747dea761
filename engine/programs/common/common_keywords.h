// The keywords of the global parameter statement that many programs share, spelled once: the
// input and output dataset suffixes, the bad-data choice, the case limit, the weight variable
// and the missing-data codes a value is tested against. A program's table lists these beside
// its own words (keyword_table_builder.h); the values each stores are the program's.
#pragma once

#include <cstdint>

#include "engine/programs/common/keyword_table_builder.h"

namespace korva::program {

// MAXC's default in most programs: no limit, every case is read.
inline constexpr int32_t kEveryCase = -999999;

// INFI: the input dataset's suffix.
constexpr KeywordEntry input_suffix_keyword() { return text_keyword("INFI", 4); }
// OUTF: the output dataset's suffix.
constexpr KeywordEntry output_suffix_keyword() { return text_keyword("OUTF", 4); }

// BADD: what a bad field becomes; STOP (the default) 1, SKIP 2, MD1 3, MD2 4.
constexpr KeywordEntry bad_data_keyword() {
    return choice_keyword("BADD", {{"STOP", 1}, {"SKIP", 2}, {"MD1", 3}, {"MD2", 4}});
}

// MAXC: the number of cases to read; not_given stands for every case.
constexpr KeywordEntry case_limit_keyword(int32_t not_given = kEveryCase) {
    return integer_keyword("MAXC", 1, not_given);
}

// MAXB: the output dataset's buffer size in bytes.
constexpr KeywordEntry output_buffer_keyword() { return integer_keyword("MAXB", 1, 3520); }

// The output type entry of TRANS's and IMPEX's tables. Its name is one no statement can give,
// so its words are never read and its value stays CHAR's 0; it keeps its place in the tables.
constexpr KeywordEntry output_type_keyword() {
    return choice_keyword("####", {{"CHAR", 0}, {"REAL", 3}, {"FLOA", 3}, {"INTE", 2},
                                   {"FIXE", 2}, {"INTE", 4}, {"COMP", 1}, {"DECI", 5}});
}

// WEIG: the weight variable, 0 for none.
constexpr KeywordEntry weight_keyword() { return integer_keyword("WEIG", 1, 0); }

// The codes a program stores for MDVA's four words.
struct MissingCodeChoices {
    int32_t both, md1, md2, none;
};

// MDVA: which missing-data codes a value is tested against; BOTH is the default.
constexpr KeywordEntry missing_codes_keyword(MissingCodeChoices codes) {
    return choice_keyword("MDVA", {{"BOTH", codes.both}, {"MD1", codes.md1}, {"MD2", codes.md2},
                                   {"NONE", codes.none}});
}

}  // namespace korva::program
