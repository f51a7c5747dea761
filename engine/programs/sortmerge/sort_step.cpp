// SRTRUN, the sort or merge step the dispatcher runs after SORMER: the file names of SORTIN
// and SORTOUT, the key table, the engine, and the number of records handled.
#include <cstdio>
#include <string>

#include "engine/core/guarded_files.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/run_mode.h"
#include "engine/core/unit_table.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/sortmerge/sort_engine.h"
#include "engine/programs/sortmerge/sort_keys.h"

namespace korva {

namespace {

using program::Printing;
constexpr int32_t kListingUnit = 6;
constexpr int32_t kAllocateForReading = 1;
constexpr int32_t kAllocateForWriting = 0;
constexpr int32_t kOperationSort = 1;

// The file name of a definition name, allocated for reading or for writing (mode); an
// undefined name stops the engine in ALLUN.
FileName file_of(std::string_view ddname, int32_t mode) {
    DdName name;
    name.ref().assign(ddname);
    FileName file;
    int32_t unit = 0;
    int32_t reclen = 0;
    ALLUN(name, unit, file, reclen, mode);
    FREUNT(unit);
    return file;
}

void list_keys() {
    write_message(kListingUnit, msg::kSrtKeyHeading);
    for (int32_t k = 0; k < SRTCOM.nkeys; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "0%7s%4d%7s%4d%7s%4d%7s%c", "", int(k + 1), "",
                      int(SRTCOM.kpos[size_t(k)]), "", int(SRTCOM.klen[size_t(k)]), "",
                      SRTCOM.kord[size_t(k)] == 1 ? 'A' : 'D');
        write_unit_record(kListingUnit, std::string_view(line));
    }
}

}  // namespace

void SRTRUN(int32_t& rc) {
    rc = 0;
    const bool sort = RUNMOD.sormer_mode == kOperationSort;
    FileName input;
    // What the sort reads, its output may not replace.
    if (sort) guard_step_input(std::string_view("SORTIN"));
    if (sort) input = file_of("SORTIN", kAllocateForReading);
    const FileName output = file_of("SORTOUT", kAllocateForWriting);
    if (sort) PRTLNG(message_text(msg::kSrtInputName), input, kListingUnit);
    PRTLNG(message_text(msg::kSrtOutputName), output, kListingUnit);
    if (SRTCOM.nkeys == 0) program::fail_step(Printing::Paged, msg::kSrtNoKeys);
    list_keys();
    const int32_t result = sort ? SRTFIL(input.str(), output.str()) : MRGFIL(input.str(), output.str());
    if (result != 0) end_step();
    print_message(msg::kSrtRecords, {SRTCOM.nrec});
}

}  // namespace korva
