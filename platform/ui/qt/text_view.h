// A view of read-only text (an analysis report): it scrolls both ways, shows no caret, and a
// selection stays highlighted when the view loses the focus. Printing draws its lines, as many
// pages as they need.
#pragma once

#include <string>

#include "platform/ui/qt/view.h"

class QPlainTextEdit;

namespace korva::ui {

class TextView : public View {
    Q_OBJECT
public:
    explicit TextView(Document& document, QWidget* parent = nullptr);

    // Lines end with CR LF or LF.
    void set_text(const std::string& text);
    std::string text() const;
    QPlainTextEdit& editor() { return *editor_; }

    // The lines one under the other from the top, in the context's font.
    void on_draw(Dc& dc) override;
    // Printed, the lines go page after page in the screen's text at the size the screen shows it.
    void on_begin_printing(const Dc& dc, PrintInfo& info) override;
    void on_print(Dc& dc, int page) override;

private:
    // Lines [first, first + count) from the top, line_height apart (0: the font's own height).
    void draw_lines(Dc& dc, std::size_t first, std::size_t count, int line_height);

    QPlainTextEdit* editor_;
};

}  // namespace korva::ui
