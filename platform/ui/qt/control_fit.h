// What a built control needs to show whole in the toolkit's style and its font: the width its
// text takes (with the push button's margins, the check box's or radio's indicator), and a
// combo's closed height (one line, or one item of an owner-drawn combo).
#pragma once

class QComboBox;
class QWidget;

namespace korva::ui {

// 0 for controls whose text is not theirs to fit (edits, lists, owner-drawn buttons).
int text_width_needed(const QWidget& control);
// The closed box's height of a combo holding items of the given height (0: its font's line).
int closed_combo_height(const QComboBox& combo, int item_height = 0);
// Shows as many items as fit in the dropped list's height when the list opens.
void set_dropped_list_height(QComboBox& combo, int list_height, int item_height);

}  // namespace korva::ui
