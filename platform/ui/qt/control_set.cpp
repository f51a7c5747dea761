// Building controls from a template, the by-id operations, and the notices they send.
#include "platform/ui/qt/control_set.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/ui/qt/control_fit.h"
#include "platform/ui/qt/control_placement.h"
#include "platform/ui/qt/owner_drawn_button.h"
#include "platform/ui/qt/owner_drawn_list.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::ui {
namespace {

// Rect's right and bottom lie one past the last pixel, while QRect counts its right() inside, so
// the conversion goes by width and height. {15, 20, 135, 42} becomes 120 by 22 pixels, and its
// QRect::right() is 134.
QRect qt_rect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// What place_controls() has to know of a built widget. The second number is the height of a closed
// combo; 0 stands for a control that isn't a combo.
ControlNeeds needs_of(const QWidget& w) {
    const auto* combo = qobject_cast<const QComboBox*>(&w);
    return {text_width_needed(w), combo ? closed_combo_height(*combo) : 0};
}

// Item data is stored as an unsigned 64-bit number, which holds a pointer-sized value whole.
// data_of() must read it back by the same type.
QVariant data_variant(std::uintptr_t data) { return QVariant(static_cast<qulonglong>(data)); }

// An invalid variant converts to 0, so an item without data reads as 0.
std::uintptr_t data_of(const QVariant& v) { return static_cast<std::uintptr_t>(v.toULongLong()); }

}  // namespace

// Both references are kept, so the window and the owner must outlive the set. The QObject base
// gets no parent: whoever holds the set destroys it.
ControlSet::ControlSet(QWidget& window, ControlOwner& owner) : window_(window), owner_(owner) {}

// The widgets are children of the window and are not deleted here. The button groups are children
// of the set and go with it.
ControlSet::~ControlSet() = default;

// Sends one notice and, when also_control is set, on_control after it. Clicks on radios and check
// boxes and selection changes ask for both; edit, double-click and right-click notices don't. Push
// buttons reach on_control by way of on_button instead, see click().
void ControlSet::notify(const ControlNotice& notice, bool also_control) {
    // The owner's code must not let an exception out into the event loop.
    try {
        owner_.on_notice(notice);
        // Both calls share one try, so an exception from on_notice also skips on_control.
        if (also_control) owner_.on_control(notice.control_id);
    } catch (...) {
    }
}

