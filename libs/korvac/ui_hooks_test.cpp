// The unit tests' message hooks (installed by defining korvac_ui_hooks) and tests of the hook
// layer and the message table.
#include "libs/korvac/ui_hooks.h"

#include <gtest/gtest.h>

#include "korvac.h"
#include "libs/korvac/messages.h"
#include "libs/korvac/test_ui_log.h"

namespace korvac::testing {

namespace {
// The static is built on first call, so the handlers and the tests share one log whatever the
// initialization order.
UiLog& the_log() {
    static UiLog log;
    return log;
}

void log_message(void*, const char* caption, const char* text) {
    // The bar joins both parts so that one string comparison checks caption and text together.
    the_log().messages.push_back(std::string(caption) + "|" + text);
}

// An empty choice answers null, which ChooseDictionary turns into no value. Otherwise the pointer
// leads into the log's own string, so it holds only until choice changes or the log is reset.
const char* answer_choice(void*, const char* initial_dir, const char*, const char*) {
    the_log().choiceDirs.push_back(initial_dir);
    return the_log().choice.empty() ? nullptr : the_log().choice.c_str();
}
}  // namespace

UiLog& Log() { return the_log(); }
void ResetUiLog() { the_log() = UiLog(); }

}  // namespace korvac::testing

extern "C" {
// This strong definition satisfies the weak reference in ui_hooks.cpp, so the handlers are in
// place for the whole test program without a call to install them.
KorvacUiHooks korvac_ui_hooks = {nullptr, korvac::testing::log_message,
                                 korvac::testing::answer_choice};
}

namespace korvac {
namespace {

TEST(UiHooks, MessagesReachTheInstalledHandlerWithCaption) {
    testing::ResetUiLog();
    Report(Msg::NotTypeThree, {"/d/x.dic"});
    Report(Msg::StoreOpen, {5});
    EXPECT_EQ(
        testing::Log().messages,
        (std::vector<std::string>{"KORVAC_DLL|File /d/x.dic is not an KORVA Dictionary (type 3)",
                                  "CData::Store|Error opening file for writing. Code: 5"}));
}

TEST(UiHooks, ChoiceAnswersWhatTheHandlerGives) {
    testing::ResetUiLog();
    EXPECT_FALSE(ChooseDictionary("/data").has_value());
    testing::Log().choice = "/data/a.dic";
    EXPECT_EQ(ChooseDictionary("/data").value_or(""), "/data/a.dic");
    // The cancelled call is logged too, hence two entries.
    EXPECT_EQ(testing::Log().choiceDirs, (std::vector<std::string>{"/data", "/data"}));
}

TEST(UiHooks, DefaultHandlerWritesToStandardErrorAndCancels) {
    KorvacUiHooks saved = korvac_ui_hooks;
    // The object's address stays non-null here, so the null checks on its members select the
    // fallbacks.
    korvac_ui_hooks = KorvacUiHooks{nullptr, nullptr, nullptr};
    ::testing::internal::CaptureStderr();
    Report(Msg::SeekAlert);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const bool chosen = ChooseDictionary("/data").has_value();
    // The object is global: left cleared, it would send later tests' messages to standard error.
    korvac_ui_hooks = saved;
    EXPECT_EQ(err, "KORVAC_DLL: Seek Alert Modification not saved\n");
    EXPECT_FALSE(chosen);
}

TEST(Messages, ItemsFillTheSlotsInOrder) {
    EXPECT_EQ(MessageText(Msg::LoadInconsistency, {81, 81}),
              "Inconsistency betweenDictionary & Data RecLen=81 m_rSize=81");
    EXPECT_EQ(MessageText(Msg::LoadRead, {"/a b.dat", 10}),
              "CData::Load*** Error reading data file /a b.dat Code: 10");
}

}  // namespace
}  // namespace korvac
