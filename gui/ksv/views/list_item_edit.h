// An edit field laid over one item of the series list to change its text in place. It holds the
// mouse and the focus while open; Enter, Tab, a click outside it or the loss of the focus accept
// the text, Escape cancels. Accepting hands the text to the list, which applies it once the
// editor has gone; either way the editor deletes itself.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

namespace korva::ksv {

class CListItemEdit : public QLineEdit {
    Q_OBJECT
public:
    using Accepted = std::function<void(const std::string&)>;
    // Over rect of parent (in its coordinates), in the parent's font, holding text.
    CListItemEdit(QWidget* parent, const QRect& rect, const std::string& text, Accepted accepted);
    ~CListItemEdit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Finish(bool accept);

    Accepted accepted_;
    bool finished_ = false;
};

}  // namespace korva::ksv
