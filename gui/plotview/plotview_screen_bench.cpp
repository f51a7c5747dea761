// Timed runs of the matrix window on an X server (the xcb platform; scripts/plotview_screen_bench.sh
// runs them under xvfb-run): a generated file of 200,000 cases of 8 variables opened in a 3 x 3
// matrix window that fills the screen, then a brushing step (the brush dragged in its cell by the
// pointer through the X server's test extension, by 6 and by 100 pixels), a full redraw (Page
// Down or Page Up, keys through the X server) and Masking half the cases (the command sent to the
// frame), each from the input until the window's pixels are on the X server (the toolkit's
// connection synchronised). Their counters split the time:
// "arrive" until the input reaches the view, "draw" from there to the view's paint, "show" the
// paint and the copy to the X server. Beside them the drawing alone (no input, no copy) and the
// copy alone (a paint of an unchanged picture). Then File Open of as many cases of 10 variables
// to the first matrix window on the screen. KORVA_BENCH_CASES sets another case count,
// KORVA_BENCH_VARS another variable count (of both files), KORVA_BENCH_DIR the folder of the
// generated file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/plotview/testing/fresh_plotview.h"
#include "gui/plotview/testing/open_answers.h"
#include "gui/plotview/vplots_app.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/testing/integer_cases_file.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/input_codes.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/scripted_responder.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/testing/x_server_input.h"

namespace {

using namespace korva::gui;
namespace ui = korva::ui;
using Clock = std::chrono::steady_clock;

// How long a step may take before the run gives up on it.
constexpr int kStepTimeoutMs = 10000;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

bool HasArea(const ui::Rect& r) { return r.right > r.left && r.bottom > r.top; }

int Cases() {
    const char* text = std::getenv("KORVA_BENCH_CASES");
    return text ? std::atoi(text) : 200000;
}

// The variables of the generated file, fallback when KORVA_BENCH_VARS does not set them.
int Variables(int fallback) {
    const char* text = std::getenv("KORVA_BENCH_VARS");
    return text ? std::atoi(text) : fallback;
}

std::string Folder() {
    const char* dir = std::getenv("KORVA_BENCH_DIR");
    return dir ? dir : std::filesystem::temp_directory_path().string();
}

// Watches the view: when the step's input reaches it, and the first paint after the step's
// drawing is done (done() holding as the paint starts).
class StepWatch : public QObject {
public:
    explicit StepWatch(QEvent::Type input) : input_(input) {}
    void Start(std::function<bool()> done) {
        done_ = std::move(done);
        arrived_.reset();
        painted_.reset();
    }
    const std::optional<Clock::time_point>& Arrived() const { return arrived_; }
    const std::optional<Clock::time_point>& Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == input_ && !arrived_) arrived_ = Clock::now();
        if (event->type() == QEvent::Paint && !painted_ && done_ && done_()) painted_ = Clock::now();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type input_;
    std::function<bool()> done_;
    std::optional<Clock::time_point> arrived_, painted_;
};

struct ScreenWindow {
    ScreenWindow() : app(session, {Folder()}) {
        ResetLoadedFileForTest();
        session.responder = &responder;
        app.InitInstance("");
        app.Frame().setGeometry(app.Frame().screen()->availableGeometry());
        korva::gui::testing::AnswerFileOpen(responder, korva::gui::testing::WriteIntegerCasesFile(Folder(), Cases(), Variables(8)));
        ui::send_command(app.Frame(), ui::kIdFileOpen);
        ui::process_events();
        view = dynamic_cast<CViewGeneral*>(app.Frame().active_view());
        matrix = view ? dynamic_cast<CMatPlotObject*>(view->Object()) : nullptr;
        if (!matrix) return;
        for (QWidget* w = view; w; w = w->parentWidget())
            if (auto* child = qobject_cast<QMdiSubWindow*>(w)) child->showMaximized();
        app.Frame().activateWindow();
        shown = ui::wait_until_shown(*view, kStepTimeoutMs);
        // The keys go to the active window's focus.
        QElapsedTimer clock;
        clock.start();
        while (!app.Frame().isActiveWindow() && clock.elapsed() < kStepTimeoutMs) QCoreApplication::processEvents();
        shown = shown && app.Frame().isActiveWindow();
        view->setFocus();
        ui::process_events();
    }
    // Why the runs cannot go on, or null.
    const char* Fault() const {
        if (QGuiApplication::platformName() != "xcb") return "not on an X server (QT_QPA_PLATFORM=xcb)";
        if (!x.available()) return "no X test extension (libXtst.so.6)";
        if (!matrix) return "no matrix window";
        if (!shown) return "the window was not shown";
        return nullptr;
    }
    // Runs the events until the watch has seen the step's paint, then waits for the X server;
    // the seconds from start, with the parts added to the counters.
    bool Finish(StepWatch& watch, Clock::time_point start, benchmark::State& state) {
        QElapsedTimer clock;
        clock.start();
        while (!watch.Painted() && clock.elapsed() < kStepTimeoutMs) QCoreApplication::processEvents();
        if (!watch.Painted() || !x.sync_toolkit()) return false;
        const Clock::time_point end = Clock::now();
        const Clock::time_point arrived = watch.Arrived().value_or(start);
        state.SetIterationTime(Seconds(start, end));
        state.counters["arrive"] += Seconds(start, arrived) * 1000;
        state.counters["draw"] += Seconds(arrived, *watch.Painted()) * 1000;
        state.counters["show"] += Seconds(*watch.Painted(), end) * 1000;
        return true;
    }

