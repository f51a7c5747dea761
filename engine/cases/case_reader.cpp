// The case reader. Fields are converted straight from the case buffer, which is exactly the
// case's records and two "*" guard bytes long: a field reaching past the case's records is bad
// data, delivered blank, and never read beyond. The length of each record's line is kept
// beside the buffer: a number whose field takes any of a short line's padding is bad data.
// The step's recode program runs on the case's values after its fields are converted; the
// results of requested recode variables are converted back into the working record.

#include "engine/cases/case_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cases/case_plan.h"
#include "engine/cases/input_dataset.h"
#include "engine/cases/whole_case_conversion.h"
#include "engine/cases/whole_line_cases.h"
#include "engine/files/cache_lines_apart.h"
#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/run_mode.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/entry_columns.h"
#include "engine/data/filter_evaluation.h"
#include "engine/data/filter_terms.h"
#include "engine/data/raw_case_field.h"
#include "engine/files/field_conversion.h"
#include "engine/files/file_manager.h"
#include "engine/files/format_text.h"
#include "engine/files/little_endian.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/recode_executor.h"
#include "platform/read_threads.h"

namespace korva {

namespace {

constexpr int32_t kDataReadMax = 4096;  // longest data record
constexpr int32_t kStop = 1, kSkip = 2, kMd1 = 3, kMd2 = 4;
constexpr int32_t kNoVariable = 99999;
constexpr std::string_view kStars = "****************";  // fill of a failed code
constexpr std::string_view kBlanks = "                ";

// The descriptor's words through one checked fetch, for the per-case bookkeeping.
class Words {
public:
    explicit Words(const Dataset& D)
        : d_(D.workspace().bytes(D.id(), kDescriptorWords * Workspace::kWordBytes)) {}
    int32_t get(DsdescWord f) const { return load_i32(d_ + Workspace::kWordBytes * f); }
    void set(DsdescWord f, int32_t v) const { store_i32(d_ + Workspace::kWordBytes * f, v); }
    void add(DsdescWord f, int32_t n) const { set(f, get(f) + n); }
    // The file control block, which the descriptor's words hold (as Dataset::fcb gives it).
    DdfcbRecord& fcb() const {
        return *std::launder(reinterpret_cast<DdfcbRecord*>(d_ + Workspace::kWordBytes * DSFCB));
    }

private:
    unsigned char* d_;
};

// The plan of the open data file, if it has one.
inline std::optional<CasePlan> case_plan(const Dataset& D, const Words& S) {
    const int32_t at = S.get(PLANIX);
    if (at == 0) return std::nullopt;
    return CasePlan(D.workspace().bytes(at, CasePlan::bytes_for(S.get(NV))));
}

// The entry columns, fetched the first time a case needs them: a case the plan reads whole,
// without filter, recode or missing-data substitution, needs none.
class LazyColumns {
public:
    LazyColumns(const Dataset& D, int32_t entries) : D_(D), entries_(entries) {}
    const EntryColumns& operator*() {
        if (!columns_) columns_.emplace(D_, entries_);
        return *columns_;
    }

private:
    const Dataset& D_;
    const int32_t entries_;
    std::optional<EntryColumns> columns_;
};

// Words of a case buffer of length bytes.
int32_t buffer_words_of(int32_t length) {
    return (length + Workspace::kWordBytes - 1) / Workspace::kWordBytes;
}

// The first of the words after the case buffer that hold the length of each record's line.
int32_t line_lengths_at(const Dataset& D, const Words& S) {
    return D.case_buffer() + buffer_words_of(S.get(STATE));
}

// Where the lines of the case in the buffer ended; no lengths when none was short (so a case
// of full lines costs no allocation).
CaseLines case_lines(const Dataset& D, const Words& S) {
    const Workspace& W = D.workspace();
    const int32_t at = line_lengths_at(D, S), nrecs = S.get(NRECS);
    CaseLines lines{D.fcb().record_length, {}};
    bool padded = false;
    for (int32_t r = 0; r < nrecs && !padded; ++r) padded = W.i32(at + r) < lines.record_length;
    if (!padded) return lines;
    for (int32_t r = 0; r < nrecs; ++r) lines.lengths.push_back(W.i32(at + r));
    return lines;
}

// The last column of the case that a field of the dataset's entries takes.
int32_t farthest_column(const Dataset& D) {
    const int32_t entries = D.get(NENTRY);
    const EntryColumns c(D, entries);
    int32_t last = 0;
    for (int32_t k = 1; k <= entries; ++k) {
        if (EntryColumns::at16(c.var, k) <= 0) continue;
        last = std::max(last, EntryColumns::at16(c.loc, k) + EntryColumns::at16(c.wid, k) - 1);
    }
    return last;
}

// Whether the plan reads every entry itself into 4-byte reals that fill the start of the
// working record end to end: then a case it converted ahead is the record's first
// record_needed() bytes as they stand, and no other byte of the record changes.
bool fills_record_start(const CasePlan& plan) {
    const int32_t n = plan.count();
    if (n < 1 || plan.record_needed() != 4 * n) return false;
    std::vector<bool> taken(static_cast<size_t>(n), false);
    for (int32_t k = 1; k <= n; ++k) {
        const PlannedEntry e = plan.entry(k);
        if (e.kind != PlannedEntry::kWindow && e.kind != PlannedEntry::kDigit) return false;
        if (e.target % 4 != 0 || taken[e.target / 4]) return false;
        taken[e.target / 4] = true;
    }
    return true;
}

// Whether the plan reads a one-record case whole into the start of its working record.
bool plan_fills_whole_cases(const Dataset& D, const std::optional<CasePlan>& plan) {
    return plan && D.get(NRECS) == 1 && plan->count() == D.get(NV) && fills_record_start(*plan);
}

// A pass's own work on the cases of whole lines (open_worked_cases).
struct PassWork {
    int32_t result_bytes = 0;
    CaseWork work;
};

// With one record per case and a plan that fills the working record's start, the plan's
// fields of a whole line converted where the line lies, by the plan laid out for whole cases
// (the workspace is the program thread's), into the record's first result_bytes bytes: false
// for a short line or a field the plan does not read (RDCASE reads that case). Each read thread
// reads it on every line: on cache lines of its own wherever a std::function keeps it.
class alignas(kCacheLine) PlanLines {
public:
    // None for any other dataset.
    static std::optional<PlanLines> of(const Dataset& D) {
        const std::optional<CasePlan> plan = case_plan(D, Words(D));
        if (!plan_fills_whole_cases(D, plan)) return std::nullopt;
        // With every field inside the record, the plan reads a whole line where it lies: its
        // windows reach at most the guard bytes past the record, which the line's own
        // characters or its line end stand for (the plan never takes a window's bytes beside
        // its field). A field over the guard bytes is bad data, which the case buffer's copy
        // of the record tells.
        static_assert(kCaseGuardBytes <= kReadableAfterLine);
        return PlanLines(std::make_shared<const WholeCaseConversion>(*plan),
                         static_cast<size_t>(D.fcb().record_length),
                         farthest_column(D) <= D.fcb().record_length, plan->record_needed());
    }
    int32_t result_bytes() const { return result_bytes_; }
    bool operator()(std::string_view line, char* result) const {
        // A short line's fields are read one by one, knowing where it ended.
        if (line.size() < reclen_) return false;
        if (in_place_) return conversion_->convert(line.data(), result);
        return convert_guarded(line, result);
    }

private:
    PlanLines(std::shared_ptr<const WholeCaseConversion> conversion, size_t reclen,
              bool in_place, int32_t result_bytes)
        : conversion_(std::move(conversion)), reclen_(reclen), in_place_(in_place),
          result_bytes_(result_bytes) {}
    // The line copied with the guard bytes after it (out of line: the copy's room is large).
    [[gnu::noinline]] bool convert_guarded(std::string_view line, char* result) const {
        std::array<char, kDataReadMax + kCaseGuardBytes> buffer;
        std::memcpy(buffer.data(), line.data(), reclen_);
        std::memset(buffer.data() + reclen_, '*', kCaseGuardBytes);
        return conversion_->convert(buffer.data(), result);
    }

