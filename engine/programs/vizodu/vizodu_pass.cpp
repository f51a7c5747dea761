// SRCDAT, VIZODU's one pass over the input dataset: the working layout of a case (SRCSET), the
// drop tests, the case records on ISR01, the case vectors on unit 10, the group numbers and
// code blocks of group 1 on ISR02, the drop counts and the statistics of group 1.
#include <cstring>
#include <string>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/logical_units.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/vizodu/vizodu_blocks.h"
#include "engine/programs/vizodu/vizodu_group_file.h"
#include "engine/programs/vizodu/vizodu_state.h"
#include "engine/programs/vizodu/vizodu_stats.h"
#include "engine/programs/vizodu/vizodu_work_files.h"

namespace korva::vizodu {

namespace {

// Turns the input dataset into VIZODU's work files and the statistics of group 1. The layout is
// fixed first, because the record length and half-word numbers it yields size and address the case
// buffers. Each case is read into a vector that stays as read, copied to a record, tested, and
// rewritten there: products in the head words, table indexes in place of codes. An accepted case
// goes to the case file, the block of group numbers and the sums together. The pass ends in
// finish, which leaves group 1 ready for the tree growing, or in failed, which gives up the files.
constexpr std::string_view kPrefixTooFew = "0***E* SRC111 --- ";

// Working position, width 4 and unchanged decimals of requested variable k.
void place_word(const Run& s, int32_t k, int32_t position, char type, Workspace& W) {
    SETATR(s.dataset, 4, 0, int16_t(position), type, k, W);
}

// Lays the case record out (Part of the pass's contract with the case reader): head words,
// the identifier word, then one half-word per predictor.
void lay_out(Run& s, Workspace& W) {
    // The variable list holds the head variables first and the predictors after them, so head
    // variable i gets word i: variable 2 starts at byte 4 * 2 - 3 = 5.
    const int32_t heads = s.nvar() - s.npred();
    for (int32_t i = 1; i <= heads; ++i) place_word(s, i, 4 * i - 3, 'X', W);
    // Half-words taken before the identifier and the predictors. For kMean 8, that is four words:
    // the value, the weight and two products that accept fills in.
    int32_t h = 0;
    switch (s.analysis) {
        case kMean: h = 8; break;
        case kRegr:
            // Overrides the position set in the loop above: words 3 and 4 are needed for products,
            // so the covariate is read into word 5, byte 17.
            place_word(s, s.icova, 17, 'X', W);
            h = 14;
            break;
        default:
            if (s.ndep == 1) {
                place_word(s, 1, 1, 'I', W);
                h = 4;
            } else {
                h = 2 * s.ndep + 2;
            }
    }
    int32_t p = 2 * h + 1;
    if (s.iidva != 0) {
        place_word(s, s.iidva, p, 'X', W);
        p += 4;
        h += 2;
        // From here on iidva is a word number, no longer a position in the variable list. For
        // kMean h becomes 10 and the identifier is word 5, bytes 17 to 20; without an identifier
        // it names word 1.
        s.iidva = h / 2;
    } else {
        s.iidva = 1;
    }
    for (int32_t k = 1; k <= s.npred(); ++k) {
        SETATR(s.dataset, 2, 0, int16_t(p), 'I', heads + k, W);
        p += 2;
    }
    // The predictors are sorted by rank, so the half-word comes from the variable's position, not
    // from the loop order. For kMean without an identifier the first predictor variable gets
    // half-word 9, which is byte 17.
    for (Predictor& pr : s.predictors) pr.half = pr.position + h - heads;
    int32_t length = 0;
    SRCSET(s.dataset, length, W);
    s.reclen = length;
}

// The sign of md2 gives the direction of the test: 99 takes out 99 and above, -9 takes out -9 and
// below. md1 is an exact match and is looked at only on request.
bool missing(float v, float md1, float md2, bool test_md1) {
    if (test_md1 && v == md1) return true;
    return md2 >= 0 ? v >= md2 : v <= md2;
}

struct Codes {
    float md1 = 0, md2 = 0;
};

// The open work files of the pass.
struct PassFiles {
    int32_t cases = 0, groups = 0;
    bool vectors = false;
};

class Pass {
public:
    Pass(Run& s, Workspace& W) : s_(s), W_(W) {
        for (int32_t k = 1; k <= s.nvar(); ++k)
            codes_.push_back({std::bit_cast<float>(VARMD1(s.dataset, W, k)),
                              std::bit_cast<float>(VARMD2(s.dataset, W, k))});
        record_.bytes.assign(size_t(s.reclen), 0);
        vector_.assign(size_t(s.reclen), '\0');
    }