// Creates the widget as a child of the window, which owns it from then on, and connects its
// signals to the owner. Position, visibility and the enabled state are left to build().
QWidget* ControlSet::make(const ControlTemplate& c) {
    const QString text = QString::fromStdString(c.text);
    // Copied because the lambdas below outlive this call, while c refers to a template the caller
    // may drop.
    const int id = c.id;
    QWidget* parent = &window_;
    // A DrawItem names its control itself, so draw needs no id; on_measure_item has to be told it,
    // so measure captures it.
    const auto draw = [this](const DrawItem& item) { owner_.on_draw_item(item); };
    const auto measure = [this, id] { return owner_.on_measure_item(id); };
    switch (c.kind) {
        case ControlKind::Static: return new QLabel(text, parent);
        case ControlKind::GroupBox: return new QGroupBox(text, parent);
        case ControlKind::Button: {
            auto* b = new QPushButton(text, parent);
            // Return presses the window's default button, not the one that has the focus.
            b->setAutoDefault(false);
            // User presses take the same path as scripted ones. click() doesn't press a push
            // button in turn, so this can't loop.
            connect(b, &QPushButton::clicked, this, [this, id] { click(id); });
            return b;
        }
        case ControlKind::OwnerButton: {
            auto* b = new OwnerDrawnButton(id, parent);
            b->setText(text);
            b->on_draw_item = draw;
            connect(b, &QAbstractButton::clicked, this, [this, id] { click(id); });
            return b;
        }
        case ControlKind::Radio:
        case ControlKind::Check: {
            // The cast gives both branches of the conditional a common type; a QRadioButton* and a
            // QCheckBox* don't convert to each other.
            QAbstractButton* b = c.kind == ControlKind::Radio ? static_cast<QAbstractButton*>(new QRadioButton(text, parent))
                                                              : new QCheckBox(text, parent);
            // The toolkit has already changed the state; the owner hears of it.
            connect(b, &QAbstractButton::clicked, this, [this, id] { notify({id, Notice::kClicked}, true); });
            return b;
        }
        case ControlKind::Edit: {
            auto* e = new QLineEdit(text, parent);
            e->setReadOnly(c.style & kCtlReadOnly);
            // textChanged fires for setText() as well as for typing, so set_text() also reports
            // kEditChanged, provided the text really differs.
            connect(e, &QLineEdit::textChanged, this, [this, id] { notify({id, Notice::kEditChanged}, false); });
            // Focus changes of the edit come through eventFilter(), which turns a loss into
            // kFocusLost.
            e->installEventFilter(this);
            return e;
        }
        case ControlKind::Combo:
        case ControlKind::OwnerCombo: {
            QComboBox* combo = c.kind == ControlKind::Combo
                                   ? new QComboBox(parent)
                                   : new OwnerDrawnCombo(id, measure, draw, parent);
            // The index is -1 when nothing is current any more. A change made through select() is
            // reported just like the user's.
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this, id](int index) { notify({id, Notice::kSelectionChanged, index}, true); });
            return combo;
        }
        case ControlKind::List:
        case ControlKind::ExtendedList:
        case ControlKind::OwnerList: {
            QListWidget* list = c.kind == ControlKind::OwnerList
                                    ? new OwnerDrawnList(id, measure, draw, parent)
                                    : new QListWidget(parent);
            list->setSelectionMode(c.kind == ControlKind::ExtendedList ? QAbstractItemView::ExtendedSelection
                                                                       : QAbstractItemView::SingleSelection);
            connect(list, &QListWidget::itemSelectionChanged, this,
                    [this, id, list] {
                        // The notice has room for one item: the first Qt hands back, or -1 for an
                        // empty selection. With several chosen in an extended list, the owner has
                        // to ask selection() for the rest.
                        const auto chosen = list->selectedItems();
                        notify({id, Notice::kSelectionChanged, chosen.isEmpty() ? -1 : list->row(chosen.front())}, true);
                    });
            connect(list, &QListWidget::itemDoubleClicked, this,
                    [this, id, list](QListWidgetItem* item) { notify({id, Notice::kDoubleClicked, list->row(item)}, false); });
            // Mouse presses in a scroll area go to its viewport, not to the list widget, so the
            // filter has to sit there.
            list->viewport()->installEventFilter(this);
            // eventFilter() looks the id up by the watched object, so the viewport is entered
            // under the list's id. Without this entry right clicks would be ignored.
            ids_[list->viewport()] = id;
            return list;
        }
        // A spin is a pair of arrows: a bar without a range, reporting its line codes.
        case ControlKind::Spin:
        // The longer side of the template rectangle decides the direction; a square one counts as
        // vertical.
        case ControlKind::ScrollBar: {
            auto* bar = new ScrollBar(c.units.width() > c.units.height() ? Qt::Horizontal : Qt::Vertical, parent);
            // Scroll codes bypass notify(), so this callback does its own catching of the owner's
            // exceptions.
            bar->on_scroll = [this, id](int code, int position) {
                try {
                    owner_.on_scroll(id, code, position);
                } catch (...) {
                }
            };
            return bar;
        }
    }
    // A kind outside the switch becomes a label, so build() gets a widget to place in that case
    // too.
    return new QLabel(text, parent);
}

