// The output dictionary the programs write when a code-label record of the input can no longer
// be fetched: the dictionary ends before the missing record and the step is told to fail.
#include "engine/programs/common/output_dictionary.h"

#include <gtest/gtest.h>

#include "engine/programs/common/testing/lost_label_fixture.h"

namespace korva {
namespace {

using OutputDictionaryLostLabel = testing::LostLabelFixture;

TEST_F(OutputDictionaryLostLabel, TheDictionaryEndsBeforeTheMissingRecord) {
    const int32_t ds = open_with_a_lost_label();
    program::OutputDictionary d;
    d.dataset = ds;
    d.ddname = TextView("DICTOUT");
    d.variables = outv;
    EXPECT_FALSE(program::write_output_dictionary(d, W));
    expect_cut_after_the_first_label();
    CLSDS(ds, 1, W);
}

}  // namespace
}  // namespace korva
