// The output dictionary TRANS and IMPEX write when a code-label record of the input can no
// longer be fetched: the dictionary ends before the missing record and the step is told to fail,
// with the program's own message.
#include "engine/programs/common/output_dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/cases/testing/dataset_fixture.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/programs/datamgmt/trans/trans_state.h"
#include "engine/programs/impex/impex_state.h"

namespace korva {
namespace {

using testing::descriptor;
using testing::t_record;

class UnfetchableLabel : public testing::DatasetFixture {
protected:
    // Dataset IN: SEX with two code labels and AGE. The label file keeps the variable and label
    // records in order (SEX, MALE, FEMALE, AGE); it then loses all from FEMALE on.
    int32_t open_with_a_lost_label() {
        put_dataset({descriptor(1, 2, 1), t_record(1, "SEX", 1, 1), "C   1             1  MALE",
                     "C   1             2  FEMALE", t_record(2, "AGE", 2, 2)},
                    {"135"});
        define("DICTOUT", "/mem/out.dic", 80);
        const int32_t ds = open({1, 2}, 'C', 1, 0, 0, 0, "101011");
        EXPECT_GT(ds, 0);
        EXPECT_EQ(NCARDS(), 4);
        DICCOM.isr09_records = 2;
        return ds;
    }

    // The dictionary written: the descriptor, SEX, its first label only, AGE never reached.
    void expect_cut_after_the_first_label() {
        const std::string dictionary = contents("/mem/out.dic");
        EXPECT_EQ(dictionary.size(), 3u * 82);
        EXPECT_NE(dictionary.find("MALE"), std::string::npos);
        EXPECT_EQ(dictionary.find("FEMALE"), std::string::npos);
        EXPECT_EQ(dictionary.find("AGE"), std::string::npos);
    }

    const int16_t outv[2] = {1, 2};
};

TEST_F(UnfetchableLabel, TheDictionaryEndsBeforeTheMissingRecord) {
    const int32_t ds = open_with_a_lost_label();
    program::OutputDictionary d;
    d.dataset = ds;
    d.ddname = TextView("DICTOUT");
    d.variables = outv;
    EXPECT_FALSE(program::write_output_dictionary(d, W));
    expect_cut_after_the_first_label();
    CLSDS(ds, 1, W);
}

TEST_F(UnfetchableLabel, TransAndImpexReportItAsAFailure) {
    struct Caller {
        const char* program;
        std::function<bool(int32_t)> write;
        int32_t message;
    };
    const Caller callers[] = {
        {"TRANS",
         [&](int32_t ds) {
             auto s = std::make_unique<trans::TransState>();
             s->dataset = ds;
             s->count = 2;
             s->outv[0] = 1;
             s->outv[1] = 2;
             s->output_suffix.ref().assign(std::string_view("OUT"));
             return trans::TRNDIC(*s, W);
         },
         msg::kTrnLabelNotFetched},
        {"IMPEX",
         [&](int32_t ds) {
             IXPAR = {};
             IXPAR.output_dictionary.ref().assign(std::string_view("DICTOUT"));
             return IXDICT(ds, W, outv);
         },
         msg::kImpLabelNotFetched},
    };
    for (const Caller& caller : callers) {
        SCOPED_TRACE(caller.program);
        reset();
        const int32_t ds = open_with_a_lost_label();
        const size_t before = blocks().size();
        EXPECT_FALSE(caller.write(ds));
        expect_cut_after_the_first_label();
        ASSERT_EQ(blocks().size(), before + 1);
        EXPECT_EQ(blocks().back().back().substr(1), format_message(caller.message).substr(1));
        CLSDS(ds, 1, W);
    }
}

}  // namespace
}  // namespace korva
