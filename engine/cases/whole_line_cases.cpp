// Whole lines made into working records off the program thread; see whole_line_cases.h.
#include "engine/cases/whole_line_cases.h"

#include <array>
#include <cstring>

#include "engine/cases/case_plan.h"
#include "engine/core/run_mode.h"
#include "engine/data/entry_columns.h"
#include "engine/data/raw_case_field.h"
#include "engine/files/field_conversion.h"

namespace korva {

namespace {

// Copies a dataset's entry columns and plan into an object of its own, then turns single lines
// into working records from that copy alone. The of() step does all the refusing that depends on
// the dataset, so convert() has only the line and its fields left to judge. A line is copied into
// a guarded stack buffer and goes through the plan if one was kept, with convert_entry() taking
// the fields the plan hands back; otherwise convert_entry() takes every entry in turn.
constexpr int32_t kDataReadMax = 4096;  // longest data record, as the reader reads it

}  // namespace

std::optional<WholeLineCases> WholeLineCases::of(const Dataset& D) {
    const int32_t nv = D.get(NV), entries = D.get(NENTRY);
    if (D.get(NRECS) != 1 || D.get(RECFLG) != 0 || D.get(MDSUB) == 1 || D.get(FILTIX) != 0 ||
        D.get(BINREC) != 0 || GETMOD() != 0 || D.get(STATE) < 1 || nv < 1 || nv > entries)
        return std::nullopt;
    WholeLineCases cases;
    cases.reclen_ = D.fcb().record_length;
    cases.record_length_ = D.get(RECLEN);
    // The upper bound is what lets convert() copy reclen_ bytes into its fixed stack buffer: a
    // record of 4096 columns still leaves room for the guard bytes.
    if (cases.reclen_ < 1 || cases.reclen_ > kDataReadMax || cases.record_length_ < 1)
        return std::nullopt;
    const EntryColumns c(D, entries);
    for (int32_t k = 1; k <= nv; ++k) {
        if (EntryColumns::at16(c.var, k) <= 0) return std::nullopt;
        Entry e{EntryColumns::at16(c.loc, k),
                EntryColumns::at16(c.wid, k),
                EntryColumns::at16(c.dec, k),
                EntryColumns::at16(c.wloc, k),
                EntryColumns::at16(c.wwid, k),
                EntryColumns::at16(c.wdec, k),
                static_cast<char>(c.typ[k - 1]),
                static_cast<char>(c.wtyp[k - 1]),
                false};
        e.checked = D.get(CPYCHK) != 0 && e.type == 'C' && e.wtype == 'C' && e.wid == e.wwid &&
                    e.dec == e.wdec;
        // The working field inside the record; a field past the record is bad data.
        if (e.wloc < 1 || e.wwid < 1 || e.wloc - 1 > cases.record_length_ - e.wwid ||
            e.loc < 1 || e.wid < 1 || e.loc - 1 > cases.reclen_ - e.wid)
            return std::nullopt;
        // Entry k lands at index k - 1, which the plan's callback in convert() relies on.
        cases.entries_.push_back(e);
    }
    if (const int32_t at = D.get(PLANIX); at != 0) {
        const unsigned char* bytes = D.workspace().bytes(at, CasePlan::bytes_for(nv));
        cases.plan_.assign(bytes, bytes + CasePlan::bytes_for(nv));
        CasePlan plan(cases.plan_.data());
        // A plan for another number of entries, or one reaching past the working record, is
        // dropped; an empty plan_ sends convert() through the entries one by one.
        if (plan.count() != nv || plan.record_needed() > cases.record_length_) cases.plan_.clear();
    }
    return cases;
}

// As the reader converts an entry of a case of full lines outside run mode.
bool WholeLineCases::convert_entry(const Entry& e, const char* buffer, char* record) const {
    const TextView source(buffer, reclen_ + kCaseGuardBytes);
    int32_t status = 0;
    convert_field(source, e.loc, e.wid, e.dec, e.type, TextRef(record, record_length_), e.wloc,
                  e.wwid, e.wdec, e.wtype, status);
    // The number goes to a scratch value that is thrown away: only the status counts, and the
    // copied characters stay in the record.
    if (status == 0 && e.checked) {
        char value[8];
        CNVFLD(source, e.loc, e.wid, e.dec, e.type, TextRef(value, 8), 1, 8, 0, 'F', TextView(),
               status);
    }
    return status == 0;
}

bool WholeLineCases::convert(std::string_view line, char* record) const {
    const auto reclen = static_cast<std::size_t>(reclen_);
    // With reclen_ 80, a line of 79 bytes is refused, while one of 100 is taken and its last 20
    // bytes are ignored.
    if (line.size() < reclen) return false;
    std::array<char, kDataReadMax + kCaseGuardBytes> buffer;
    std::memcpy(buffer.data(), line.data(), reclen);
    // The buffer starts uninitialised, so the bytes just past the record, which the source view in
    // convert_entry() also covers, must be set before any field is read.
    std::memset(buffer.data() + reclen, '*', kCaseGuardBytes);
    if (!plan_.empty()) {
        // The plan's copy is only read.
        const CasePlan plan(const_cast<unsigned char*>(plan_.data()));
        return plan.convert(buffer.data(), record, [&](int32_t k) {
            return convert_entry(entries_[static_cast<std::size_t>(k - 1)], buffer.data(), record);
        });
    }
    // Stops at the first bad field, leaving the earlier ones already written in the record.
    for (const Entry& e : entries_)
        if (!convert_entry(e, buffer.data(), record)) return false;
    return true;
}

}  // namespace korva
