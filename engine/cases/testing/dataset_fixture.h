// Test fixture of the case layer: the dictionary fixture, with datasets opened (OPNDIC,
// SETDIC) and their cases read (RDCASE) as the programs open and read them.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/data/testing/dictionary_fixture.h"

namespace korva::testing {

class DatasetFixture : public DictionaryFixture {
protected:
    // One OPNDIC call; the arguments the call writes are written back here.
    struct OpenCall {
        std::string_view name = "IN";  // dataset suffix
        std::vector<int16_t> vars;     // the variables asked for; OUT all of them when count < 0
        int32_t count = 0;             // entries of vars; < 0: every variable, at most -count
        std::string_view options = "010000";
        char conv = 'F';
        int32_t badmode = 2;
        int32_t mdsub = 0, filter = 0, listing = 0;
    };
    // Makes the call (without SETDIC); the dataset's identifier, -1 when the open failed.
    int32_t open_dataset(OpenCall& call) {
        int32_t ds = dataset_suffix(call.name);
        int32_t length = 0, recflag = 0;
        call.vars.resize(std::max<size_t>(call.vars.size(), 1));
        OPNDIC(ds, call.options, call.listing, length, call.count, call.vars, call.conv,
               call.badmode, call.mdsub, call.filter, recflag, W);
        return ds;
    }

    // Opens dataset "IN" for vars and lays out its working record; -1 when the open failed.
    int32_t open(std::vector<int16_t> vars, char conv = 'F', int32_t badmode = 2, int32_t mdsub = 0,
                 int32_t filter = 0, int32_t listing = 0, std::string_view options = "010000") {
        const auto count = static_cast<int32_t>(vars.size());
        OpenCall call{.vars = std::move(vars),
                      .count = count,
                      .options = options,
                      .conv = conv,
                      .badmode = badmode,
                      .mdsub = mdsub,
                      .filter = filter,
                      .listing = listing};
        const int32_t ds = open_dataset(call);
        requested = call.vars;
        if (ds > 0) SETDIC(ds, reclen, W);
        return ds;
    }

    // Reads every case as 4-byte reals (conversion "F"); status of the last call OUT.
    std::vector<std::vector<float>> read_all(int32_t ds, int32_t& status, int nv) {
        std::vector<std::vector<float>> cases;
        std::string record(static_cast<size_t>(std::max(reclen, 4)), ' ');
        while (true) {
            RDCASE(ds, record, status, W);
            if (status != 0) return cases;
            std::vector<float> values(static_cast<size_t>(nv));
            std::memcpy(values.data(), record.data(), 4 * static_cast<size_t>(nv));
            cases.push_back(values);
            if (cases.size() > 1000) return cases;
        }
    }

    std::vector<int16_t> requested;
};

}  // namespace korva::testing
