// Masking, Unmasking and mask files through the menus of the survey's matrix window (a copy of
// the survey in a fresh folder, so that its mask file is written there).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/plotview/mask_file.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/core/file_replace.h"

namespace korva::gui::testing {
namespace {

#include "gui/plotview/testdata/mask_reference.inc"
#include "gui/plotview/testdata/matrix_reference.inc"

namespace ui = korva::ui;
namespace ids = plotview_ids;
namespace fs = std::filesystem;

// Reads in binary mode so that no line-end translation changes the bytes compared. A file that
// cannot be opened gives an empty string, not an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test works on its own copy of the survey. The member m points at the plot of the current
// matrix window, so a test that opens a file again must fetch it anew with Matrix() before using
// it.
class SurveyMasking : public PlotviewRun {
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can use m without
    // checking it for null first.
    void SetUp() override {
        for (const char* ext : {".dat", ".dic"})
            fs::copy_file(std::string(KORVA_EXAMPLES_DIR) + "/survey" + ext, dir.file(std::string("survey") + ext));
        survey = dir.file("survey.dat");
        Start();
        Open(survey);
        ASSERT_NE(View(), nullptr);
        // The references were drawn for the matrix window at 320 x 240.
        ui::set_child_geometry(*View(), {0, 0, 320, 240});
        View()->redraw();
        m = Matrix();
        ASSERT_NE(m, nullptr);
    }
    // Gives the 0-based numbers of the cases whose shown flag is 0, in ascending order, so the
    // result compares directly with kRefBrushed.
    std::vector<int> Hidden() const {
        std::vector<int> out;
        for (int i = 0; i < m->m_nCases; ++i)
            if (!m->m_pCaseShown[static_cast<size_t>(i)]) out.push_back(i);
        return out;
    }
    void MaskTheReferenceBrush() {
        BrushIn(*View(), 1, 0, kRefBrush);
        Send(ids::kMasking);
    }
    std::string survey;
    CMatPlotObject* m = nullptr;
};

TEST_F(SurveyMasking, MaskingHidesTheBrushedCasesAndFitsTheAxesToTheOthers) {
    EXPECT_FALSE(app.Frame().command_state(ids::kUnmasking).enabled);
    MaskTheReferenceBrush();
    EXPECT_EQ(Hidden(), kRefBrushed);
    // Masking uses up the brush: the brush kind is back to 0, so a second Masking would find
    // nothing brushed.
    EXPECT_EQ(m->m_nBrushKind, 0);
    ASSERT_EQ(m->m_maskSteps.size(), 1u);
    EXPECT_TRUE(app.Frame().command_state(ids::kUnmasking).enabled);
    EXPECT_TRUE(app.Frame().command_state(ids::kSaveMasked).enabled);
    for (int v = 0; v < 3; ++v) {
        // The expected range is worked out afresh from the coded values and the shown flags, so a
        // hidden outlying case must no longer stretch the axis.
        const ScaleEntry fitted = PositionRange(m->m_nCases, Doc()->m_ppCodedValues[static_cast<size_t>(v)].data(),
                                                m->m_pCaseShown.data());
        EXPECT_EQ(m->m_pAxisWindow[static_cast<size_t>(v)].range, fitted.range) << v;
        EXPECT_EQ(m->m_pAxisWindow[static_cast<size_t>(v)].minimum, fitted.minimum) << v;
    }
}

// Info counts the cases the matrix was made of: masking hides some from the plots, the
// histograms and Cell info, but they stay cases of the window.
TEST_F(SurveyMasking, InfoCountsTheWindowsCasesMaskedOrNot) {
    MaskTheReferenceBrush();
    ASSERT_FALSE(Hidden().empty());
    // The answer is queued before the command, because the box opens and is answered while the
    // command runs.
    responder.answer_box(ui::kIdOk);
    Send(ids::kInfo);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Cases in the file: 18\nSelected variables: 7\nActive cases: 18"),
              std::string::npos)
        << responder.box_log()[0];
}

TEST_F(SurveyMasking, MaskTwiceUnmaskOnceBringsBackOnlyTheSecondStep) {
    MaskTheReferenceBrush();
    // Nothing brushed: no step.
    Send(ids::kBrush);
    Send(ids::kMasking);
    EXPECT_EQ(m->m_maskSteps.size(), 1u);
    Send(ids::kBrush);
    // The brush covers the whole of another cell, so this step hides further cases on top of the
    // first one's.
    BrushIn(*View(), 2, 1, {0, 0, m->m_nCellW, m->m_nCellH});
    Send(ids::kMasking);
    ASSERT_EQ(m->m_maskSteps.size(), 2u);
    Send(ids::kUnmasking);
    // Steps are undone last first: the cases of the first step stay hidden until the second
    // Unmasking.
    EXPECT_EQ(Hidden(), kRefBrushed);
    Send(ids::kUnmasking);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_FALSE(app.Frame().command_state(ids::kUnmasking).enabled);
}

TEST_F(SurveyMasking, SavedMaskingAppliedAfterANewOpenGivesThePictureAfterMasking) {
    MaskTheReferenceBrush();
    // Taken before the reopen, as the picture that the applied mask file has to reproduce bit for
    // bit.
    const ui::Dib masked = ui::grab_view(*View());
    Send(ids::kSaveMasked);
    const std::string bytes = FileBytes(dir.file("survey.msk"));
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), kRefMaskFile);

    Open(survey);
    ASSERT_NE(View(), nullptr);
    // The reopened survey has a new window, which needs the same 320 x 240 size again or the two
    // pictures could not match.
    ui::set_child_geometry(*View(), {0, 0, 320, 240});
    View()->redraw();
    m = Matrix();
    ASSERT_NE(m, nullptr);
    // Opening the survey does not apply the mask file beside it; the cases stay shown until Apply
    // masking is sent.
    EXPECT_TRUE(Hidden().empty());
    // The current cell is the brush cell after brushing: the same cell here.
    const ui::Point c = CellProbe{m}.Corner(1, 0);
    ui::click_at(*View(), c.x + 3, c.y + 3);
    Send(ids::kApplyMasking);
    EXPECT_EQ(Hidden(), kRefBrushed);
    // Applying a file counts as one step, however many cases it hides.
    EXPECT_EQ(m->m_maskSteps.size(), 1u);
    EXPECT_EQ(ui::grab_view(*View()).bits, masked.bits);
    // Applying it again hides nothing more: no step.
    Send(ids::kApplyMasking);
    EXPECT_EQ(m->m_maskSteps.size(), 1u);
}

