// What a plot view asks of the plot object it hosts: set-up, drawing, the mouse, keys and scroll
// bars, the commands of the view's map and its clean-up before it goes. Every operation does
// nothing unless the object's kind overrides it.
#pragma once

#include "gui/plotbase/grid_object.h"
#include "platform/ui/core/command_state.h"
#include "platform/ui/core/device_context.h"

namespace korva::ui {
class Document;
class View;
}  // namespace korva::ui

namespace korva::gui {

class CViewGeneral;

class CPlotObject : public CGridObject {
public:
    // The view sets itself and its document before Initialise.
    virtual void Attach(CViewGeneral& view, korva::ui::Document& document) { (void)view, (void)document; }
    virtual void Initialise() {}
    virtual void OnUpdate(korva::ui::View* sender, long hint) { (void)sender, (void)hint; }
    virtual void Draw(korva::ui::Dc& dc) { (void)dc; }

    virtual void OnLButtonDown(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnLButtonUp(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnLButtonDblClk(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnRButtonDown(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnMouseMove(unsigned flags, int x, int y) { (void)flags, (void)x, (void)y; }
    virtual void OnKeyDown(int key) { (void)key; }
    virtual void OnVScroll(int code, int position) { (void)code, (void)position; }
    virtual void OnHScroll(int code, int position) { (void)code, (void)position; }
    virtual void OnDestroy() {}
    // Home and End go to the first or the last cell of a grid, by both bars; an object that
    // scrolls a picture by pixels keeps them to the one bar the keys step.
    virtual bool HomeEndTakeBothBars() const { return true; }

    // Whether the object carries out that command of the view's map (every one unless its kind
    // says otherwise); the view passes one it does not on, so that nothing left enables it.
    virtual bool Handles(int id) const { (void)id; return true; }
    // A command of the view's map; the view has enabled it before asking for its state.
    virtual void OnCommand(int id) { (void)id; }
    virtual void OnUpdateCommand(int id, korva::ui::CommandState& state) { (void)id, (void)state; }
};

}  // namespace korva::gui