    std::shared_ptr<const WholeCaseConversion> conversion_;
    size_t reclen_;
    bool in_place_;
    int32_t result_bytes_;
};

// Working records at most so long are made on the read thread's stack.
constexpr size_t kStackRecord = 512;

// The pass's work on each whole line, from the working record RDCASE would make of it: the
// results are the pass's alone. False when the dataset's cases need more than their lines,
// or when the results would take many times the lines' room (the blocks' memory).
bool read_ahead_for_pass(const Dataset& D, int threads, PassWork& pass) {
    constexpr int32_t kResultsPerLineByte = 4;
    if (pass.result_bytes < 1 || pass.result_bytes > kResultsPerLineByte * D.fcb().record_length)
        return false;
    std::optional<WholeLineCases> cases = WholeLineCases::of(D);
    if (!cases) return false;
    // Each read thread converts into its own record, blank but for the case's fields: the
    // thread outlives the pass, and no byte of an earlier pass's or line's record may show.
    const auto record_length = static_cast<size_t>(cases->record_length());
    std::optional<PlanLines> plan = PlanLines::of(D);
    LineWork work;
    if (plan && record_length <= kStackRecord &&
        static_cast<size_t>(plan->result_bytes()) <= record_length) {
        // What every read thread reads on every line, apart from what the pass's thread
        // writes. The plan's fields fill the record's first bytes, the rest blanked per line.
        struct alignas(kCacheLine) InPlace {
            PlanLines plan;
            CaseWork work;
            size_t needed, record_length;
        };
        const auto needed = static_cast<size_t>(plan->result_bytes());
        auto held = std::make_shared<const InPlace>(
            InPlace{std::move(*plan), std::move(pass.work), needed, record_length});
        // Each read thread reads the callable on every line, as the object it holds.
        work = ApartCallable{[held](std::string_view line, char* result) {
            const InPlace& w = *held;
            std::array<char, kStackRecord> record;
            std::memset(record.data() + w.needed, kBlank, w.record_length - w.needed);
            return w.plan(line, record.data()) && w.work(record.data(), line, result);
        }};
    } else {
        struct alignas(kCacheLine) ByEntries {
            WholeLineCases cases;
            CaseWork work;
            size_t record_length;
        };
        auto held = std::make_shared<const ByEntries>(
            ByEntries{std::move(*cases), std::move(pass.work), record_length});
        work = ApartCallable{[held](std::string_view line, char* result) {
            const ByEntries& w = *held;
            thread_local std::vector<char> record;
            record.assign(w.record_length, kBlank);
            return w.cases.convert(line, record.data()) && w.work(record.data(), line, result);
        }};
    }
    read_records_ahead(D.fcb(), threads, pass.result_bytes, std::move(work), true);
    return true;
}

// The data file's lines are found ahead on threads. When the plan converts whole lines
// (PlanLines), it does so there too: what a line's conversion needs besides, and every
// message, comes on the program thread in the case's turn.
// On one thread the lines are found so too when the plan converts them, block by block on the
// program's thread, so the pass takes them in runs as well; a pass's own work runs on threads
// only.
void read_ahead(const Dataset& D, PassWork* pass = nullptr) {
    const int threads = read_threads();
    if (threads < 1 || D.get(BINREC) != 0) return;
    if (pass != nullptr && threads > 1 && read_ahead_for_pass(D, threads, *pass)) return;
    const std::optional<PlanLines> plan = PlanLines::of(D);
    if (threads == 1 && !plan) return;
    if (!plan) return read_records_ahead(D.fcb(), threads, 0, LineWork());
    read_records_ahead(D.fcb(), threads, plan->result_bytes(), *plan);
}

void open_data(const Dataset& D, PassWork* pass = nullptr) {
    if (D.get(STATE) == -1) {
        PRTLIN(std::string_view("-***** SETDIC NOT CALLED"));
        DSFAIL();
    }
    DdName name;
    name.ref().sub(1, 4).assign(std::string_view("DATA"));
    name.ref().sub(5, 4).assign(D.workspace().text(D.id() + SUFFIX, 4));
    DdfcbRecord fcb;
    int32_t maximum = kDataReadMax, reclen = 0;
    DDOPEN(name, fcb, maximum, reclen, 1, 1);
    // A record length left open takes every line as long as it is. With one record per case
    // the record reaches as far as the dictionary's fields: a field past a line's end lies over
    // its padding, where a character field reads blanks and a number is bad data, and the
    // columns past every field are not kept. With several records per case the longest line,
    // but at least the 80 columns a record-and-column dictionary counts, gives the records.
    if (D.get(NRECS) == 1) {
        fit_record_length(fcb, farthest_column(D));
    } else {
        fix_longest_line_length(fcb, D.get(NRECS));
    }
    reclen = fcb.record_length;
    // A byte 10 inside a binary field is data: such records end at their CR only. The types of
    // the entries do not tell: a recode variable's entry is "F" without a field in the file.
    if (D.get(BINREC) != 0) keep_line_feeds(fcb.slot);
    D.start_fcb(fcb);
    const int32_t length = D.get(NRECS) * reclen + kCaseGuardBytes;
    D.set(STATE, length);
    // The case buffer is followed by one word per record, the length of the line read into it,
    // and then by the plan, in the same block. The plan only speeds the reading up: when the
    // workspace has no room for it the buffer and the lengths come alone.
    const int32_t case_words = buffer_words_of(length) + D.get(NRECS);
    const int32_t nv = D.get(NV);
    int32_t nbytes = case_words * Workspace::kWordBytes + CasePlan::bytes_for(nv);
    int32_t block = WSGET(nbytes, 0);
    D.set(PLANIX, block == 0 ? 0 : block + case_words);
    if (block == 0) {
        nbytes = case_words * Workspace::kWordBytes;
        block = WSGET(nbytes, 1);
    }
    D.set_case_buffer(block);
    // Planned only over entries the columns hold: a shorter plan is never used.
    const int32_t entries = D.get(NENTRY);
    if (auto plan = case_plan(D, Words(D)))
        plan->make(EntryColumns(D, entries), std::min(nv, entries), length);
    for (DsdescWord f :
         {NDELIV, NBADC, NFBAD, REPEAT, NRELS, NREAD, EOFFLG, EOFRUN, BADFLG, NBADF, NSKIP})
        D.set(f, 0);
    RCEOF.no_value = 0;
    read_ahead(D, pass);
}

// Reads the records of one case into buffer (the records and the guard bytes) and the length
// of each record's line into lengths (a word per record); false at the end of the data
// (message 133 when it ends inside a case). short_line OUT: some line of the case is shorter
// than its record. made OUT: the working fields converted ahead from the case's one record
// (the working record's start, as CasePlan::convert stores it), or nullptr.
bool read_case(DdfcbRecord& fcb, const Words& S, TextRef buffer, unsigned char* lengths,
               bool& short_line, const char*& made) {
    const int32_t nrecs = S.get(NRECS);
    const int32_t reclen = fcb.record_length;
    int32_t length = 0, end = 0;
    fcb.tab_read = false;
    fcb.empty_read = false;
    short_line = false;
    made = nullptr;
    // The buffer holds nrecs records and the guard bytes (open_data sized it so).
    char* record = buffer.data();
    for (int32_t r = 0; r < nrecs; ++r, record += reclen) {
        DDREAD(fcb, TextRef(record, reclen), length, end);
        if (nrecs == 1) made = ahead_result(fcb.slot);
        store_i32(lengths + Workspace::kWordBytes * r, fcb.text_length);
        short_line = short_line || fcb.text_length < reclen;
        if (end != 0) {
            if (r > 0) {
                print_message_line(msg::kLastCaseIncomplete);
                DSFAIL();
            }
            return false;
        }
    }
    std::memset(record, '*', kCaseGuardBytes);
    S.add(NREAD, 1);
    return true;
}

// The characters of a bad field, said after its bad-data line, with the first one that no
// number holds (a comma for a decimal point, say) when there is one.
void say_field(TextView field) {
    constexpr std::string_view kNumberCharacters = "0123456789 +-.EeDd";
    const std::string text(field.data(), size_t(std::max(field.size(), 0)));
    const size_t odd = text.find_first_not_of(kNumberCharacters);
    if (odd == std::string::npos) {
        print_message(msg::kBadFieldText, {std::string_view(text)});
    } else {
        const std::string character(1, text[odd]);
        print_message(msg::kBadFieldCharacter,
                      {std::string_view(text), std::string_view(character)});
    }
}

// The characters of the field at location (width wide) in the case buffer; none for a field
// that reaches past the case's records, whose columns hold nothing of the case.
TextView field_text(TextView buffer, int32_t location, int32_t width) {
    if (location < 1 || width < 1 || past_case_records(buffer, location, width)) return TextView();
    return buffer.sub(location, width);
}

// BADDAT on one bad field of the current case: false when the case is passed over, else the
// case is marked bad. source: the field's characters in the case, when it has them.
// too_wide: the value is good but does not fit its working field (run mode), which the
// bad-data line alone would not say.
bool bad_field(const Dataset& D, TextRef record, int32_t number, int32_t md1, int32_t md2,
               int32_t decimals, int32_t location, int32_t width, char type, int32_t run_mode,
               TextView source = TextView(), bool too_wide = false) {
    int32_t count = D.get(NBADF), last = D.get(LASTBAD);
    const int32_t result = BADDAT(record, count, D.get(BADMODE), number, md1, md2, decimals,
                                  location, width, type, run_mode, last, D.get(NREAD));
    if (D.get(BADMODE) == kStop && last != D.get(LASTBAD) && too_wide)
        print_message(msg::kValueTooWideForField, {width, decimals});
    else if (D.get(BADMODE) == kStop && last != D.get(LASTBAD) && source.size() > 0)
        say_field(source);
    // A bad field that a tab or an empty line explains: said once, after the case's first
    // bad-data line.
    if (D.get(BADMODE) == kStop && last != D.get(LASTBAD)) {
        DdfcbRecord& fcb = D.fcb();
        if (fcb.tab_read) print_message(msg::kLineHeldTab);
        if (fcb.empty_read) print_message(msg::kLineWasEmpty);
        fcb.tab_read = false;
        fcb.empty_read = false;
    }
    D.set(NBADF, count);
    D.set(LASTBAD, last);
    if (result == 1) {
        D.add(NSKIP, 1);
        return false;
    }
    D.set(BADFLG, 1);
    return true;
}

// A missing-data code in working form (a real for an "F" field, else an integer in units of
// the working decimals) as the real number it stands for; absent codes become the markers.
int32_t code_as_real(int32_t code, char wtype, int32_t wdec) {
    if (wtype == 'F') return code;
    if (code == kMd1Absent) return std::bit_cast<int32_t>(kMd1AbsentReal);
    if (code == kMd2Absent) return std::bit_cast<int32_t>(kMd2AbsentReal);
    char src[4], dst[4];
    store_i32(src, code);
    int32_t status = 0;
    CNVFLD(TextView(src, 4), 1, 4, wdec, 'I', TextRef(dst, 4), 1, 4, 0, 'F', TextView(), status);
    return status == 0 ? load_i32(dst) : std::bit_cast<int32_t>(kMd1AbsentReal);
}

// Converts requested entry k into the working record; false when the case is passed over.
bool convert_entry(const Dataset& D, const EntryColumns& c, TextView buffer,
                   const CaseLines& lines, TextRef record, int32_t k, int32_t run_mode) {
    const char type = static_cast<char>(c.typ[k - 1]);
    const char wtype = static_cast<char>(c.wtyp[k - 1]);
    const int32_t wloc = EntryColumns::at16(c.wloc, k), wwid = EntryColumns::at16(c.wwid, k);
    const int32_t wdec = EntryColumns::at16(c.wdec, k);
    const int32_t loc = EntryColumns::at16(c.loc, k), wid = EntryColumns::at16(c.wid, k);
    const int32_t dec = EntryColumns::at16(c.dec, k);
    int32_t status = 0;
    // The variable number and the codes are wanted only for a bad field.
    auto bad = [&](bool too_wide = false) {
        return bad_field(D, record, EntryColumns::at16(c.var, k), EntryColumns::at32(c.md1, k),
                         EntryColumns::at32(c.md2, k), wdec, wloc, wwid, wtype, run_mode,
                         field_text(buffer, loc, wid), too_wide);
    };
    // A field reaching past the characters read (records shorter than the dictionary's layout)
    // holds nothing of the case, only the guard bytes: blank, and bad data.
    if (past_case_records(buffer, loc, wid)) {
        if (wtype != 'F' && wtype != 'I' && wloc >= 1 && wloc - 1 <= record.size() - wwid)
            record.sub(wloc, wwid).fill(kBlank);
        return bad();
    }
    // A number over a short line's padding is bad data, as a field of blanks is: the line
    // ended inside it. A character field reads the padding as blanks, and so does a "C" field
    // that the conversion copies as it stands, unless the dataset checks its copied numbers.
    const bool copied = run_mode == 0 && type == 'C' && wtype == 'C' && wid == wwid && dec == wdec;
    const bool checked = copied && D.get(CPYCHK) != 0;
    const bool cut = type != 'A' && (!copied || checked) && lines.takes_padding(loc, wid);
    if (run_mode == 0 || type == 'A') {
        if (cut) return bad();
        convert_field(buffer, loc, wid, dec, type, record, wloc, wwid, wdec, wtype, status);
        if (status == 0 && checked) {
            char value[8];
            CNVFLD(buffer, loc, wid, dec, type, TextRef(value, 8), 1, 8, 0, 'F', TextView(),
                   status);
        }
        return status == 0 || bad();
    }
    // Run mode: through a real temporary, so a bad field takes its code as a number. The
    // temporary has 8 bytes: a 4-byte real would lose the digits of a field of 9.
    constexpr int kTemp = 8;
    char temp[kTemp];
    if (cut) {
        status = -1;
    } else {
        CNVFLD(buffer, loc, wid, dec, type, TextRef(temp, kTemp), 1, kTemp, 0, 'F', TextView(),
               status);
    }
    if (status != 0 &&
        !bad_field(D, TextRef(temp, kTemp), EntryColumns::at16(c.var, k),
                   code_as_real(EntryColumns::at32(c.md1, k), wtype, wdec),
                   code_as_real(EntryColumns::at32(c.md2, k), wtype, wdec), 0, 1, kTemp, 'F',
                   run_mode, field_text(buffer, loc, wid)))
        return false;
    const double value = load_f64(temp);
    const bool missing = value == kMd1AbsentReal || value == kMd2AbsentReal;
    CNVFLD(TextView(temp, kTemp), 1, kTemp, 0, 'F', record, wloc, wwid, missing ? 0 : wdec, wtype,
           TextView(), status);
    const bool overflow = (wtype == 'C' || wtype == 'D') && record(wloc) == '*';
    // The field's number was read: a failure now is its value too wide for the working field.
    return (status == 0 && !overflow) || bad(true);
}

// Converts requested entries 1..nv into the working record; false when one passes the case
// over. Outside run mode the pass's plan reads the usual fields (character numbers into
// 4-byte reals) itself; convert_entry reads the others, and any field that is not a plain
// integer.
bool convert_entries(const Dataset& D, const std::optional<CasePlan>& plan, LazyColumns& columns,
                     TextView buffer, const CaseLines& lines, TextRef record, int32_t nv,
                     int32_t run_mode, const char* made) {
    auto other = [&](int32_t k) {
        return convert_entry(D, *columns, buffer, lines, record, k, run_mode);
    };
    // The plan reads the fields as they stand: a case with a short line takes the field by
    // field road, which knows where the line ended.
    if (plan && !lines.padded() && plan->count() == nv && plan->record_needed() <= record.size()) {
        if (made == nullptr) return plan->convert(buffer.data(), record.data(), other);
        std::memcpy(record.data(), made, static_cast<size_t>(plan->record_needed()));
        return true;
    }
    const EntryColumns& c = *columns;
    for (int32_t k = 1; k <= nv; ++k)
        if (EntryColumns::at16(c.var, k) > 0 && !other(k)) return false;
    return true;
}

// Replaces the values of the nv requested entries that equal MD1, or lie at or beyond MD2 on
// its side of zero, by the missing-data marker (the record taken as 4-byte values).
void substitute_missing(const Dataset& D, const EntryColumns& c, TextRef record, int32_t nv) {
    const bool real = static_cast<char>(D.get(CONV)) == 'F';
    for (int32_t k = 1; k <= nv; ++k) {
        if (4 * k > record.size()) break;
        char* v = record.data() + 4 * (k - 1);
        const int32_t m1 = EntryColumns::at32(c.md1, k), m2 = EntryColumns::at32(c.md2, k);
        if (real) {
            const float x = load_f32(v), c1 = std::bit_cast<float>(m1),
                        c2 = std::bit_cast<float>(m2);
            if (x == c1 || (c2 >= 0 ? x >= c2 : x <= c2)) store_f32(v, kMd1AbsentReal);
        } else {
            const int32_t x = load_i32(v);
            if (x == m1 || (m2 >= 0 ? x >= m2 : x <= m2)) store_i32(v, kMd1Absent);
        }
    }
}

// The loaded recode program's blocks as REXEC reads them, with the dataset's codes of the
// recode range (one per variable-list position).
RecodeBlocks recode_blocks(const Dataset& D) {
    Workspace& W = D.workspace();
    auto block = [&](int32_t word, int32_t count, int32_t size) {
        const int32_t n = std::max(count, 0) * size;
        return std::span<uint8_t>(n > 0 ? W.bytes(word, n) : nullptr, static_cast<size_t>(n));
    };
    const int32_t slot = RCLCOM.first_slot - 1;
    return RecodeBlocks{block(RCLCOM.atable, RCLCOM.NATAB, kAtabBytes),
                        block(RCLCOM.ltable, RCLCOM.NLTAB, kLtabBytes),
                        block(RCLCOM.reset, RCLCOM.NRSET, 4),
                        block(RCLCOM.constants, RCLCOM.NCONS, 4),
                        block(RCLCOM.values, RCLCOM.NVAR, 4),
                        block(D.get(MD1COL) + slot, RCLCOM.NVAR, 4),
                        block(D.get(MD2COL) + slot, RCLCOM.NVAR, 4)};
}

// The dictionary variables of the recode program from the case into the value array; false
// when a bad one passes the case over.
bool load_recode_values(const Dataset& D, const EntryColumns& c, TextView buffer,
                        const CaseLines& lines, int32_t run_mode) {
    Workspace& W = D.workspace();
    TextRef values = W.text(RCLCOM.values, 4 * RCLCOM.NVAR);
    char missing[4];
    store_f32(missing, kMd1AbsentReal);
    for (int32_t k = 1; k <= RCLCOM.NVAR; ++k) {
        const int32_t e = W.i16(RCLCOM.slots_a, k);
        if (e == 0) continue;
        const char type = static_cast<char>(c.typ[e - 1]);
        const int32_t at = 4 * (k - 1) + 1;
        int32_t status = 0;
        load_case_field(buffer, EntryColumns::at16(c.loc, e), EntryColumns::at16(c.wid, e),
                        EntryColumns::at16(c.dec, e), type, values, at,
                        type == 'A' ? TextView(missing, 4) : TextView(), status, lines);
        if (status != 0 &&
            !bad_field(D, values, EntryColumns::at16(c.var, e), EntryColumns::at32(c.md1, e),
                       EntryColumns::at32(c.md2, e), 0, at, 4, 'F', run_mode,
                       field_text(buffer, EntryColumns::at16(c.loc, e),
                                  EntryColumns::at16(c.wid, e))))
            return false;
    }
    return true;
}

// The values of the recode variables that are requested into their working fields; false
// when a bad one passes the case over.
bool store_recode_results(const Dataset& D, const EntryColumns& c, TextRef record,
                          int32_t run_mode) {
    Workspace& W = D.workspace();
    const TextView values = W.text(RCLCOM.values, 4 * RCLCOM.NVAR);
    for (int32_t k = 1; k <= RCLCOM.NVAR; ++k) {
        const int32_t i = W.i16(RCLCOM.slots_b, k);
        if (i == 0) continue;
        const char wtype = static_cast<char>(c.wtyp[i - 1]);
        const int32_t wloc = EntryColumns::at16(c.wloc, i), wwid = EntryColumns::at16(c.wwid, i);
        const int32_t wdec = EntryColumns::at16(c.wdec, i);
        const int32_t at = 4 * (k - 1) + 1;
        int32_t status = 0;
        bool too_wide = false;
        if (wtype == 'A') {
            const int32_t n = std::min(wwid, 4);
            CNVFLD(values, at, n, 0, 'A', record, wloc, n, 0, 'A', TextView(), status);
        } else {
            const float value = load_f32(values.data() + at - 1);
            const bool missing = value == kMd1AbsentReal || value == kMd2AbsentReal;
            CNVFLD(values, at, 4, 0, 'F', record, wloc, wwid, missing ? 0 : wdec, wtype, TextView(),
                   status);
            // A number that fails to go into a character field does not fit it.
            if (run_mode != 0 && (wtype == 'C' || wtype == 'D') &&
                (status != 0 || record(wloc) == '*')) {
                status = -1;
                too_wide = true;
            }
        }
        if (status != 0 &&
            !bad_field(D, record, EntryColumns::at16(c.var, i), EntryColumns::at32(c.md1, i),
                       EntryColumns::at32(c.md2, i), wdec, wloc, wwid, wtype, run_mode, TextView(),
                       too_wide))
            return false;
    }
    return true;
}

// Runs the recode program on the values in the value array; stmt OUT with result 5.
int32_t run_recode(const Dataset& D, int32_t& stmt) {
    RCEOF.at_end = D.get(EOFFLG);
    int32_t result = 0;
    REXEC(recode_blocks(D), result, stmt);
    return result;
}

// The REXEC error line, with the bound that ended the run when one did (bound: a message).
void print_recode_error(const Dataset& D, int32_t stmt, int32_t bound = 0) {
    constexpr std::string_view kFormat = "('0*****REXEC ERROR: CASE',I7,' RECODE STMT ',I4)";
    const FormatValue items[] = {D.get(NDELIV) + 1, stmt};
    std::vector<std::string> lines;
    format_write(kFormat, items, lines);
    for (const std::string& line : lines) PRTLIN(line);
    if (bound == 0 && RCEOF.bound_passed != 0) bound = msg::kRecodeInstructionBound;
    if (bound == msg::kRecodeInstructionBound) print_message(bound, {kMaxInstructionsPerCase});
    if (bound == msg::kRecodeReleaseBound) print_message(bound, {kMaxReleasesInARow});
}

// Whether the pass's cases may be taken as the lines ahead converted them: one record per
// case, and nothing else to be done to a case (no filter, recode program or missing-data
// substitution) but what the plan does, into a record of record_bytes (not a pass's own
// results). Every case of the pass meets these alike.
bool takes_made_cases(const Dataset& D, const Words& S, int32_t record_bytes) {
    if (S.get(NRECS) != 1 || S.get(RECFLG) != 0 || S.get(MDSUB) == 1 ||
        FLTCOM.term_count() > 0 || GETMOD() != 0 || ahead_results_to_pass(S.fcb().slot))
        return false;
    const std::optional<CasePlan> plan = case_plan(D, S);
    return plan && plan->count() == S.get(NV) && plan->record_needed() <= record_bytes;
}

// The next cases, at most most of them, whose one record each the lines ahead read and
// converted whole, taken at once with what read_case, convert_entries and deliver do to the
// descriptor and the file's control block for each; the case buffer holds the last of them.
// None, nothing done, when the next case is not such a one (CNVCAS reads it as usual).
MadeLines take_made_cases(const Dataset& D, const Words& S, size_t most) {
    // Not read once more, nor the recode program's end-of-file case.
    if (S.get(REPEAT) != 0 || S.get(EOFRUN) != 0) return {};
    DdfcbRecord& fcb = S.fcb();
    // Made only of lines that fill their record.
    const MadeLines made = take_made_lines(fcb.slot, most);
    if (made.count == 0) return made;
    const int32_t reclen = fcb.record_length, length = S.get(STATE);
    unsigned char* const block = D.workspace().bytes(
        D.case_buffer(), (buffer_words_of(length) + 1) * Workspace::kWordBytes);
    std::memcpy(block, made.last.data(), static_cast<size_t>(reclen));
    std::memset(block + reclen, '*', kCaseGuardBytes);
    store_i32(block + buffer_words_of(length) * Workspace::kWordBytes, reclen);
    fcb.tab_read = false;
    fcb.empty_read = false;
    fcb.text_length = static_cast<int16_t>(reclen);
    const auto n = static_cast<int32_t>(made.count);
    S.set(BADFLG, 0);
    S.set(NBADF, 0);
    S.add(NREAD, n);
    S.set(LASTBAD, kNoVariable);
    S.set(EOFFLG, 0);
    S.add(NDELIV, n);
    return made;
}

// A case that take_made_cases takes, its working fields into record; false, nothing done,
// for any other case.
bool deliver_made_case(const Dataset& D, const Words& S, TextRef record) {
    if (!reads_lines_ahead(S.fcb().slot) || !takes_made_cases(D, S, record.size())) return false;
    const MadeLines made = take_made_cases(D, S, 1);
    if (made.count == 0) return false;
    std::memcpy(record.data(), made.results, made.stride);
    return true;
}

// Count in a warning block, unless the dataset said the same count at the end of an earlier
// pass (a second pass over the same cases leaves out the same ones).
void say_count(const Dataset& D, DsdescWord said, int32_t count, int32_t number,
               std::initializer_list<FormatValue> items) {
    if (count == 0 || count == D.get(said)) return;
    D.set(said, count);
    EBEGIN(1);
    print_message(number, items);
    EEND();
}

}  // namespace

void say_pass_counts(int32_t dataset, Workspace& W) {
    const Dataset D(W, dataset);
    if (D.get(STATE) < 1) return;
    say_count(D, SKIPSAID, D.get(NSKIP), msg::kPassSkippedCases, {D.get(NSKIP), D.get(NREAD)});
    if (D.get(RECFLG) != 0)
        say_count(D, NOVALSAID, RCEOF.no_value, msg::kRecodeNoValue, {RCEOF.no_value});
}

void take_pass_counts_as_said(int32_t dataset, Workspace& W) {
    const Dataset D(W, dataset);
    if (D.get(STATE) < 1) return;
    D.set(SKIPSAID, D.get(NSKIP));
    D.set(NOVALSAID, RCEOF.no_value);
}

CaseLines case_lines_read(int32_t dataset, Workspace& W) {
    const Dataset D(W, dataset);
    return case_lines(D, Words(D));
}

int32_t BADDAT(TextRef record, int32_t& count, int32_t mode, int32_t number, int32_t md1,
               int32_t md2, int32_t decimals, int32_t location, int32_t width, char type,
               int32_t run_mode, int32_t& last, int32_t case_number) {
    ++count;
    if (mode == kStop) {
        if (number != last) {
            FixedText<5> id;
            VARID(number, id, 5, 2, 1);
            print_message(msg::kBadDataStop, {id.str(), case_number});
            last = number;
        }
        return 0;
    }
    if (mode != kMd1 && mode != kMd2) return 1;
    const int32_t code = mode == kMd1 ? md1 : md2;
    const bool absent = code == kMd1Absent || code == kMd2Absent;
    TextRef field = record.sub(location, width);
    char src[4];
    store_i32(src, code);
    int32_t status = 0;
    bool blank_fill = false;
    switch (type) {
        case 'F':
            CNVFLD(TextView(src, 4), 1, 4, 0, 'F', record, location, width, 0, 'F', kStars, status);
            break;
        case 'A':
            field.fill(kBlank);
            break;
        case 'D':
            if (absent) {
                field.fill(kBlank);
            } else {
                CNVFLD(TextView(src, 4), 1, 4, decimals, 'I', record, location, width, decimals,
                       'D', kStars, status);
            }
            break;
        default:
            blank_fill = absent && run_mode != 0;
            CNVFLD(TextView(src, 4), 1, 4, absent ? 0 : decimals, 'I', record, location, width,
                   absent ? 0 : decimals, type, blank_fill ? kBlanks : kStars, status);
            break;
    }
    // In run mode an absent code in a character field is written as blanks.
    if (blank_fill && type == 'C' && record(location) == '*') field.fill(kBlank);
    return 0;
}

void RDCASE(int32_t dataset, TextRef record, int32_t& status, Workspace& W) {
    const Dataset D(W, dataset);
    status = 0;
    if (D.get(STATE) < 1) open_data(D);
    const int32_t filter = D.get(FILTIX);
    if (filter != 0) {
        std::memcpy(FLTCOM.bytes.data(), W.bytes(filter, kFilterBytes), kFilterBytes);
    } else {
        FLTCOM.set_term_count(0);
    }
    CNVCAS(dataset, record, status, W);
}

MadeCases take_cases_made(int32_t dataset, int32_t most, int32_t record_bytes, Workspace& W) {
    const Dataset D(W, dataset);
    if (D.get(STATE) < 1) return {};  // RDCASE opens the data file
    const Words S(D);
    // RDCASE's filter, which the pass keeps.
    if (D.get(FILTIX) != 0) return {nullptr, 0, kNoCasesMade};
    FLTCOM.set_term_count(0);
    // A pass's own results need nothing of the record (open_worked_cases checked the rest).
    const bool pass_results = ahead_results_to_pass(S.fcb().slot);
    if (!reads_lines_ahead(S.fcb().slot) ||
        (!pass_results && !takes_made_cases(D, S, record_bytes)))
        return {nullptr, 0, kNoCasesMade};
    const MadeLines made = take_made_cases(D, S, static_cast<size_t>(std::max(most, 0)));
    return {made.results, static_cast<int32_t>(made.stride), static_cast<int32_t>(made.count)};
}

bool open_worked_cases(int32_t dataset, int32_t result_bytes, CaseWork work, Workspace& W) {
    const Dataset D(W, dataset);
    if (D.get(STATE) != 0) return false;  // not set up, or open already
    PassWork pass{result_bytes, std::move(work)};
    open_data(D, &pass);
    return D.get(STATE) > 0 && ahead_results_to_pass(D.fcb().slot);
}

void leave_cases_made(int32_t dataset, int32_t count, Workspace& W) {
    const Dataset D(W, dataset);
    const Words S(D);
    S.add(NREAD, -count);
    S.add(NDELIV, -count);
}

void CNVCAS(int32_t dataset, TextRef record, int32_t& status, Workspace& W) {
    const Dataset D(W, dataset);
    const Words S(D);
    if (deliver_made_case(D, S, record)) {
        status = 0;
        return;
    }
    LazyColumns c(D, S.get(NENTRY));
    // The buffer and the line lengths after it, fetched once for every read of the call.
    const int32_t buffer_length = S.get(STATE), nrecs = S.get(NRECS);
    unsigned char* const block =
        W.bytes(D.case_buffer(), (buffer_words_of(buffer_length) + nrecs) * Workspace::kWordBytes);
    TextRef buffer(reinterpret_cast<char*>(block), buffer_length);
    unsigned char* const lengths = block + buffer_words_of(buffer_length) * Workspace::kWordBytes;
    const int32_t nv = S.get(NV);
    const int32_t run_mode = GETMOD();
    // Outside run mode the pass's plan reads the usual fields; it holds for the whole pass.
    const std::optional<CasePlan> plan = run_mode == 0 ? case_plan(D, S) : std::nullopt;
    const bool recode = S.get(RECFLG) != 0;
    auto finish = [&](int32_t s) {
        status = s;
        CLSDS(dataset, 0, W);
    };
    // Missing-value substitution and the end of a delivered case.
    auto deliver = [&] {
        if (S.get(MDSUB) == 1) substitute_missing(D, *c, record, nv);
        if (S.get(BADFLG) != 0) {
            S.add(NBADC, 1);
            if (S.get(BADMODE) == kStop) return finish(2);
        }
        S.add(NDELIV, 1);
        status = 0;
    };
    // End of the data: the recode program's end-of-file run may still deliver one case. An
    // error in that run fails the reading like an error on any other case.
    auto end_of_data = [&] {
        S.set(EOFFLG, 1);
        if (!recode || RCEOF.run_at_end == 0) return finish(1);
        S.set(EOFRUN, 1);
        int32_t stmt = 0;
        const int32_t result = run_recode(D, stmt);
        if (result == kResultKeep) {
            if (!store_recode_results(D, *c, record, run_mode)) return finish(1);
            return deliver();
        }
        if (result == kResultReject || result == kResultRelease || result == kResultEnd)
            return finish(1);
        print_recode_error(D, stmt);
        finish(2);
    };
    bool again = S.get(REPEAT) != 0;  // the same input case once more
    // Whether a line of the case is short, known as it is read: a case of full lines needs
    // no look at the lengths kept beside the buffer.
    bool short_line = true;
    const char* made = nullptr;  // the case's fields converted ahead
    DdfcbRecord& fcb = S.fcb();
    auto lines_of_case = [&] {
        return short_line ? case_lines(D, S) : CaseLines{fcb.record_length, {}};
    };
    while (true) {
        if (!again) {
            if (S.get(EOFRUN) != 0) return finish(1);
            S.set(BADFLG, 0);
            S.set(NBADF, 0);
            if (!read_case(fcb, S, buffer, lengths, short_line, made)) return end_of_data();
            S.set(LASTBAD, kNoVariable);
            if (FLTCOM.term_count() > 0) {
                std::array<float, kFilterTerms> values{};
                if (!filter_term_values(D, *c, buffer, values, lines_of_case())) {
                    S.add(NFBAD, 1);
                    continue;
                }
                if (!FLTEVL(values)) continue;
            }
        }
        again = false;
        S.set(REPEAT, 0);
        S.set(EOFFLG, 0);
        const CaseLines lines = lines_of_case();
        if (!convert_entries(D, plan, c, buffer, lines, record, nv, run_mode, made)) continue;
        if (recode) {
            if (!load_recode_values(D, *c, buffer, lines, run_mode)) continue;
            if (S.get(BADFLG) != 0 && S.get(BADMODE) == kStop) {
                S.add(NBADC, 1);
                return finish(2);
            }
            int32_t stmt = 0;
            const int32_t result = run_recode(D, stmt);
            if (result == kResultReject) continue;
            if (result == kResultEnd) return end_of_data();
            if (result != kResultKeep && result != kResultRelease) {
                print_recode_error(D, stmt);
                return finish(2);
            }
            if (result == kResultRelease) {
                // A program that releases every case would deliver the same case for ever.
                S.add(NRELS, 1);
                if (S.get(NRELS) > kMaxReleasesInARow) {
                    print_recode_error(D, stmt, msg::kRecodeReleaseBound);
                    return finish(2);
                }
                S.set(REPEAT, 1);
            } else {
                S.set(NRELS, 0);
            }
            if (!store_recode_results(D, *c, record, run_mode)) continue;
        }
        return deliver();
    }
}

}  // namespace korva
