// The wheel and the paging and arrow keys over a view that has only scroll handlers: each takes
// the step of a scroll bar and reaches the handler as that bar's code, over the view and over its
// bars, with either bar or both shown; a bar that is hidden or has no range takes no step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/qt/document.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/view.h"

namespace {

using namespace korva::ui;

// Hears only its scroll bars' codes, as "bar code position".
class ScrollingView : public View {
public:
    explicit ScrollingView(Document& d) : View(d) {}
    void on_draw(Dc&) override {}
    void on_scroll(int bar, int code, int position) override {
        heard.push_back(std::to_string(bar) + " " + std::to_string(code) + " " + std::to_string(position));
    }
    std::vector<std::string> heard;
};

class ViewScrolling : public testing::Test {
protected:
    ViewScrolling() : view(new ScrollingView(document)) {
        view->resize(200, 150);
        for (int bar : {kSbHorz, kSbVert}) {
            view->show_scroll_bar(bar);
            view->set_scroll_range(bar, 0, 20);
            view->set_scroll_pos(bar, 4 + bar);
        }
        view->show();
        process_events();
        view->heard.clear();
    }
    ~ViewScrolling() override { delete view; }
    std::vector<std::string> Heard(const std::function<void(ScrollingView&)>& act) {
        view->heard.clear();
        act(*view);
        return view->heard;
    }

    Document document;
    ScrollingView* view;
};

struct Case {
    const char* name;
    std::function<void(ScrollingView&)> act;
    std::vector<std::string> heard;  // horizontal bar at 4, vertical at 5
};

TEST_F(ViewScrolling, TheWheelAndTheKeysTakeTheBarsSteps) {
    const auto vertical_bar = [](ScrollingView& v) -> QWidget& { return *v.scroll_bar(kSbVert); };
    const auto horizontal_bar = [](ScrollingView& v) -> QWidget& { return *v.scroll_bar(kSbHorz); };
    const Case cases[] = {
        {"a notch towards the user", [](ScrollingView& v) { wheel_at(v, 50, 50, -1); }, {"1 1 5"}},
        {"two notches away", [](ScrollingView& v) { wheel_at(v, 50, 50, 2); }, {"1 0 5", "1 0 5"}},
        {"shift and the wheel", [](ScrollingView& v) { wheel_at(v, 50, 50, -1, kMkShift); }, {"0 1 4"}},
        {"a sideways wheel to the left", [](ScrollingView& v) { wheel_turn_at(v, 50, 50, {kWheelDelta, 0}); }, {"0 0 4"}},
        {"over the vertical bar", [&](ScrollingView& v) { wheel_at(vertical_bar(v), 5, 30, -2); }, {"1 1 5", "1 1 5"}},
        {"over the horizontal bar", [&](ScrollingView& v) { wheel_at(horizontal_bar(v), 30, 5, -1); }, {"0 1 4"}},
        {"Page Down", [](ScrollingView& v) { press_key(v, kVkNext); }, {"1 3 5"}},
        {"Page Up", [](ScrollingView& v) { press_key(v, kVkPrior); }, {"1 2 5"}},
        {"Home", [](ScrollingView& v) { press_key(v, kVkHome); }, {"1 6 5"}},
        {"End", [](ScrollingView& v) { press_key(v, kVkEnd); }, {"1 7 5"}},
        {"down arrow", [](ScrollingView& v) { press_key(v, kVkDown); }, {"1 1 5"}},
        {"up arrow", [](ScrollingView& v) { press_key(v, kVkUp); }, {"1 0 5"}},
        {"right arrow", [](ScrollingView& v) { press_key(v, kVkRight); }, {"0 1 4"}},
        {"left arrow", [](ScrollingView& v) { press_key(v, kVkLeft); }, {"0 0 4"}},
        {"Page Down held", [](ScrollingView& v) { hold_key(v, kVkNext, 2); }, {"1 3 5", "1 3 5", "1 3 5"}},
        {"a letter", [](ScrollingView& v) { press_key(v, 'A'); }, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Heard(c.act), c.heard) << c.name;
}

TEST_F(ViewScrolling, AFineWheelStepsOnceANotchHasGathered) {
    EXPECT_EQ(Heard([](ScrollingView& v) {
                  for (int i = 0; i < 3; ++i) wheel_turn_at(v, 50, 50, {0, -kWheelDelta / 4});
              }),
              std::vector<std::string>{});
    EXPECT_EQ(Heard([](ScrollingView& v) { wheel_turn_at(v, 50, 50, {0, -kWheelDelta / 4}); }),
              std::vector<std::string>{"1 1 5"});
}

TEST_F(ViewScrolling, OnlyABarThatIsShownWithARangeTakesSteps) {
    view->set_scroll_range(kSbVert, 0, 0);
    // No vertical steps: the wheel and the paging keys go sideways, the up and down arrows rest.
    EXPECT_EQ(Heard([](ScrollingView& v) { wheel_at(v, 50, 50, -1); }), std::vector<std::string>{"0 1 4"});
    EXPECT_EQ(Heard([](ScrollingView& v) { press_key(v, kVkNext); }), std::vector<std::string>{"0 3 4"});
    EXPECT_EQ(Heard([](ScrollingView& v) { press_key(v, kVkDown); }), std::vector<std::string>{});
    view->show_scroll_bar(kSbHorz, false);
    process_events();
    for (int key : {kVkNext, kVkPrior, kVkHome, kVkEnd, kVkUp, kVkDown, kVkLeft, kVkRight})
        EXPECT_EQ(Heard([key](ScrollingView& v) { press_key(v, key); }), std::vector<std::string>{}) << key;
    EXPECT_EQ(Heard([](ScrollingView& v) { wheel_at(v, 50, 50, 3, kMkShift); }), std::vector<std::string>{});
}

}  // namespace
