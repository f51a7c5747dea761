// TRANS's output dictionary when a code-label record of the input can no longer be fetched.
#include <gtest/gtest.h>

#include <memory>

#include "engine/programs/common/testing/lost_label_fixture.h"
#include "engine/programs/datamgmt/trans/trans_state.h"

namespace korva {
namespace {

using TransLostLabel = testing::LostLabelFixture;

TEST_F(TransLostLabel, TheStepIsToldToFailWithTransMessage) {
    expect_reported_as_a_failure(
        [&](int32_t ds) {
            auto s = std::make_unique<trans::TransState>();
            s->dataset = ds;
            s->count = 2;
            s->outv[0] = 1;
            s->outv[1] = 2;
            s->output_suffix.ref().assign(std::string_view("OUT"));
            return trans::TRNDIC(*s, W);
        },
        msg::kTrnLabelNotFetched);
}

}  // namespace
}  // namespace korva
