// The record the window layer keeps for one program run: its string table, the scripted
// responder when the run has no one at the keyboard, and the application's command target.
// main (or a test) makes it and hands it to the frame; nothing reaches it any other way.
#pragma once

#include <string>

#include "platform/ui/core/command_state.h"
#include "platform/ui/core/page_setup.h"
#include "platform/ui/core/string_table.h"
#include "platform/ui/qt/scripted_responder.h"

namespace korva::ui {

struct UiSession {
    StringTable strings;                    // the program build's strings
    ScriptedResponder* responder = nullptr;  // set by tests: modal windows take its answers
    CommandTarget* application = nullptr;    // last target of the command chain
    PageSetup page_setup;                    // the printer set-up printing and preview use
    std::string last_file_folder;            // folder of the last file chosen in a file dialog
};

// A message box: the responder's answer when there is one (kIdCancel, or kIdNo for a question,
// when it has none), else the box itself. flags: kMbOk, kMbOkCancel or kMbYesNo, plus an icon
// (kMbIconStop, kMbIconQuestion, kMbIconExclamation, kMbIconInformation) and kMbDefaultSecond when
// Return should answer with the second button; the responder logs them.
int message_box(UiSession& session, const std::string& text, const std::string& caption,
                int flags);

}  // namespace korva::ui
