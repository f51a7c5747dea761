// The demo tests' start: the demo with a scripted responder, its frame shown, one document open
// in a drawing view; at the end no modal window may have gone unanswered.
#pragma once

#include <gtest/gtest.h>

#include "gui/demo/demo_app.h"
#include "gui/demo/demo_document.h"
#include "gui/demo/scene_view.h"
#include "platform/ui/qt/test_kit.h"

namespace korva::demo {

class DemoTest : public testing::Test {
protected:
    DemoTest() : demo(session) {
        session.responder = &responder;
        demo.frame().resize(640, 480);
        demo.frame().show();
        document = static_cast<DemoDocument*>(demo.new_document());
        scene = static_cast<SceneView*>(demo.frame().active_view());
        ui::process_events();
    }
    ~DemoTest() override { EXPECT_TRUE(responder.unanswered().empty()); }

    ui::ScriptedResponder responder;
    ui::UiSession session;
    DemoApplication demo;
    DemoDocument* document = nullptr;
    SceneView* scene = nullptr;
};

}  // namespace korva::demo
