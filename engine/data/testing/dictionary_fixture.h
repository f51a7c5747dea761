// Test fixture of the data layer: the job-control fixture's memory platform, listing and
// message database, fresh dictionary, work-file, listing and filter records and workspace,
// definition names for a dictionary, a data file and ISR09 on memory files, compiled filters,
// and helpers to build dictionary records by column.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/testing/jobctl_fixture.h"
#include "engine/core/unit_table.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/filter_statements.h"
#include "engine/data/keyed_work_files.h"

namespace korva::testing {

inline const std::vector<std::string> kSurveyDictionary = {
#include "engine/data/testdata/survey_dic.inc"
};
inline const std::vector<std::string> kSurveyData = {
#include "engine/data/testdata/survey_dat.inc"
};

// One record of 80 columns from (column, text) pieces.
inline std::string columns(std::initializer_list<std::pair<int, std::string>> pieces) {
    std::string r(80, ' ');
    for (const auto& [col, text] : pieces)
        r.replace(static_cast<size_t>(col - 1), text.size(), text);
    return r;
}

// A format-1 variable record; md codes and the others as written in their columns.
inline std::string t_record(int number, const std::string& name, int location, int width,
                            const std::string& decimals = "", const std::string& type = "",
                            const std::string& md1 = "", const std::string& md2 = "") {
    auto right = [](const std::string& s, size_t w) { return std::string(w - s.size(), ' ') + s; };
    return columns({{1, "T"},
                    {2, right(std::to_string(number), 4)},
                    {7, name},
                    {32, right(std::to_string(location), 4)},
                    {36, right(std::to_string(width), 4)},
                    {40, decimals},
                    {41, type},
                    {45, md1.empty() ? "" : right(md1, 7)},
                    {52, md2.empty() ? "" : right(md2, 7)}});
}

inline std::string descriptor(int first, int last, int per_case, char format = '1') {
    auto right = [](int v) {
        std::string s = std::to_string(v);
        return std::string(4 - s.size(), ' ') + s;
    };
    return columns({{4, "3"},
                    {5, right(first)},
                    {9, right(last)},
                    {13, right(per_case)},
                    {20, std::string(1, format)}});
}

class DictionaryFixture : public JobctlFixture {
protected:
    DictionaryFixture() { reset(); }
    void SetUp() override {
        JobctlFixture::SetUp();
        reset();
    }

    void reset() {
        DICCOM = DiccomRecord{};
        ISRCOM = IsrcomRecord{};
        LSTCOM = LstcomRecord{};
        FLTCOM = FltcomRecord{};
        WSFREE(-5);
        define("ISR09", "/mem/isr09.tmp");
    }

    void define(const std::string& name, const std::string& path, int32_t reclen = 0) {
        int32_t ierr = -1;
        DEFDD(name, path, reclen, 1, ierr);
        ASSERT_EQ(ierr, 0) << name;
    }

    // The dictionary and data files of dataset "IN" (data records of reclen columns).
    void put_dataset(const std::vector<std::string>& dictionary,
                     const std::vector<std::string>& data, int32_t reclen = 80) {
        put_crlf("/mem/in.dic", dictionary);
        put_crlf("/mem/in.dat", data);
        define("DICTIN", "/mem/in.dic", 80);
        define("DATAIN", "/mem/in.dat", reclen);
    }

    // A compiled filter of the text placed in the workspace; its word index.
    int32_t filter_block(const std::string& text) {
        place_statement(text);
        int32_t status = 0;
        std::array<unsigned char, kFilterBytes> compiled{};
        FLTSTR(compiled, static_cast<int32_t>(text.size()), status);
        EXPECT_EQ(status, 0) << text;
        int32_t nbytes = kFilterBytes;
        const int32_t index = WSGET(nbytes, 1);
        std::memcpy(W.bytes(index, kFilterBytes), compiled.data(), kFilterBytes);
        return index;
    }

    Workspace W;
    int32_t reclen = 0;
};

}  // namespace korva::testing
