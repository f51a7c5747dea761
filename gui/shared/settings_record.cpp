/*
 * Completes, clears, copies and stores the settings of one analysis. SaveSettings and LoadSettings
 * share one binary layout in which a field is known by its position alone, so their order is the
 * format and both must change together. LoadSettings reads into locals and assigns the members
 * only after the whole file has proved readable, which keeps the record intact on failure. Neither
 * the copy nor the file carries every member.
 */
#include "gui/shared/settings_record.h"

#include "gui/shared/binary_store.h"
#include "gui/shared/data_table.h"

namespace korva::gui {

CSettingsRecord::CSettingsRecord(const CDataTable& table)
    : attrA(table.attrA), attrB(table.attrB), caseCount(table.ncases), caseCount2(table.ncases) {}

// Resets two fields, fills in defaults and returns optI as it was before, so a caller can still
// see that it was unset: 0 is returned while the member becomes 5.
int CSettingsRecord::Complete() {
    const int previous = optI;
    shortB = 0;
    shortC = 6;
    // An existing list keeps its size whatever listCapacity says now. A negative capacity counts
    // as 0, since the cast to size_t would make it a huge length.
    if (!list) list = std::make_unique<std::vector<int>>(static_cast<size_t>(listCapacity > 0 ? listCapacity : 0), 0);
    if (optI <= 0) optI = 5;
    if (shortE < 0) shortE = 0;
    return previous;
}

// The counts keep their values, so afterwards list must be tested for null before listCount is
// used, as SaveSettings does.
void CSettingsRecord::FreeMembers() {
    list.reset();
    strings.reset();
    bufA.clear();
    bufB.clear();
    perCase.reset();
    varListB.reset();
    buffer.clear();
}

void CSettingsRecord::CopyTo(CSettingsRecord& other) const {
    other.strings = strings ? std::make_unique<std::vector<std::string>>(*strings) : nullptr;
    other.attrA = attrA;
    other.optA = optA;
    other.optB = optB;
    other.caseCount = caseCount;
    other.shortB = shortB;
    other.textC = textC;
    other.shortC = shortC;
    other.listCapacity = listCapacity;
    other.listCount = listCount;
    // other ends with a list in either case, whereas strings and varListA become null when they
    // are null here.
    if (list) other.list = std::make_unique<std::vector<int>>(*list);
    else if (!other.list) other.list = std::make_unique<std::vector<int>>();
    other.caseCount2 = caseCount2;
    other.optD = optD;
    other.shortD = shortD;
    other.optE = optE;
    other.optF = optF;
    other.optG = optG;
    other.optH = optH;
    other.shortE = shortE;
    other.optI = optI;
    other.shortF = shortF;
    other.varListA = varListA ? std::make_unique<CWordArray>(*varListA) : nullptr;
    other.shortG = shortG;
    other.shortH = shortH;
}

int CSettingsRecord::SaveSettings(const std::string& path) const {
    BinaryWriter out;
    WriteStringArray(strings.get(), out);
    WriteCString(textA, out);
    out.Int(optA);
    out.Int(optB);
    out.Int(caseCount);
    out.Short(shortB);
    WriteCString(textC, out);
    out.Short(shortC);
    out.Short(0);  // the two bytes after shortC
    // Clipped to what list holds: listCount 8 with 5 stored elements writes 5, and no list writes
    // 0. Loading takes this number as listCount.
    const int n = list ? std::min<int>(listCount, static_cast<int>(list->size())) : 0;
    out.Int(n);
    for (int i = 0; i < n; ++i) out.Int((*list)[static_cast<size_t>(i)]);
    out.Int(optC);
    out.Int(caseCount2);
    out.Int(optD);
    out.Short(shortD);
    for (int v : {optE, optF, optG, optH, optI}) out.Int(v);
    out.Short(shortE);
    if (perCase && caseCount2 > 0) {
        out.Int(caseCount2);
        // A short perCase is filled up with zeros: with caseCount2 5 and 3 stored values, 5, the
        // three values and two zeros are written. LoadSettings accepts no other count than 0 or
        // caseCount2.
        for (int i = 0; i < caseCount2; ++i) out.Int(static_cast<size_t>(i) < perCase->size() ? (*perCase)[static_cast<size_t>(i)] : 0);
    } else {
        out.Int(0);
    }
    out.Short(shortF);
    WriteWordArray(varListA.get(), out);
    out.Short(shortG);
    WriteWordArray(varListB.get(), out);
    out.Short(shortH);
    // The record is assembled in memory first, so the file is touched only here.
    if (!out.WriteFile(path)) {
        if (box) {
            box("Impossible to open the file to write data");
            box(path);
        }
        return 0;
    }
    return 1;
}

int CSettingsRecord::LoadSettings(const std::string& path) {
    std::string bytes;
    // Returns 0 so that a failing step can report and leave in one statement; without a box
    // function it stays silent.
    auto fail = [this, &path](const char* text) {
        if (box) {
            box(text);
            box(path);
        }
        return 0;
    };
    if (!ReadBinaryFile(path, bytes)) return fail("Impossible to open the input file");
    BinaryReader in(std::move(bytes));
    std::unique_ptr<std::vector<std::string>> readStrings;
    std::string a, c;
    int32_t optA_ = 0, optB_ = 0, count_ = 0, n = 0, optC_ = 0, count2 = 0, optD_ = 0, pad = 0;
    int16_t shortB_ = 0, shortC_ = 0, shortD_ = 0, shortE_ = 0, shortF_ = 0, shortG_ = 0, shortH_ = 0, padShort = 0;
    int32_t opts[5] = {};
    std::unique_ptr<std::vector<int>> readList, readPerCase;
    std::unique_ptr<CWordArray> listA, listB;
    // The chain stops at the first read that fails. n is tested for its sign and against the
    // remaining input before a vector of that size is made, so a damaged count causes no huge
    // allocation.
    bool ok = ReadStringArray(readStrings, in) && ReadCString(a, in) && in.Int(optA_) && in.Int(optB_) &&
              in.Int(count_) && in.Short(shortB_) && ReadCString(c, in) && in.Short(shortC_) && in.Short(padShort) &&
              in.Int(n) && n >= 0 && in.Fits(n, 4);
    if (ok && n > 0) {
        readList = std::make_unique<std::vector<int>>(static_cast<size_t>(n));
        for (int& v : *readList) ok = ok && in.Int(v);
    }
    ok = ok && in.Int(optC_) && in.Int(count2) && in.Int(optD_) && in.Short(shortD_);
    for (int32_t& v : opts) ok = ok && in.Int(v);
    // pad is the number of perCase values, 0 when none were saved; otherwise it must repeat the
    // count2 read earlier.
    ok = ok && in.Short(shortE_) && in.Int(pad) && (pad == 0 || (pad == count2 && in.Fits(pad, 4)));
    if (ok && pad > 0) {
        readPerCase = std::make_unique<std::vector<int>>(static_cast<size_t>(pad));
        for (int& v : *readPerCase) ok = ok && in.Int(v);
    }
    // Bytes left over also make the file invalid, which catches a longer layout that happens to
    // read well up to here.
    ok = ok && in.Short(shortF_) && ReadWordArray(listA, in) && in.Short(shortG_) && ReadWordArray(listB, in) &&
         in.Short(shortH_) && in.Left() == 0;
    if (!ok) return fail("The file does not hold analysis settings");
    // No read can fail from here on, so the members are replaced together.
    strings = std::move(readStrings);
    textA = std::move(a);
    optA = optA_;
    optB = optB_;
    caseCount = count_;
    shortB = shortB_;
    textC = std::move(c);
    shortC = shortC_;
    listCount = n;
    // Null when the file held no elements; Complete creates a list in that case.
    list = std::move(readList);
    optC = optC_;
    caseCount2 = count2;
    optD = optD_;
    shortD = shortD_;
    // The order is that of the loop in SaveSettings, where optI comes fifth, ahead of shortE.
    optE = opts[0];
    optF = opts[1];
    optG = opts[2];
    optH = opts[3];
    optI = opts[4];
    shortE = shortE_;
    perCase = std::move(readPerCase);
    shortF = shortF_;
    varListA = std::move(listA);
    shortG = shortG_;
    varListB = std::move(listB);
    shortH = shortH_;
    return 1;
}

}  // namespace korva::gui