// Works in two passes: first every control is made and measured, then all are placed together,
// because place_controls() weighs each against its neighbours. Call it once per set: made is the
// member in_order_, which is appended to and then indexed from 0 alongside this layout's rects.
// The window isn't resized here; the caller applies the returned size.
Size ControlSet::build(const DialogTemplate& layout) {
    layout_ = layout;
    std::vector<QWidget*>& made = in_order_;
    std::vector<ControlNeeds> needs;
    QButtonGroup* choice = nullptr;  // the radio buttons of the group being read
    for (const ControlTemplate& c : layout.controls) {
        QWidget* w = make(c);
        // The mark is looked at before the radio is added, so a radio that carries it opens the
        // new group instead of closing the old one. Any kind of control can carry the mark.
        if (c.style & kCtlGroup) choice = nullptr;
        if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            // Qt treats radio buttons with the same parent as one exclusive choice. All of them
            // sit on the window, so without these groups only one could be checked in the whole
            // template.
            if (!choice) choice = new QButtonGroup(this);
            choice->addButton(radio);
        }
        if (c.style & kCtlHidden) w->setVisible(false);
        if (c.style & kCtlDisabled) w->setEnabled(false);
        // Where controls share an id, as statics without one do, the last made wins here. The
        // earlier ones stay reachable through in_template_order().
        controls_[c.id] = w;
        ids_.emplace(w, c.id);
        sorted_[c.id] = c.style & kCtlSorted;
        made.push_back(w);
        needs.push_back(needs_of(*w));
    }
    // Starts from the units of the window's font; place_controls() may widen them to make texts
    // fit.
    const ControlPlacement placement = place_controls(layout, dialog_units(window_.font()), needs);
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i]->setGeometry(qt_rect(placement.rects[i]));
        // The owner-drawn combo is asked for first, since it is a QComboBox too and would
        // otherwise be taken by the plain branch.
        if (auto* owner_drawn = qobject_cast<OwnerDrawnCombo*>(made[i])) owner_drawn->set_list_height(placement.list_heights[i]);
        else if (auto* combo = qobject_cast<QComboBox*>(made[i])) set_dropped_list_height(*combo, placement.list_heights[i], 0);
    }
    window_size_ = placement.window;
    return placement.window;
}

// Sees the events of edits and list viewports, the objects make() installed it on, before they do.
bool ControlSet::eventFilter(QObject* watched, QEvent* event) {
    const auto it = ids_.find(watched);
    if (it != ids_.end()) {
        const int id = it->second;
        if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
            // Forgotten before the owner is told, so an owner that calls set_focus() from the
            // notice doesn't have this edit's loss reported again.
            if (focused_edit_ == id) focused_edit_ = 0;
            notify({id, Notice::kFocusLost}, false);
        } else if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
            focused_edit_ = id;
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                // The position is relative to the viewport, which is what itemAt() expects in
                // item_from_point(). An edit is filtered as well, and its right click carries item
                // -1.
                const QPoint at = mouse->position().toPoint();
                notify({id, Notice::kRightClicked, item_from_point(id, at.x(), at.y()), {at.x(), at.y()}}, false);
            }
        }
    }
    // The base class returns false, so the widget still handles the event itself.
    return QObject::eventFilter(watched, event);
}

// Callers pass the result straight to qobject_cast, which gives null for null. That is how an
// unknown id falls through the methods below without a check of its own.
QWidget* ControlSet::control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// In ascending order and without repeats, because they are the keys of a map; this isn't the
// template's order.
std::vector<int> ControlSet::ids() const {
    std::vector<int> out;
    for (const auto& [id, w] : controls_) out.push_back(id);
    return out;
}

// Controls of other kinds, lists among them, and unknown ids give an empty string.
std::string ControlSet::text(int id) const {
    QWidget* w = control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
    return "";
}

// These combos aren't editable, so setCurrentText() picks the item with that text and changes
// nothing if there is none.
void ControlSet::set_text(int id, const std::string& text) {
    QWidget* w = control(id);
    const QString t = QString::fromStdString(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
}

bool ControlSet::checked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
}

// setChecked() doesn't emit clicked, so the owner hears nothing of this. In a group of radios the
// checked one can't be switched off this way; checking another one does it.
void ControlSet::set_checked(int id, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(control(id))) b->setChecked(on);
}

