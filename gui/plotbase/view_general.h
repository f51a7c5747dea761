// The view that shows one plot object in a child window. It owns the object, made from the view
// kind it is given when it is constructed, forwards the mouse, keys, scroll bars and the
// commands of its map to it, and prints, previews, copies and saves the picture on the screen.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "gui/plotbase/plot_object.h"
#include "gui/plotbase/window_picture.h"
#include "platform/ui/qt/ui_session.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {

// The commands a program's plot view sends to its object, and those whose state the object sets.
struct PlotCommandMap {
    std::set<int> commands;
    std::set<int> updates;
};

class CViewGeneral;
// The object of a view kind, or null for a kind that has none (an empty window).
using PlotObjectFactory = std::function<std::unique_ptr<CPlotObject>(int kind, CViewGeneral& view)>;

class CViewGeneral : public korva::ui::View {
    Q_OBJECT
public:
    CViewGeneral(korva::ui::Document& document, korva::ui::UiSession& session, int kind,
                 const PlotObjectFactory& factory, const PlotCommandMap& map, std::string bitmapDir = {});
    ~CViewGeneral() override;

    int Kind() const { return kind_; }
    CPlotObject* Object() const { return object_.get(); }
    korva::ui::UiSession& Session() const { return session_; }

    // The drawing rectangle: the client area on the screen; on a page, its width less 2 and the
    // window's proportions (empty for a window of no width).
    korva::ui::Rect GetPrintRect(const korva::ui::Dc& dc) const;
    void OnEditCopy();
    bool OnFileSaveAs();
    // What print, preview, copy and Save As give: the client area as the screen shows it, or
    // more for a view that draws beyond its window.
    virtual korva::ui::Dib Picture() { return capture(); }
    // The object's clean-up and its deletion (the window is going).
    void DestroyObject();
    bool HasCapture() const { return picture_.Held(); }
    // The client rectangle of the last draw on the screen.
    const korva::ui::Rect& ScreenRect() const { return picture_.screen; }
    // The room a vertical scale of low .. high needs in the font: cx = 6 + the widest tick label
    // + 3 (the labels of m_nScaleTicks nice steps, or "0.55555" when byDefault), cy = the
    // character height + 1.
    korva::ui::Size ScaleLabelSize(korva::ui::Dc& dc, const korva::ui::LogFont& font, float low, float high,
                                   bool byDefault) const;

    void on_initial_update() override;
    void on_update(korva::ui::View* sender, long hint) override;
    void on_draw(korva::ui::Dc& dc) override;
    void on_mouse_down(korva::ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_mouse_up(korva::ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_mouse_move(int x, int y, unsigned flags) override;
    void on_double_click(korva::ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_key_down(int key, int repeat_count, bool auto_repeat) override;
    void on_scroll(int bar, int code, int position) override;
    bool on_prepare_printing(korva::ui::PrintInfo& info) override;
    void on_print(korva::ui::Dc& dc, int page) override;
    void on_end_printing() override;
    bool on_command(int id) override;
    bool on_update_command(int id, korva::ui::CommandState& state) override;

    int m_nScaleTicks = 10;

private:

    korva::ui::UiSession& session_;
    int kind_;
    PlotCommandMap map_;
    std::string bitmapDir_;
    std::unique_ptr<CPlotObject> object_;
    WindowPicture picture_;  // taken for printing, preview and copying
};

}  // namespace korva::gui
