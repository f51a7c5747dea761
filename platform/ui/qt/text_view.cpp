// Read-only text views over the toolkit's plain text editor.
#include "platform/ui/qt/text_view.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace korva::ui {

// Keeps the text in a read-only plain text editor that fills the view, and draws and prints from
// that same text. set_text stores it and text() reads it back; the drawing code splits what text()
// returns at each LF. on_draw and on_print both go through draw_lines, which differ only in the
// range of lines and the line height asked for. on_begin_printing and on_print each work out the
// font and the lines per page from the page's context, so both must use the same two helpers for
// the page count to match what is drawn.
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

void TextView::on_draw(Dc& dc) { draw_lines(dc, 0, std::string::npos, 0); }

void TextView::draw_lines(Dc& dc, std::size_t first, std::size_t count, int line_height) {
    const std::string all = text();
    if (line_height <= 0) line_height = std::max(dc.text_extent("X").cy, 1);
    int y = 0;
    std::size_t start = 0, line = 0;
    // The start may equal the size, so text ending in LF still has its last, empty line. The first
    // test also keeps line - first from wrapping below zero.
    while (start <= all.size() && (line < first || line - first < count)) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        if (line >= first) {
            const std::string_view text(all.data() + start, end - start);
            if (!text.empty()) dc.text_out(0, y, text);
            y += line_height;
        }
        ++line;
        start = end + 1;
    }
}

namespace {

constexpr int kScreenDpi = 96;  // the screen's pixels per inch, which the drawing assumes

// The screen's text on a page: its cell height in the page's pixels, the line height too.
LogFont printed_font(const Dc& page) {
    RasterDc screen(1, 1);
    LogFont font = screen.current_font();
    // A 16 pixel cell on a 600 dpi page becomes 16 * 600 / 96 = 100.
    font.lfHeight = std::max(1, mul_div(screen.text_extent("X").cy, std::max(page.device_caps(kLogPixelsY), 1), kScreenDpi));
    return font;
}

std::size_t lines_per_page(const Dc& page, const LogFont& font) {
    return static_cast<std::size_t>(std::max(page.device_caps(kVertRes) / std::max(font.lfHeight, 1), 1));
}

}  // namespace

void TextView::on_begin_printing(const Dc& dc, PrintInfo& info) {
    const std::string all = text();
    const std::size_t lines = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
    const std::size_t per_page = lines_per_page(dc, printed_font(dc));
    info.first_page = 1;
    // Rounds up: 131 lines at 66 a page give (131 + 65) / 66 = 2 pages. Empty text counts as one
    // line, so one page.
    info.last_page = static_cast<int>(std::min<std::size_t>((lines + per_page - 1) / per_page, 1u << 20));
}

void TextView::on_print(Dc& dc, int page) {
    const LogFont font = printed_font(dc);
    const std::size_t per_page = lines_per_page(dc, font);
    const LogFont previous = dc.select_font(font);
    // Pages count from 1: at 66 lines a page, page 2 starts at line index 66.
    draw_lines(dc, static_cast<std::size_t>(std::max(page - 1, 0)) * per_page, per_page, font.lfHeight);
    dc.select_font(previous);
}

}  // namespace korva::ui