    // 0 done, 1 failed.
    int32_t run() {
        open_files();
        if (!read_cases()) return failed();
        report_drops();
        // A split needs two groups of the least size, so fewer than twice that many used cases end
        // the step: with the default 25, 49 cases fail and 50 go on.
        if (used_ < s_.min_cases2) {
            fail_prefixed(kPrefixTooFew, msg::kVizTooFewCases);
            return failed();
        }
        return finish();
    }

private:
    void open_files() {
        if (s_.nout > 0) {
            UOPEN(kCaseVectorUnit, 'W', 'U');
            files_.vectors = true;
        }
        int32_t value = s_.reclen;
        SRCWKO(kCasesName, files_.cases, value, false);
        value = int32_t(8 * s_.statsz);
        SRCWKO(kGroupsName, files_.groups, value, false);
        s_.stat.reset(s_.npcode + 1, s_.nstat1);
        s_.case_groups.assign(size_t(s_.idxblk), 0);
        counter_ = 0;
    }

    bool read_cases() {
        bool first = true;
        for (;;) {
            // Tested before the read, so no case past the limit is fetched. The default limit is
            // negative and is never reached.
            if (read_ == s_.max_cases) {
                program::show(program::Printing::Layout, msg::kVizCaseLimit, {read_});
                return true;
            }
            // Without a weight variable word 2 gets the constant weight 1. Storing it once is
            // enough only while RDCASE leaves that word alone. With several dependent variables
            // word 2 is the second of them, and accept stores the weight behind the last one
            // instead.
            if (first && s_.iweig == 0 && !(s_.analysis == kChi && s_.ndep > 1))
                store_f32(vector_.data() + 4, 1.0f);
            first = false;
            int32_t status = 0;
            RDCASE(s_.dataset, TextRef(vector_), status, W_);
            if (status == 1) {
                program::show(program::Printing::Layout, msg::kVizCasesRead, {read_});
                return true;
            }
            if (status > 1) return false;
            ++read_;
            // The tests and products change the copy only, so unit 10 gets the case as read and
            // the constant weight lasts to the next case.
            std::memcpy(record_.bytes.data(), vector_.data(), size_t(s_.reclen));
            if (accept()) use_case();
        }
    }

    float weight() const { return s_.iweig != 0 ? record_.word(s_.iweig) : 1.0f; }

    // The drop tests; true when the case is used.
    bool accept() {
        const float w = weight();
        if (s_.iweig != 0) {
            const Codes& c = codes_[size_t(s_.iweig - 1)];
            // A negative md2 needs no test here, since a weight of 0 or less is already dropped.
            // The first failing test returns, so a case is counted under one reason only.
            if (w <= 0 || w == c.md1 || (c.md2 >= 0 && w >= c.md2)) return drop(drops_.weight);
        }
        const bool one_category_variable = s_.analysis == kChi && s_.ndep == 1;
        const float y = record_.word(1);
        // A single category variable is stored as an integer, so word 1 means nothing as a real;
        // its check is the search of the category table below.
        if (!one_category_variable && missing(y, codes_[0].md1, codes_[0].md2, true))
            return drop(drops_.dependent);
        if (s_.analysis == kRegr) {
            const Codes& c = codes_[size_t(s_.icova - 1)];
            if (missing(record_.word(5), c.md1, c.md2, true)) return drop(drops_.covariate);
        }
        switch (s_.analysis) {
            case kMean:
                record_.set_word(3, w * y);
                record_.set_word(4, y * (w * y));
                break;
            case kRegr: {
                // Taken out before word 5 is overwritten with w * x. With w = 2, y = 3, x = 4,
                // words 3 to 7 become 6, 18, 8, 32 and 24.
                const float x = record_.word(5);
                record_.set_word(3, w * y);
                record_.set_word(4, y * (w * y));
                record_.set_word(5, w * x);
                record_.set_word(6, (w * x) * x);
                record_.set_word(7, y * (w * x));
                break;
            }
            default:
                if (one_category_variable) {
                    // The whole 32-bit code is compared: 65537 is not category 1.
                    const int32_t code = record_.word_i32(1);
                    int32_t j = 0;
                    for (int32_t k = 1; k <= s_.ncat && j == 0; ++k)
                        if (s_.codes[size_t(k)] == code) j = k;
                    if (j == 0) return drop(drops_.code);
                    record_.set_half(1, int16_t(j));
                } else {
                    float sum = y;
                    for (int32_t i = 2; i <= s_.ndep; ++i) {
                        const float yi = record_.word(i);
                        if (missing(yi, 0, codes_[size_t(i - 1)].md2, false)) return drop(drops_.dependent);
                        sum += yi;
                    }
                    if (sum == 0) return drop(drops_.dependent);
                    // Rescales the values so that they add up to the weight: 1 and 3 with weight 2
                    // become 0.5 and 1.5. The test for a zero sum above keeps this division
                    // defined.
                    for (int32_t i = 1; i <= s_.ndep; ++i) record_.set_word(i, record_.word(i) * (w / sum));
                    record_.set_word(s_.ndep + 1, w);
                }
        }
        for (const Predictor& p : s_.predictors) {
            const int16_t v = record_.half(p.half);
            int32_t j = 0;
            for (int32_t k = 1; k <= p.count && j == 0; ++k)
                if (s_.codes[size_t(p.offset + k)] == v) j = k;
            if (j == 0) return drop(drops_.code);
            // The code gives way to its index in the table of all codes, so later steps reach its
            // block without a search: the third code of a predictor with offset 10 becomes 13.
            record_.set_half(p.half, int16_t(p.offset + j));
        }
        return true;
    }

