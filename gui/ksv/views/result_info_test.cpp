// A report window: its text cannot be edited and reads back as it was put in.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/result_info.h"

namespace korva::ksv {
namespace {

TEST(ResultInfo, AReportWindowShowsItsTextReadOnly) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CResultInfo*>(s.app->OpenResultFrame(*doc, templates::kResultText, "Report of a model"));
    ASSERT_NE(view, nullptr);
    view->set_text("line one\r\nline two\r\n");
    EXPECT_TRUE(view->editor().isReadOnly());
    EXPECT_EQ(view->m_nFirst, 30);
    EXPECT_NE(view->text().find("line two"), std::string::npos);
}

}  // namespace
}  // namespace korva::ksv
