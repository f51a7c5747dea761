// Help > About: the box of this program, whose address link opens through the desktop.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QUrl>

#include "gui/ksv/testing/ksv_session.h"
#include "gui/shared/dialogs/about_dialog.h"

namespace korva::ksv {
namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("https", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("https"); }
    std::vector<std::string> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url.toString().toStdString()); }
};

TEST(KsvAbout, TheAboutBoxOpensAndItsAddressReachesTheDesktop) {
    UrlCatcher catcher;
    testing::KsvSession s;
    s.responder.answer_dialog({gui::kAboutTemplate, {testing::Click(gui::about_ids::kAddress)}, ui::kIdOk});
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdAppAbout));
    EXPECT_TRUE(s.responder.all_used());
    EXPECT_EQ(catcher.urls, std::vector<std::string>{"https://korva.example.org/"});
}

}  // namespace
}  // namespace korva::ksv

#include "about_test.moc"