void ControlSet::enable(int id, bool on) {
    if (QWidget* w = control(id)) w->setEnabled(on);
}

void ControlSet::show(int id, bool visible) {
    if (QWidget* w = control(id)) w->setVisible(visible);
}

bool ControlSet::visible(int id) const {
    QWidget* w = control(id);
    return w && !w->isHidden();
}

void ControlSet::set_focus(int id) {
    QWidget* w = control(id);
    if (!w) return;
    // A hidden window gets no focus events, so the edit that had the focus and the owner-drawn
    // buttons are told here.
    const int left = focused_edit_;
    // The edit to be left was read above because, in a visible window, this call runs
    // eventFilter(), which overwrites focused_edit_.
    w->setFocus();
    focused_edit_ = qobject_cast<QLineEdit*>(w) ? id : 0;
    // In a visible window eventFilter() has already reported the loss, so the test for visibility
    // keeps it from being sent twice. Focusing the same edit again reports nothing.
    if (left && left != id && !window_.isVisible()) notify({left, Notice::kFocusLost}, false);
    // The other buttons lose their mark before the new one gets it, so no two are marked as
    // focused at once.
    for (auto& [other_id, other] : controls_)
        if (auto* b = qobject_cast<OwnerDrawnButton*>(other); b && other_id != id) b->set_focused(false);
    if (auto* b = qobject_cast<OwnerDrawnButton*>(w)) b->set_focused(true);
}

void ControlSet::redraw_control(int id) {
    if (auto* b = qobject_cast<OwnerDrawnButton*>(control(id))) b->redraw();
}

Dc* ControlSet::control_dc(int id) {
    auto* b = qobject_cast<OwnerDrawnButton*>(control(id));
    return b ? &b->window_dc() : nullptr;
}

void ControlSet::redraw_owner_buttons() {
    for (auto& [id, w] : controls_)
        if (auto* b = qobject_cast<OwnerDrawnButton*>(w)) b->redraw();
}

ScrollBar* ControlSet::scroll_bar(int id) const { return qobject_cast<ScrollBar*>(control(id)); }

// An index below 0 or past the end appends, and the index really used is returned. The place is
// taken as given even in a sorted control; only add_item() looks for the right one.
int ControlSet::insert_item(int id, int index, const std::string& text, std::uintptr_t data) {
    QWidget* w = control(id);
    const QString t = QString::fromStdString(text);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index > c->count()) index = c->count();
        // QComboBox files this value under Qt::UserRole, while item_data() reads kItemDataRole, so
        // the two have to stay the same role.
        c->insertItem(index, t, data_variant(data));
        return index;
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (index < 0 || index > l->count()) index = l->count();
        auto* item = new QListWidgetItem(t);
        // The data is set before the item joins the list, so nothing that reacts to the insertion
        // meets it without data. The list owns the item afterwards.
        item->setData(kItemDataRole, data_variant(data));
        l->insertItem(index, item);
        return index;
    }
    return -1;
}

// A sorted control is searched from the top for the place, which relies on the items already being
// in order. An unknown id counts no items and ends with -1 from insert_item().
int ControlSet::add_item(int id, const std::string& text, std::uintptr_t data) {
    const int count = item_count(id);
    int at = count;
    const auto s = sorted_.find(id);
    if (s != sorted_.end() && s->second) {
        // Before the first item that sorts after the new one: equal items keep their order.
        const bool owner_drawn = qobject_cast<OwnerDrawnList*>(control(id)) || qobject_cast<OwnerDrawnCombo*>(control(id));
        // at == count means no place found yet, and the loop stops once it moves. With sums 0, 255
        // and 765 present and the owner comparing by sum, 384 gives 384, 129, then -381, so it
        // goes in at index 2.
        for (int i = 0; i < count && at == count; ++i) {
            // Owner-drawn items have no text, so the owner compares their data, the new item's
            // first. Texts compare byte by byte, which puts "B" before "a".
            const int order = owner_drawn ? owner_.on_compare_item(id, data, item_data(id, i)) : text.compare(item_text(id, i));
            if (order < 0) at = i;
        }
    }
    return insert_item(id, at, text, data);
}

