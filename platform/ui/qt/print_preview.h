// Print preview of a view: its pages drawn one at a time through a preview context (measured on
// the printer of the set-up, drawn on a page image), with Next Page, Prev Page and Close. The
// view hears on_end_print_preview once, when the preview closes or is destroyed; a preview whose
// view goes away closes. It opens as tall as the screen allows, centred on its owner, and
// Escape closes it. Page Down and Page Up, the wheel and the scroll bar beside the page turn
// the pages too.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "platform/ui/core/page_setup.h"
#include "platform/ui/qt/focus_return.h"
#include "platform/ui/qt/preview_dc.h"
#include "platform/ui/qt/view.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace korva::ui {

class PrintPreview : public QWidget {
    Q_OBJECT
public:
    // Page images are page_width pixels wide. When the view refuses to prepare, nothing is
    // shown and started() is false.
    PrintPreview(View& view, const PageSetup& setup, int page_width = 600, QWidget* parent = nullptr);
    ~PrintPreview() override;

    bool started() const { return started_; }
    int page() const { return page_; }
    int first_page() const { return info_.first_page; }
    int last_page() const { return info_.last_page; }
    // Stepping stays within the pages: false (and nothing changes) past either end.
    bool next_page();
    bool prev_page();
    bool show_page(int page);
    // The context the shown page was drawn through, and its image.
    PreviewDc* page_dc() { return dc_.get(); }
    Dib page_image() const;
    // Ends the preview: the view is told and the window closes.
    void end_preview();
    // Sizes the window (and its page images) to the screen the owner is on, centres it on the
    // owner, inside that screen, and shows it.
    void open_over(const QWidget& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void draw_page();
    void update_buttons();
    // Where the page image is drawn, its top left corner.
    QPoint page_origin() const;

    View* view_;  // null once the view is gone
    PageSetup setup_;
    int page_width_;
    PrintInfo info_;
    bool started_ = false;
    bool ended_ = false;
    int page_ = 0;
    std::unique_ptr<PreviewDc> dc_;
    QPushButton* next_ = nullptr;
    QPushButton* prev_ = nullptr;
    QLabel* page_label_ = nullptr;
    QScrollBar* pages_bar_ = nullptr;  // one step a page; shown when there is more than one
    int wheel_rest_ = 0;  // the part of a notch a fine wheel has turned so far
    // While shown: the keyboard goes back to the window that had it when the preview closes.
    std::optional<FocusReturn> focus_back_;
};

}  // namespace korva::ui