    ui::ScriptedResponder responder;
    ui::UiSession session;
    CVplotsApp app;
    CViewGeneral* view = nullptr;
    CMatPlotObject* matrix = nullptr;
    bool shown = false;
    ui::XServerInput x;
};

ScreenWindow& Shared() {
    static std::unique_ptr<ScreenWindow> window;
    if (!window) {
        window = std::make_unique<ScreenWindow>();
        // Closed while the application and its X connection still stand.
        qAddPostRoutine([] { window.reset(); });
    }
    return *window;
}

// The counters as milliseconds per step.
void Average(benchmark::State& state) {
    for (const char* name : {"arrive", "draw", "show"})
        if (state.counters.count(name)) state.counters[name] = benchmark::Counter(state.counters[name], benchmark::Counter::kAvgIterations);
    state.counters["cases"] = Shared().matrix->m_nCases;
    state.counters["cell_w"] = Shared().matrix->m_nCellW;
    state.counters["cell_h"] = Shared().matrix->m_nCellH;
}

// The brush placed over a third of cell (1, 0) by a rubber band drag, once.
bool PlaceBrush(ScreenWindow& w) {
    CMatPlotObject& m = *w.matrix;
    const auto settle = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < kStepTimeoutMs) QCoreApplication::processEvents();
        return done();
    };
    if (m.m_nFirstRow != 0) {
        w.x.press_key(ui::kVkHome);
        if (!settle([&] { return m.m_nFirstRow == 0 && !w.view->invalidate_pending(); })) return false;
    }
    if (m.m_bBrushMode && HasArea(m.m_rcBrush)) return true;
    if (!m.m_bBrushMode) {
        w.app.Frame().activate(*w.view);
        ui::send_command(w.app.Frame(), plotview_ids::kBrush);
        ui::process_events();
    }
    const int left = m.m_pColEdges[1], top = m.m_pRowEdges[0];
    w.x.move_pointer(*w.view, left + 10, top + 10);
    w.x.left_button(true);
    w.x.move_pointer(*w.view, left + 10 + m.m_nCellW / 3, top + 10 + m.m_nCellH / 3);
    w.x.left_button(false);
    return settle([&] { return HasArea(m.m_rcBrush); });
}

// One timed step: the test that its drawing is done, set before its input is sent.
struct Step {
    std::function<bool()> done;
    std::function<void()> send;
};

// Times a step an iteration, the input of the given kind watched for at the view.
void TimeSteps(benchmark::State& state, ScreenWindow& w, QEvent::Type input, const std::function<Step(int)>& next) {
    StepWatch watch(input);
    w.view->installEventFilter(&watch);
    int index = 0;
    for (auto _ : state) {
        const Step step = next(index++);
        watch.Start(step.done);
        const Clock::time_point start = Clock::now();
        step.send();
        if (!w.Finish(watch, start, state)) {
            state.SkipWithError("the step did not reach the screen");
            break;
        }
    }
    w.view->removeEventFilter(&watch);
    Average(state);
}

void ScreenBrushStep(benchmark::State& state) {
    ScreenWindow& w = Shared();
    if (const char* fault = w.Fault()) return state.SkipWithError(fault);
    if (!PlaceBrush(w)) return state.SkipWithError("the brush was not placed");
    CMatPlotObject& m = *w.matrix;
    const int distance = static_cast<int>(state.range(0));
    TimeSteps(state, w, QEvent::MouseButtonPress, [&](int index) {
        // The brush dragged right and back by the argument's pixels from its centre.
        const ui::Rect before = m.m_rcBrush;
        const int dx = index % 2 ? -distance : distance, x = (before.left + before.right) / 2;
        const int y = (before.top + before.bottom) / 2;
        return Step{[&m, before] { return m.m_rcBrush != before; },
                    [&w, x, y, dx] {
                        w.x.move_pointer(*w.view, x, y);
                        w.x.left_button(true);
                        w.x.move_pointer(*w.view, x + dx / 2, y);
                        w.x.move_pointer(*w.view, x + dx, y);
                        w.x.left_button(false);
                    }};
    });
}
// A user's short drag, and one that moves the brush most of its width (most brushed cases leave
// it, as many enter).
BENCHMARK(ScreenBrushStep)->Arg(6)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

