// SUBSET's output dictionary when the dictionary work file lacks a variable record: the
// dictionary ends at the record before, the renumbering table's work file is deleted and the
// failure is reported so that the step fails.
#include <gtest/gtest.h>

#include <memory>

#include "engine/cases/testing/dataset_fixture.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/files/logical_units.h"
#include "engine/programs/datamgmt/subset/subset_state.h"

namespace korva {
namespace {

using testing::descriptor;
using testing::t_record;

class SubsetDictionary : public testing::DatasetFixture {};

TEST_F(SubsetDictionary, MissingVariableRecordEndsTheDictionary) {
    // The table's work unit first, so that no dataset name takes its unit (an output on the
    // input data's file would be refused).
    int32_t ierr = 0;
    DEFUNT(5, std::string_view("FT05"), std::string_view("/mem/ft05.tmp"), 0, 1, ierr);
    ASSERT_EQ(ierr, 0);
    put_dataset({descriptor(1, 2, 1), t_record(1, "ID", 1, 3), t_record(2, "AGE", 4, 2)},
                {"00120"});
    define("DICTOUT", "/mem/out.dic", 80);
    const int32_t ds = open({1, 2}, 'C', 1, 0, 0, 0, "101011");
    ASSERT_GT(ds, 0);
    // The second variable's record is no longer in the work file.
    Dataset(W, ds).set_i32(TKCOL, 2, 0);

    auto s = std::make_unique<subset::SubsetState>();
    s->dataset = ds;
    s->output_count = 2;
    s->variables[0] = 1;
    s->variables[1] = 2;
    s->output_suffix.ref().assign(std::string_view("OUT"));
    s->renumbering_table = true;
    s->dictionary_print = subset::kPrintNone;
    EXPECT_EQ(subset::SUBDIC(*s, W), 1);

    const std::string dictionary = contents("/mem/out.dic");
    EXPECT_EQ(dictionary.substr(0, 20), "   3   1   2   1   1");
    EXPECT_EQ(dictionary.size(), 2u * 82) << "the descriptor and the first variable only";
    EXPECT_EQ(s->dictionary_records, 1);
    bool open = true;
    UISOPN(5, open);
    EXPECT_FALSE(open) << "the table's work unit is closed";
    EXPECT_EQ(contents("/mem/ft05.tmp"), "") << "and its file deleted";
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_EQ(blocks()[0].back().substr(1), format_message(msg::kSubRecordNotFetched).substr(1));
    CLSDS(ds, 1, W);
}

}  // namespace
}  // namespace korva
