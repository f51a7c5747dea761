// A dataset whose label file loses a code-label record after the dictionary is opened, for the
// tests of the programs that write an output dictionary through write_output_dictionary.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/cases/testing/dataset_fixture.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"

namespace korva::testing {

class LostLabelFixture : public DatasetFixture {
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

    // A program's dictionary writer on the dataset: it reports the failure, the dictionary ends
    // before the lost record, and the program's own message is its one block.
    void expect_reported_as_a_failure(const std::function<bool(int32_t)>& write, int32_t message) {
        const int32_t ds = open_with_a_lost_label();
        const size_t before = blocks().size();
        EXPECT_FALSE(write(ds));
        expect_cut_after_the_first_label();
        ASSERT_EQ(blocks().size(), before + 1);
        EXPECT_EQ(blocks().back().back().substr(1), format_message(message).substr(1));
        CLSDS(ds, 1, W);
    }

    const int16_t outv[2] = {1, 2};
};

}  // namespace korva::testing