    static bool drop(int32_t& counter) {
        ++counter;
        return false;
    }

    void use_case() {
        ++used_;
        SRCWKW(files_.cases, record_.bytes);
        if (files_.vectors) {
            // The whole vector: a last predictor half-word past the last full word is needed too.
            unit_write(kCaseVectorUnit,
                       std::span(reinterpret_cast<const uint8_t*>(vector_.data()), size_t(s_.reclen)));
        }
        // A full block is written only when another case needs room, so the last block, full or
        // not, is still in memory when reading ends.
        if (counter_ == s_.idxblk) {
            write_group_block(files_.groups, s_.case_groups);
            counter_ = 0;
        }
        s_.case_groups[size_t(counter_++)] = 1;
        SRCACC(s_, record_, s_.stat);
    }

    void report_drops() {
        s_.nsplit = 0;
        const int32_t d = drops_.total();
        if (d == 0) return;
        std::string line = format_message(msg::kVizCasesDropped, {d});
        const int n = SQZRUN(TextRef(line), int(line.size()), ' ');
        line.resize(size_t(n));
        PRTLIN(line);
        const std::pair<int32_t, int32_t> counts[] = {{msg::kVizDroppedWeight, drops_.weight},
                                                      {msg::kVizDroppedDependent, drops_.dependent},
                                                      {msg::kVizDroppedCovariate, drops_.covariate},
                                                      {msg::kVizDroppedCode, drops_.code}};
        for (const auto& [number, count] : counts)
            if (count > 0) program::show(program::Printing::Layout, number, {count});
    }

    int32_t failed() {
        SRCWKC(files_.cases, false);
        if (files_.vectors) UCLOSE(kCaseVectorUnit, 'D');
        SRCWKC(files_.groups, false);
        CLSDS(s_.dataset, 1, W_);
        // Keeps clean_up in the frame from closing the dataset a second time.
        s_.dataset_open = false;
        return 1;
    }

    int32_t finish() {
        if (drops_.total() > 0)
            program::show(program::Printing::Layout, msg::kVizCasesUsed, {used_});
        SRCTOT(s_, s_.stat);
        s_.ncases = s_.stat.count[0];
        const int32_t filter_bad = DSNBAD(s_.dataset, W_);
        if (filter_bad > 0)
            program::show(program::Printing::Layout, msg::kVizFilterPassedOver, {filter_bad});
        const int32_t bad_cases = CLSDS(s_.dataset, 0, W_);
        if (bad_cases != 0)
            program::show(program::Printing::Layout, msg::kVizBadDataCases, {bad_cases});
        // Each split adds two groups to group 1, and entry 0 is unused: 25 splits need 52 entries.
        s_.groups.assign(size_t(2 * s_.max_splits + 2), GroupRecord{});
        s_.groups[1] = first_group(s_, s_.stat);
        SRCWKC(files_.cases, false);
        if (files_.vectors) UCLOSE(kCaseVectorUnit, 'K');
        // When all group numbers fit in one block they stay in memory and are not written.
        // Otherwise the last block goes out here, ahead of the code blocks of group 1.
        if (s_.idxblk < s_.ncases) write_group_block(files_.groups, s_.case_groups);
        write_blocks(files_.groups, s_, s_.stat);
        SRCWKC(files_.groups, false);
        s_.groups[1].status = 0;
        // Turns the fraction into the least gain a split must reach: 0.008 of a variation of 500
        // is 4. It needs groups[1] filled above, and is rounded to float like the gains compared
        // with it.
        s_.explained = double(float(s_.explained * double(s_.variation(1))));
        return 0;
    }

    Run& s_;
    Workspace& W_;
    std::vector<Codes> codes_;
    CaseRecord record_;
    std::string vector_;
    PassFiles files_;
    DropCounts drops_;
    int32_t read_ = 0, used_ = 0;
    int64_t counter_ = 0;
};

}  // namespace

void SRCSET(int32_t dataset, int32_t& length, Workspace& W) {
    // A layout can be completed only while it is open; otherwise the step stops with a message.
    if (!layout_open(dataset, W)) {
        stop_with_message_line(msg::kVizLayoutTwice);
    }
    complete_layout(dataset, WorkingPositions::KeepFurther, length, W);
}

int32_t SRCDAT(Run& s, Workspace& W) {
    // Must come before Pass is built, whose constructor sizes its buffers by the record length set
    // here.
    lay_out(s, W);
    return Pass(s, W).run();
}

}  // namespace korva::vizodu
