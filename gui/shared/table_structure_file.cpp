// The structure file of a data table: counts, title, names, labels, selections, code labels,
// types and scales, in the storage forms of binary_store.h.
#include <algorithm>

#include "gui/shared/binary_store.h"
#include "gui/shared/data_table.h"

namespace korva::gui {

namespace {

// Writes a count and then that many bytes; a null vector is just the count 0. The count is n and
// not the vector's size, because ReadBytesField takes no count but 0 and the expected one. A
// shorter vector is filled with zeros and a longer one cut: {1, 2} with n = 3 gives 3, then 1, 2,
// 0.
void WriteBytesField(const std::vector<uint8_t>* bytes, int n, BinaryWriter& out) {
    if (!bytes) {
        out.Int(0);
        return;
    }
    out.Int(n);
    for (int i = 0; i < n; ++i) out.Byte(static_cast<size_t>(i) < bytes->size() ? (*bytes)[static_cast<size_t>(i)] : 0);
}

// A null and an empty vector both become the count 0, which ReadLabelArrays turns into a null
// pointer.
void WriteLabelArrays(const std::vector<CLabelArray>* arrays, BinaryWriter& out) {
    out.Int(arrays ? static_cast<int32_t>(arrays->size()) : 0);
    if (arrays)
        for (const CLabelArray& a : *arrays) WriteLabelArray(a, out);
}

// A count that is 0 or the expected one.
bool ReadCount(BinaryReader& in, int expected, int32_t& n) {
    // 0 stands for an absent field, so callers must test for it before they read any elements.
    return in.Int(n) && (n == 0 || n == expected);
}

// Up to limit arrays are accepted, not an exact number. The result goes to arrays only when every
// one has been read.
bool ReadLabelArrays(BinaryReader& in, int limit, std::shared_ptr<std::vector<CLabelArray>>& arrays) {
    int32_t n = 0;
    // The count comes from the file, so it is checked against the limit and the bytes left before
    // a vector of that size is allocated.
    if (!in.Int(n) || n < 0 || n > limit || !in.Fits(n, 4)) return false;
    if (n == 0) {
        arrays.reset();
        return true;
    }
    auto read = std::make_shared<std::vector<CLabelArray>>(static_cast<size_t>(n));
    for (CLabelArray& a : *read) {
        std::unique_ptr<std::vector<std::string>> strings;
        if (!ReadStringArray(strings, in)) return false;
        // An entry without strings keeps its default labels but still takes its place, so the
        // later arrays keep their indexes.
        if (strings) a.Labels() = std::move(*strings);
    }
    arrays = std::move(read);
    return true;
}

// Reads what WriteBytesField writes; the count 0 gives a null pointer, not an empty vector.
bool ReadBytesField(BinaryReader& in, int expected, std::shared_ptr<std::vector<uint8_t>>& bytes) {
    int32_t n = 0;
    if (!ReadCount(in, expected, n) || !in.Fits(n, 1)) return false;
    if (n == 0) {
        bytes.reset();
        return true;
    }
    std::string raw;
    if (!in.Bytes(raw, static_cast<size_t>(n))) return false;
    bytes = std::make_shared<std::vector<uint8_t>>(raw.begin(), raw.end());
    return true;
}

// The length has no expected value to be compared with, so only the bytes left in the file bound
// it.
bool ReadTextField(BinaryReader& in, std::shared_ptr<std::string>& text) {
    int32_t n = 0;
    if (!in.Int(n) || !in.Fits(n, 1)) return false;
    if (n == 0) {
        text.reset();
        return true;
    }
    auto read = std::make_shared<std::string>();
    if (!in.Bytes(*read, static_cast<size_t>(n))) return false;
    text = std::move(read);
    return true;
}

// Each value takes four bytes, hence Fits(n, 4) ahead of the allocation. A failure leaves ints as
// it was.
bool ReadIntsField(BinaryReader& in, int expected, std::shared_ptr<std::vector<int>>& ints) {
    int32_t n = 0;
    if (!ReadCount(in, expected, n) || !in.Fits(n, 4)) return false;
    if (n == 0) {
        ints.reset();
        return true;
    }
    auto read = std::make_shared<std::vector<int>>(static_cast<size_t>(n));
    for (int& v : *read)
        if (!in.Int(v)) return false;
    ints = std::move(read);
    return true;
}

}  // namespace

// The order of the fields is the format: nothing in the file names them, so a change here needs
// the same change in LoadStructure. Returns 1 when the file was written, else 0.
int CDataTable::SaveStructure(const std::string& path) const {
    BinaryWriter out;
    out.Int(reserved1);
    WriteCString(title, out);
    out.Int(nvars);
    out.Int(ngenerated);
    out.Int(ntotal);
    // ngenerated goes out a second time; LoadStructure refuses a file whose two copies differ.
    out.Int(ngenerated);
    out.Int(ncases);
    if (varBuf1) {
        out.Int(ntotal);
        // ntotal values are promised by the count above, so missing ones are written as 0.
        for (int i = 0; i < ntotal; ++i) out.Int(static_cast<size_t>(i) < varBuf1->size() ? (*varBuf1)[static_cast<size_t>(i)] : 0);
    } else {
        out.Int(0);
    }
    WriteLabelArrays(codeLabels.get(), out);
    WriteLabelArrays(spareArray.get(), out);
    WriteBytesField(varTypes.get(), nvars, out);
    WriteBytesField(varSelect.get(), ntotal, out);
    WriteBytesField(nameSelect.get(), ntotal, out);
    out.Int(names ? static_cast<int32_t>(names->size()) : 0);
    if (names) out.Bytes(names->data(), names->size());
    out.Int(labels ? static_cast<int32_t>(labels->size()) : 0);
    if (labels) out.Bytes(labels->data(), labels->size());
    if (scales) {
        out.Int(nvars);
        for (int i = 0; i < nvars; ++i) out.Int(static_cast<size_t>(i) < scales->size() ? (*scales)[static_cast<size_t>(i)] : 0);
    } else {
        out.Int(0);
    }
    return out.WriteFile(path) ? 1 : 0;
}

// Returns 1 on success. On failure it shows a message and then the path in a second box, returns 0
// and leaves the table unchanged.
int CDataTable::LoadStructure(const std::string& path) {
    std::string bytes;
    if (!ReadBinaryFile(path, bytes)) {
        Box("Impossible to open file to read data structure");
        Box(path);
        return 0;
    }
    BinaryReader in(std::move(bytes));
    // Everything is read into a separate table first, so that a file that fails halfway cannot
    // leave this one half replaced.
    CDataTable read;
    int32_t generatedAgain = 0;
    bool ok = in.Int(read.reserved1) && ReadCString(read.title, in) && in.Int(read.nvars) && in.Int(read.ngenerated) &&
              in.Int(read.ntotal) && in.Int(generatedAgain) && in.Int(read.ncases);
    // These counts size the fields below, so they are checked first. 5 variables and 2 generated
    // ones need a total of 7; the sum is taken in 64 bits because two large counts could overflow
    // an int.
    ok = ok && read.nvars >= 0 && read.ngenerated >= 0 && read.ncases >= 0 && generatedAgain == read.ngenerated &&
         static_cast<int64_t>(read.nvars) + read.ngenerated == read.ntotal;
    // && reads the fields strictly in the order SaveStructure wrote them and stops at the first
    // that fails. Bytes left over at the end also fail the file.
    ok = ok && ReadIntsField(in, read.ntotal, read.varBuf1) && ReadLabelArrays(in, read.nvars, read.codeLabels) &&
         ReadLabelArrays(in, 0x7fffffff, read.spareArray) && ReadBytesField(in, read.nvars, read.varTypes) &&
         ReadBytesField(in, read.ntotal, read.varSelect) && ReadBytesField(in, read.ntotal, read.nameSelect) &&
         ReadTextField(in, read.names) && ReadTextField(in, read.labels) && ReadIntsField(in, read.nvars, read.scales) &&
         in.Left() == 0;
    if (!ok) {
        Box("The file does not hold a data structure");
        Box(path);
        return 0;
    }
    // Nothing from here on can reject the file.
    reserved1 = read.reserved1;
    title = std::move(read.title);
    nvars = read.nvars;
    ngenerated = read.ngenerated;
    ntotal = read.ntotal;
    ncases = read.ncases;
    varBuf1 = std::move(read.varBuf1);
    codeLabels = std::move(read.codeLabels);
    spareArray = std::move(read.spareArray);
    varTypes = std::move(read.varTypes);
    varSelect = std::move(read.varSelect);
    nameSelect = std::move(read.nameSelect);
    names = std::move(read.names);
    labels = std::move(read.labels);
    scales = std::move(read.scales);
    // The file holds no nameList_, so the one from before the load is dropped rather than kept
    // beside the new names.
    nameList_.reset();
    return 1;
}

}  // namespace korva::gui
