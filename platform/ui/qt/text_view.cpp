// Read-only text views over the toolkit's plain text editor.
#include "platform/ui/qt/text_view.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korva::ui {

TextView::TextView(Document& document, QWidget* parent) : View(document, parent), editor_(new QPlainTextEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    editor_->setReadOnly(true);
    // Selectable by the mouse only: no caret shows.
    editor_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = editor_->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    editor_->setPalette(palette);
}

void TextView::set_text(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace("\r\n", "\n");
    editor_->setPlainText(t);
}

std::string TextView::text() const { return editor_->toPlainText().toStdString(); }

void TextView::on_draw(Dc& dc) {
    const std::string all = text();
    int y = 0;
    std::size_t start = 0;
    const int line_height = std::max(dc.text_extent("X").cy, 1);
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line(all.data() + start, end - start);
        if (!line.empty()) dc.text_out(0, y, line);
        y += line_height;
        start = end + 1;
    }
}

}  // namespace korva::ui