bool ControlSet::delete_item(int id, int index) {
    if (index < 0 || index >= item_count(id)) return false;
    QWidget* w = control(id);
    // takeItem() hands the item over to its caller, so the list branch has to delete it.
    if (auto* c = qobject_cast<QComboBox*>(w)) c->removeItem(index);
    else if (auto* l = qobject_cast<QListWidget*>(w)) delete l->takeItem(index);
    return true;
}

void ControlSet::reset_content(int id) {
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) c->clear();
    else if (auto* l = qobject_cast<QListWidget*>(w)) l->clear();
}

// Being 0 for anything but combos and lists, this also serves as the kind check of the methods
// that take an index.
int ControlSet::item_count(int id) const {
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
    return 0;
}

std::string ControlSet::item_text(int id, int index) const {
    // Past this test the control is a combo or a list, so the cast in the last line can't give
    // null.
    if (index < 0 || index >= item_count(id)) return "";
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->itemText(index).toStdString();
    return qobject_cast<QListWidget*>(w)->item(index)->text().toStdString();
}

// A result of 0 can also be an item whose data is 0; compare the index with item_count() where
// that matters.
std::uintptr_t ControlSet::item_data(int id, int index) const {
    if (index < 0 || index >= item_count(id)) return 0;
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) return data_of(c->itemData(index, kItemDataRole));
    return data_of(qobject_cast<QListWidget*>(w)->item(index)->data(kItemDataRole));
}

// A sorted control isn't sorted again: the item keeps its place even if the new data would compare
// differently.
bool ControlSet::set_item_data(int id, int index, std::uintptr_t data) {
    if (index < 0 || index >= item_count(id)) return false;
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setItemData(index, data_variant(data), kItemDataRole);
    else qobject_cast<QListWidget*>(w)->item(index)->setData(kItemDataRole, data_variant(data));
    return true;
}

std::vector<int> ControlSet::selection(int id) const {
    QWidget* w = control(id);
    std::vector<int> out;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentIndex() >= 0) out.push_back(c->currentIndex());
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        // From the selection's ranges: asking each item costs a walk of the ranges per item.
        for (const QItemSelectionRange& range : l->selectionModel()->selection())
            for (int i = range.top(); i <= range.bottom(); ++i) out.push_back(i);
        // Ranges come in the order they were selected and may overlap, while callers get ascending
        // indexes without repeats.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return out;
}

// A combo takes the first index given, and an empty set leaves it without a current item.
void ControlSet::select(int id, const std::vector<int>& items) {
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(items.empty() ? -1 : items.front());
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        // One selection change for the whole set, in runs of consecutive rows, so that a list of
        // thousands is selected at once and its owner hears of it once.
        std::vector<int> rows;
        // Indexes outside the list are dropped silently.
        for (int i : items)
            if (i >= 0 && i < l->count()) rows.push_back(i);
        // Sorted in a copy, because rows must keep the caller's order: its last entry becomes the
        // current item below.
        std::vector<int> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        QItemSelection chosen;
        // Each pass takes one run. {7, 3, 4, 4, 5} sorts to 3, 4, 4, 5, 7 and gives the ranges 3
        // to 5 and 7 to 7; the <= lets a repeated row stay within its run.
        for (size_t k = 0; k < sorted.size();) {
            size_t end = k + 1;
            while (end < sorted.size() && sorted[end] <= sorted[end - 1] + 1) ++end;
            chosen.select(l->model()->index(sorted[k], 0), l->model()->index(sorted[end - 1], 0));
            k = end;
        }
        QItemSelectionModel& model = *l->selectionModel();
        // NoUpdate moves the current item without touching the selection, so the next line makes
        // the only change. With no valid rows that line just clears the selection.
        if (!rows.empty()) model.setCurrentIndex(l->model()->index(rows.back(), 0), QItemSelectionModel::NoUpdate);
        model.select(chosen, QItemSelectionModel::ClearAndSelect);
    }
}

