// IMPEX's output dictionary when a code-label record of the input can no longer be fetched.
#include <gtest/gtest.h>

#include "engine/programs/common/testing/lost_label_fixture.h"
#include "engine/programs/impex/impex_state.h"

namespace korva {
namespace {

using ImpexLostLabel = testing::LostLabelFixture;

TEST_F(ImpexLostLabel, TheStepIsToldToFailWithImpexMessage) {
    expect_reported_as_a_failure(
        [&](int32_t ds) {
            IXPAR = {};
            IXPAR.output_dictionary.ref().assign(std::string_view("DICTOUT"));
            return IXDICT(ds, W, outv);
        },
        msg::kImpLabelNotFetched);
}

}  // namespace
}  // namespace korva
