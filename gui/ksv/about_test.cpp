// Help > About: the box of this program, whose address link opens through the desktop.
#include <gtest/gtest.h>


#include "platform/ui/qt/url_catcher.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/shared/dialogs/about_dialog.h"

namespace korva::ksv {
namespace {

TEST(KsvAbout, TheAboutBoxOpensAndItsAddressReachesTheDesktop) {
    ui::UrlCatcher catcher;
    testing::KsvSession s;
    s.responder.answer_dialog({gui::kAboutTemplate, {testing::Click(gui::about_ids::kAddress)}, ui::kIdOk});
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdAppAbout));
    EXPECT_TRUE(s.responder.all_used());
    EXPECT_EQ(catcher.urls, std::vector<std::string>{"https://korva.example.org/"});
}

}  // namespace
}  // namespace korva::ksv