TEST_F(SurveyMasking, AMissingMaskFileIsSaidAndAFailedSaveKeepsTheEarlierFile) {
    responder.answer_box(ui::kIdOk);
    Send(ids::kApplyMasking);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Masking file not found"), std::string::npos);

    MaskTheReferenceBrush();
    Send(ids::kSaveMasked);
    const std::string before = FileBytes(dir.file("survey.msk"));
    // With the masking undone, a save that did go through would write other contents, so equal
    // bytes below show that the earlier file was kept.
    Send(ids::kUnmasking);
    responder.answer_box(ui::kIdOk);
    {
        // The limit holds for this block, where it makes the save fail.
        ui::FileSizeLimit full(20);
        m->OnSaveMaskedCases();
    }
    ASSERT_EQ(responder.box_log().size(), 2u);
    EXPECT_NE(responder.box_log()[1].find(" Impossible to create mask file"), std::string::npos);
    EXPECT_EQ(FileBytes(dir.file("survey.msk")), before);
}

TEST_F(SurveyMasking, ADataFileNameWithoutADotLeavesBothFileCommandsIdle) {
    MaskTheReferenceBrush();
    Doc()->m_strDataFile = dir.file("survey");
    Send(ids::kSaveMasked);
    Send(ids::kApplyMasking);
    // Neither command shows a box, not even Apply, which reports a missing mask file when the data
    // file's name has a dot.
    EXPECT_TRUE(responder.box_log().empty());
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().extension(), ".msk") << e.path();
}