void ScreenPageRedraw(benchmark::State& state) {
    ScreenWindow& w = Shared();
    if (const char* fault = w.Fault()) return state.SkipWithError(fault);
    CMatPlotObject& m = *w.matrix;
    TimeSteps(state, w, QEvent::KeyPress, [&](int) {
        const int before = m.m_nFirstRow;
        return Step{[&m, &w, before] { return m.m_nFirstRow != before && !w.view->invalidate_pending(); },
                    [&w, before] { w.x.press_key(before == 0 ? ui::kVkNext : ui::kVkPrior); }};
    });
}
BENCHMARK(ScreenPageRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// Masking half the cases (every other one brushed), from the command until the window without
// them is on the X server; unmasked again untimed.
void ScreenMaskHalf(benchmark::State& state) {
    ScreenWindow& w = Shared();
    if (const char* fault = w.Fault()) return state.SkipWithError(fault);
    CMatPlotObject& m = *w.matrix;
    TimeSteps(state, w, QEvent::None, [&](int) {
        if (!m.m_maskSteps.empty()) {
            m.OnUnmasking();
            while (w.view->invalidate_pending()) QCoreApplication::processEvents();
        }
        m.m_nBrushKind = m.m_bBrushMode = 1;
        for (size_t i = 0; i < m.m_pBrushState.size(); ++i) m.m_pBrushState[i] = i % 2 ? kBrushed : kNotBrushed;
        const size_t before = m.m_maskSteps.size();
        return Step{[&m, &w, before] { return m.m_maskSteps.size() > before && !w.view->invalidate_pending(); },
                    [&w] { ui::send_command(w.app.Frame(), plotview_ids::kMasking); }};
    });
    if (!m.m_maskSteps.empty()) m.OnUnmasking();
    ui::process_events();
}
BENCHMARK(ScreenMaskHalf)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// The copy alone: the unchanged picture painted again and put on the X server.
void ScreenCopyOnly(benchmark::State& state) {
    ScreenWindow& w = Shared();
    if (const char* fault = w.Fault()) return state.SkipWithError(fault);
    TimeSteps(state, w, QEvent::None, [&](int) { return Step{[] { return true; }, [&w] { w.view->update(); }}; });
}
BENCHMARK(ScreenCopyOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

// File Open of a generated file of as many cases of 10 variables, from the command until the
// matrix window's pixels are on the X server, in a new frame filling the screen each time (its
// start untimed): the reading, the window's making and its first drawing and copy.
class FirstMatrixPaint : public QObject {
public:
    const std::optional<Clock::time_point>& Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_ && dynamic_cast<CViewGeneral*>(watched)) painted_ = Clock::now();
        return QObject::eventFilter(watched, event);
    }

private:
    std::optional<Clock::time_point> painted_;
};

void ScreenFileOpen(benchmark::State& state) {
    if (QGuiApplication::platformName() != "xcb") return state.SkipWithError("not on an X server (QT_QPA_PLATFORM=xcb)");
    ui::XServerInput x;
    const std::string path = korva::gui::testing::WriteIntegerCasesFile(Folder(), Cases(), Variables(10));
    for (auto _ : state) {
        korva::gui::testing::FreshPlotview fresh(Folder());
        ui::MainFrame& frame = fresh.app.Frame();
        frame.setGeometry(frame.screen()->availableGeometry());
        if (!ui::wait_until_shown(frame, kStepTimeoutMs)) return state.SkipWithError("the frame was not shown");
        korva::gui::testing::AnswerFileOpen(fresh.responder, path);
        FirstMatrixPaint watch;
        qApp->installEventFilter(&watch);
        const Clock::time_point start = Clock::now();
        ui::send_command(frame, ui::kIdFileOpen);
        QElapsedTimer clock;
        clock.start();
        while (!watch.Painted() && clock.elapsed() < kStepTimeoutMs) QCoreApplication::processEvents();
        qApp->removeEventFilter(&watch);
        if (!watch.Painted() || !x.sync_toolkit()) return state.SkipWithError("the matrix window did not reach the screen");
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    state.counters["cases"] = Cases();
    state.counters["variables"] = Variables(10);
}
BENCHMARK(ScreenFileOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The drawing alone, in the same window: a brushing step's recolouring and a full redraw of the
// backing image, neither put on the screen.
void DrawBrushStepOnly(benchmark::State& state) {
    ScreenWindow& w = Shared();
    if (const char* fault = w.Fault()) return state.SkipWithError(fault);
    if (!PlaceBrush(w)) return state.SkipWithError("the brush was not placed");
    CMatPlotObject& m = *w.matrix;
    const ui::Rect home = m.m_rcBrush;
    int step = 0;
    for (auto _ : state) {
        const int dx = step++ % 2 ? 0 : 6;
        m.m_brushTracker.rect = {home.left + dx, home.top, home.right + dx, home.bottom};
        m.ApplyBrushRect();
    }
    ui::process_events();
    Average(state);
}
BENCHMARK(DrawBrushStepOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

void DrawFullRedrawOnly(benchmark::State& state) {
    ScreenWindow& w = Shared();
    if (const char* fault = w.Fault()) return state.SkipWithError(fault);
    for (auto _ : state) w.view->redraw();
    ui::process_events();
    Average(state);
}
BENCHMARK(DrawFullRedrawOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
