// A view of read-only text (an analysis report): it scrolls both ways, shows no caret, and a
// selection stays highlighted when the view loses the focus. Printing draws its lines.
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

private:
    QPlainTextEdit* editor_;
};

}  // namespace korva::ui