TEST_F(SurveyMasking, AMaskFileOfAnotherDataFileChangesNothing) {
    MaskTheReferenceBrush();
    Send(ids::kSaveMasked);
    std::string bytes = FileBytes(dir.file("survey.msk"));
    bytes[0] = 19;  // a file of 19 cases
    dir.write("survey.msk", bytes);
    // Shows all cases again, so that any case hidden afterwards could come only from the Apply.
    Send(ids::kUnmasking);
    Send(ids::kApplyMasking);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_TRUE(responder.box_log().empty());
}

// Masking not saved goes with its document only with the user's leave: File Open and Exit ask
// first (No keeps it, before any dialog); saved masking, or an Apply of the saved file alone,
// closes without a question.
TEST_F(SurveyMasking, FileOpenAndExitAskBeforeDroppingMaskingNotSaved) {
    MaskTheReferenceBrush();
    const size_t hidden = Hidden().size();
    ASSERT_GT(hidden, 0u);
    const CVplotsDoc* masked = Doc();
    responder.answer_box(ui::kIdNo);
    Send(ui::kIdFileOpen);  // no Open dialog follows a No: none is answered
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("discards the masking of " + std::to_string(hidden) + " cases"),
              std::string::npos)
        << responder.box_log()[0];
    // The same document object is still there, not a new one opened from the same file.
    EXPECT_EQ(Doc(), masked);
    EXPECT_EQ(Hidden().size(), hidden);

    responder.answer_box(ui::kIdNo);
    app.Frame().close();
    korva::ui::process_events();
    EXPECT_EQ(responder.box_log().size(), 2u);
    EXPECT_TRUE(app.Frame().isVisible());
    EXPECT_EQ(Doc(), masked);

    responder.answer_box(ui::kIdYes);
    // The Yes queued above answers the question about the masking, which raises the box count from
    // 2 to 3, and the Open then goes on.
    Open(survey);
    EXPECT_EQ(responder.box_log().size(), 3u);
    m = Matrix();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(SurveyMasking, SavedMaskingAndItsApplyCloseWithoutAQuestion) {
    MaskTheReferenceBrush();
    Send(ids::kSaveMasked);
    Open(survey);
    m = Matrix();
    ASSERT_NE(m, nullptr);
    Send(ids::kApplyMasking);
    ASSERT_FALSE(Hidden().empty());
    Open(survey);
    // Covers both reopens: the one after the save and the one after the Apply.
    EXPECT_TRUE(responder.box_log().empty());
}

// Case numbers beyond 65,535 are masked as themselves.
TEST_F(PlotviewRun, AMaskFileOfSeventyThousandCasesHidesTheLastCase) {
    constexpr int kCases = 70000;
    const std::string path = WriteGeneratedData("big", kCases);
    Start();
    Open(path);
    CMatPlotObject* m = Matrix();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_nCases, kCases);
    std::vector<uint8_t> shown(kCases, 1);
    // The last case has number 69999. Cut to 16 bits it would become 69999 - 65536 = 4463, and the
    // wrong case would be hidden.
    shown[kCases - 1] = 0;
    ASSERT_TRUE(WriteMaskFile(dir.file("big.msk"), std::vector<uint8_t>(kCases, 1), shown));
    Send(plotview_ids::kApplyMasking);
    ASSERT_EQ(m->m_maskSteps.size(), 1u);
    EXPECT_EQ(m->m_maskSteps.back(), std::vector<int32_t>{kCases - 1});
    EXPECT_EQ(m->m_pCaseShown[kCases - 1], 0);
    // Exactly one flag is 0, so no other case was hidden along with the last.
    EXPECT_EQ(std::count(m->m_pCaseShown.begin(), m->m_pCaseShown.end(), 0), 1);
}

}  // namespace
}  // namespace korva::gui::testing