int ControlSet::item_from_point(int id, int x, int y) const {
    auto* l = qobject_cast<QListWidget*>(control(id));
    if (!l) return -1;
    QListWidgetItem* item = l->itemAt(x, y);
    return item ? l->row(item) : -1;
}

Rect ControlSet::item_rect(int id, int index) const {
    auto* l = qobject_cast<QListWidget*>(control(id));
    if (!l || index < 0 || index >= l->count()) return {};
    const QRect r = l->visualItemRect(l->item(index));
    // QRect's right() and bottom() are the last pixels inside, so 1 is added to each: an item 20
    // pixels high with its top at 0 has bottom() 19 and gets 20 here.
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void ControlSet::redraw_item(int id, int index) {
    auto* l = qobject_cast<QListWidget*>(control(id));
    if (!l || index < 0 || index >= l->count()) return;
    // visualItemRect() is in the viewport's coordinates, so the viewport is updated and not the
    // list widget around it.
    l->viewport()->update(l->visualItemRect(l->item(index)));
}

void ControlSet::click(int id) {
    QWidget* w = control(id);
    // An id without a control is a command (OK, Cancel, Help) the owner may still take.
    if (!w || qobject_cast<QPushButton*>(w) || qobject_cast<OwnerDrawnButton*>(w)) {
        // on_control is not asked for here, because on_button calls it by default and the owner
        // would hear it twice.
        notify({id, Notice::kClicked}, false);
        // A try of its own: on_button is still called when the owner threw from on_notice.
        try {
            owner_.on_button(id);
        } catch (...) {
        }
        return;
    }
    // setChecked() emits no clicked signal, so the notice below is the only one. Other kinds of
    // control change nothing and just send it.
    if (auto* r = qobject_cast<QRadioButton*>(w)) r->setChecked(true);
    else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(!c->isChecked());
    notify({id, Notice::kClicked}, true);
}

void ControlSet::double_click(int id, int item) {
    if (item < 0 || item >= item_count(id)) return;
    // Selecting first makes kSelectionChanged arrive before kDoubleClicked; an item that was
    // already selected sends only the latter.
    select(id, {item});
    notify({id, Notice::kDoubleClicked, item}, false);
}

void ControlSet::play(const ControlAction& a) {
    switch (a.kind) {
        case ControlAction::Kind::SetText: set_text(a.control_id, a.text); break;
        case ControlAction::Kind::Select: select(a.control_id, a.items); break;
        // A first item other than 0 checks the control; 0 or an empty list unchecks it. The owner
        // gets no notice, unlike for Click.
        case ControlAction::Kind::Check: set_checked(a.control_id, !a.items.empty() && a.items[0]); break;
        case ControlAction::Kind::Scroll:
            if (ScrollBar* bar = scroll_bar(a.control_id))
                for (int code : a.items) bar->scroll(code);
            break;
        case ControlAction::Kind::DoubleClick:
            if (!a.items.empty()) double_click(a.control_id, a.items.front());
            break;
        case ControlAction::Kind::LeaveEdit:
            // Typed, then the focus moves on.
            if (!a.text.empty()) set_text(a.control_id, a.text);
            // Sent directly, without moving the real focus. An empty text leaves the edit as it
            // was, so this action can't be used to clear one.
            notify({a.control_id, Notice::kFocusLost}, false);
            break;
        case ControlAction::Kind::Click:
            if (auto* b = qobject_cast<OwnerDrawnButton*>(control(a.control_id))) {
                // Pressed and released as by the mouse, so its owner draws the selection.
                set_focus(a.control_id);
                // The button's clicked signal leads to click(), which tells the owner; calling
                // click() here as well would report the press twice.
                b->click();
            } else {
                click(a.control_id);
            }
            break;
    }
}

void ControlSet::play(const std::vector<ControlAction>& actions) {
    for (const ControlAction& a : actions) play(a);
}

}  // namespace korva::ui
