// Accumulation and completion of the code blocks, and their record form.
#include "engine/programs/vizodu/vizodu_blocks.h"

namespace korva::vizodu {

// Cell 1 holds the weight sum and is divided by here, so the caller must see to it that it isn't
// zero. Cells 2, 4, 5 and 6 hold the weighted sums of y, x, x squared and xy. The points (1,1) and
// (3,5) with weight 1 give 2, 6, 4, 10 and 16: means 3 and 2, sxx 10 - 4·2 = 2, slope (16 - 4·3)/2
// = 2, intercept 3 - 2·2 = -1.
void complete_regression(CodeBlocks& b, int32_t k) {
    const double w = b.at(k, 1);
    const double my = b.at(k, 2) / w;
    const double mx = b.at(k, 4) / w;
    b.at(k, 7) = my;
    b.at(k, 8) = mx;
    const double sxx = b.at(k, 5) - b.at(k, 4) * mx;
    if (sxx > 0) {
        b.at(k, 9) = (b.at(k, 6) - b.at(k, 4) * my) / sxx;
        b.at(k, 10) = my - mx * b.at(k, 9);
    } else {
        b.at(k, 9) = 0;
        b.at(k, 10) = my;
    }
}

// Adds the case once per predictor, to the block of the code it has there, so the blocks of one
// predictor together hold every case added. Only sums are kept; means and totals wait for SRCTOT.
void SRCACC(const Run& s, const CaseRecord& record, CodeBlocks& blocks) {
    const bool one_category_variable = s.analysis == kChi && s.ndep == 1;
    const int32_t category = one_category_variable ? record.half(1) : 0;
    for (const Predictor& p : s.predictors) {
        const int32_t b = block_of(s, record.half(p.half));
        ++blocks.count[size_t(b)];
        switch (s.analysis) {
            case kMean:
                for (int32_t c = 1; c <= 3; ++c) blocks.at(b, c) += record.word(c + 1);
                break;
            case kRegr:
                for (int32_t c = 1; c <= 6; ++c) blocks.at(b, c) += record.word(c + 1);
                break;
            default:
                if (one_category_variable) {
                    // Category 1 goes to cell 2, as cell 1 is kept for the block's total, which
                    // SRCTOT forms.
                    blocks.at(b, 1 + category) += record.word(2);
                } else {
                    for (int32_t c = 2; c <= s.ndep + 1; ++c) blocks.at(b, c) += record.word(c - 1);
                }
        }
    }
}

// Must run once per accumulation: under CHI the row totals are added onto cell 1, and a second run
// would double them. One predictor is enough for block 0, since its codes share out all the cases;
// adding the others would count each case again.
void SRCTOT(const Run& s, CodeBlocks& b) {
    const Predictor& p = s.predictors.front();
    const int32_t first = block_of(s, p.offset + 1);
    const int32_t last = block_of(s, p.offset + p.count);
    switch (s.analysis) {
        case kMean:
            for (int32_t k = 1; k < b.blocks(); ++k)
                if (b.at(k, 1) != 0) b.at(k, 4) = b.at(k, 2) / b.at(k, 1);
            for (int32_t k = first; k <= last; ++k) {
                // Block 0 is added to as it stands, so its count and sums must be zero on entry
                // under MEAN.
                b.count[0] += b.count[size_t(k)];
                for (int32_t c = 1; c <= 3; ++c) b.at(0, c) += b.at(k, c);
            }
            // The mean comes from the pooled sums, not from the code means: weights 2 and 3 with
            // sums 6 and 24 give 30/5 = 6, where averaging 3 and 8 would give 5.5.
            b.at(0, 4) = b.at(0, 2) / b.at(0, 1);
            break;
        case kRegr:
            for (int32_t k = 1; k < b.blocks(); ++k)
                if (b.at(k, 1) != 0) complete_regression(b, k);
            b.count[0] = 0;
            for (int32_t c = 1; c <= 6; ++c) b.at(0, c) = 0;
            for (int32_t k = first; k <= last; ++k) {
                b.count[0] += b.count[size_t(k)];
                for (int32_t c = 1; c <= 6; ++c) b.at(0, c) += b.at(k, c);
            }
            complete_regression(b, 0);
            break;
        default:
            // Row totals come first, so that the column sums below also give block 0 its cell 1.
            for (int32_t k = 1; k < b.blocks(); ++k)
                for (int32_t c = 2; c < b.cells; ++c) b.at(k, 1) += b.at(k, c);
            b.count[0] = 0;
            for (int32_t c = 1; c < b.cells; ++c) b.at(0, c) = 0;
            for (int32_t k = first; k <= last; ++k) {
                b.count[0] += b.count[size_t(k)];
                for (int32_t c = 1; c < b.cells; ++c) b.at(0, c) += b.at(k, c);
            }
    }
}

// Cell 0 of a block has no statistic, so its 8 bytes carry the count in the lower four and zero in
// the rest. The record must have room for blocks times cells times 8 bytes; nothing checks it
// here.
void store_blocks(const CodeBlocks& blocks, std::span<uint8_t> record) {
    for (int32_t k = 0; k < blocks.blocks(); ++k) {
        uint8_t* cell = record.data() + size_t(k) * size_t(blocks.cells) * 8;
        store_i32(cell, blocks.count[size_t(k)]);
        store_i32(cell + 4, 0);
        for (int32_t c = 1; c < blocks.cells; ++c) store_f64(cell + 8 * size_t(c), blocks.at(k, c));
    }
}

// The record carries no dimensions, so the blocks must already have the shape they were stored
// with.
void load_blocks(std::span<const uint8_t> record, CodeBlocks& blocks) {
    for (int32_t k = 0; k < blocks.blocks(); ++k) {
        const uint8_t* cell = record.data() + size_t(k) * size_t(blocks.cells) * 8;
        blocks.count[size_t(k)] = load_i32(cell);
        for (int32_t c = 1; c < blocks.cells; ++c) blocks.at(k, c) = load_f64(cell + 8 * size_t(c));
    }
}

}  // namespace korva::vizodu
