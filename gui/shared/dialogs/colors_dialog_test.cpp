// The colours dialog in both programs' templates and a derived one: choosing a colour for an
// element, Cancel, colours outside the buttons, and what the buttons show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/scripted_session.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/owner_drawn_button.h"

namespace korva::gui {
namespace {

using korva::ui::ColorRef;
using korva::ui::DialogAnswer;

using testing::Click;
using testing::Select;

struct Session : testing::ScriptedSession {
    Session() : ScriptedSession(Program::Plotview) {}
};

// Holds the elements and the pointer list that Exchange wants. The pointers lead into items, so
// items must not grow afterwards and a copied Elements would still point into the first one.
struct Elements {
    explicit Elements(std::vector<ColorRef> colors) {
        const char* names[] = {"Box", "Background", "Whiskers", "Median", "Mean"};
        for (std::size_t i = 0; i < colors.size(); ++i) items.push_back({names[i % 5], -1, colors[i]});
        // A separate loop after the filling, since push_back may move the items and leave earlier
        // pointers dangling.
        for (CTextItem& item : items) pointers.push_back(&item);
    }
    std::vector<ColorRef> values() const {
        std::vector<ColorRef> out;
        for (const CTextItem& item : items) out.push_back(item.value);
        return out;
    }
    std::vector<CTextItem> items;
    std::vector<CTextItem*> pointers;
};

int TemplateId(Program program) { return program == Program::Ksv ? kKsvColorsTemplate : kPlotviewColorsTemplate; }

// Four colours that all have a button, so each row has one to highlight when it is selected.
const std::vector<ColorRef> kStart = {GetStdColor(3), GetStdColor(9), GetStdColor(14), GetStdColor(19)};

korva::ui::OwnerDrawnButton& Button(CColorsDlg& dlg, int paletteIndex) {
    return *qobject_cast<korva::ui::OwnerDrawnButton*>(dlg.control(colors_ids::kFirstButton + paletteIndex));
}
// The middle pixel lies well inside the frame, so it shows the face alone.
ColorRef Face(CColorsDlg& dlg, int paletteIndex) {
    const korva::ui::Dib image = Button(dlg, paletteIndex).capture();
    return image.pixel(image.width / 2, image.height / 2);
}
// Column 2 is the centre line of the 4-wide frame (kFrameInset in the dialog), and half height
// keeps clear of the corners.
ColorRef Frame(CColorsDlg& dlg, int paletteIndex) {
    const korva::ui::Dib image = Button(dlg, paletteIndex).capture();
    return image.pixel(2, image.height / 2);
}

// Id 1026 is 1021 + 5, the button of palette colour 5, which is 0x800080. Row 2 alone takes it and
// the other three come back as they were.
TEST(ColorsDialog, AButtonGivesTheSelectedElementItsColourInBothTemplates) {
    for (Program program : {Program::Ksv, Program::Plotview}) {
        Session s;
        Elements e(kStart);
        CColorsDlg dlg(s.session, program);
        EXPECT_EQ(dlg.windowTitle().toStdString(), program == Program::Ksv ? "COLORS" : "Colors");
        dlg.Exchange(e.pointers, 0);
        // The order of the steps matters: clicked before the selection, the button would colour
        // the row selected at the time.
        s.responder.answer_dialog(
            DialogAnswer{TemplateId(program), {Select(colors_ids::kElements, {2}), Click(1026)}, korva::ui::kIdOk});
        EXPECT_EQ(dlg.do_modal(), korva::ui::kIdOk);
        EXPECT_EQ(e.values(), (std::vector<ColorRef>{kStart[0], kStart[1], 0x800080, kStart[3]}));
        EXPECT_TRUE(s.responder.unanswered().empty());
    }
}

// Both clicks do change the dialog's own row colours. Cancel never reaches on_ok, so Exchange with
// direction 1 does not run and the caller's elements keep theirs.
TEST(ColorsDialog, CancelChangesNothing) {
    Session s;
    Elements e(kStart);
    CColorsDlg dlg(s.session, Program::Plotview);
    dlg.Exchange(e.pointers, 0);
    s.responder.answer_dialog(DialogAnswer{kPlotviewColorsTemplate,
                                           {Click(1021), Select(colors_ids::kElements, {1}), Click(1040)},
                                           korva::ui::kIdCancel});
    EXPECT_EQ(dlg.do_modal(), korva::ui::kIdCancel);
    EXPECT_EQ(e.values(), kStart);
}

// Row 0 is selected at the start and its colour is on no button, so the focus stays on the list
// and nothing is highlighted. GetStdColor(20) is the first palette entry past the buttons, which
// cover 0 to 19. OK must return such colours unchanged, not the nearest button's.
TEST(ColorsDialog, AColourOutsideTheButtonsFramesNoneAndStays) {
    Session s;
    Elements e({0x123456, GetStdColor(20), GetStdColor(5)});
    CColorsDlg dlg(s.session, Program::Ksv);
    dlg.Exchange(e.pointers, 0);
    s.responder.answer_dialog(DialogAnswer{kKsvColorsTemplate, {}, korva::ui::kIdOk});
    EXPECT_EQ(dlg.do_modal(), korva::ui::kIdOk);
    EXPECT_EQ(dlg.Highlighted(), -1);
    for (int i = 0; i < colors_ids::kButtonCount; ++i) EXPECT_EQ(Frame(dlg, i), 0x000000u) << i;
    EXPECT_EQ(e.values(), (std::vector<ColorRef>{0x123456, GetStdColor(20), GetStdColor(5)}));
}

// The highlight goes from 3 (row 0 at the start) to 9 (row 2), to 5 (the click) and back to 3 (row
// 0 again). Only the last may be white: 5 and 9 were framed on the way and must be black again.
TEST(ColorsDialog, ButtonsShowTheirColourAndTheHighlightMovesWithTheSelection) {
    Session s;
    Elements e({GetStdColor(3), 0x123456, GetStdColor(9)});
    CColorsDlg dlg(s.session, Program::Plotview);
    dlg.Exchange(e.pointers, 0);
    // Element 2 shows colour 9; button 5 is chosen for it; element 1's colour is on no button.
    s.responder.answer_dialog(DialogAnswer{kPlotviewColorsTemplate,
                                           {Select(colors_ids::kElements, {2}), Click(1026), Select(colors_ids::kElements, {0})},
                                           korva::ui::kIdOk});
    EXPECT_EQ(dlg.do_modal(), korva::ui::kIdOk);
    EXPECT_EQ(dlg.Highlighted(), 3);
    EXPECT_EQ(Frame(dlg, 3), 0xFFFFFFu);
    EXPECT_EQ(Frame(dlg, 5), 0x000000u);
    EXPECT_EQ(Frame(dlg, 9), 0x000000u);
    for (int i = 0; i < colors_ids::kButtonCount; ++i) EXPECT_EQ(Face(dlg, i), GetStdColor(i)) << i;
    EXPECT_EQ(e.values(), (std::vector<ColorRef>{GetStdColor(3), 0x123456, GetStdColor(5)}));
}

// Each redraw paints the face anew and, for the focused button, the white frame over the black
// one. Three rounds over all the buttons would show a face lost or a highlight that wandered.
TEST(ColorsDialog, ARedrawnButtonKeepsItsFace) {
    Session s;
    Elements e(kStart);
    CColorsDlg dlg(s.session, Program::Ksv);
    dlg.Exchange(e.pointers, 0);
    s.responder.answer_dialog(DialogAnswer{kKsvColorsTemplate, {}, korva::ui::kIdOk});
    dlg.do_modal();
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < colors_ids::kButtonCount; ++i) dlg.redraw_control(colors_ids::kFirstButton + i);
    for (int i = 0; i < colors_ids::kButtonCount; ++i) EXPECT_EQ(Face(dlg, i), GetStdColor(i)) << i;
    EXPECT_EQ(Frame(dlg, 3), 0xFFFFFFu);
}

// With no rows SelectedRow gives -1, so the click on 1030 (1021 + 9) moves the highlight to 9 and
// writes to no row. An unchecked index would read past the empty vector.
TEST(ColorsDialog, WithoutElementsAButtonChangesNothing) {
    Session s;
    Elements e({});
    CColorsDlg dlg(s.session, Program::Ksv);
    dlg.Exchange(e.pointers, 0);
    s.responder.answer_dialog(DialogAnswer{kKsvColorsTemplate, {Click(1030)}, korva::ui::kIdOk});
    EXPECT_EQ(dlg.do_modal(), korva::ui::kIdOk);
    EXPECT_EQ(dlg.Highlighted(), 9);
}

// The template passed in has only OK and Cancel; the constructor adds the list, the group and the
// buttons. The dialog is answered under the template's own id, 161, and the click on 1021 gives
// row 3 palette colour 0.
TEST(ColorsDialog, ADerivedTemplateGetsTheSameControls) {
    Session s;
    korva::ui::DialogTemplate smoothed{161, "Smoothed lines", 220, 140,
                                       {{korva::ui::kIdOk, korva::ui::ControlKind::Button, "OK", {170, 7, 210, 21}},
                                        {korva::ui::kIdCancel, korva::ui::ControlKind::Button, "Cancel", {170, 25, 210, 39}}}};
    Elements e(kStart);
    CColorsDlg dlg(s.session, smoothed);
    ASSERT_NE(dlg.control(colors_ids::kElements), nullptr);
    ASSERT_NE(dlg.control(colors_ids::kGroup), nullptr);
    for (int i = 0; i < colors_ids::kButtonCount; ++i) ASSERT_NE(dlg.control(colors_ids::kFirstButton + i), nullptr) << i;
    dlg.Exchange(e.pointers, 0);
    s.responder.answer_dialog(DialogAnswer{161, {Select(colors_ids::kElements, {3}), Click(1021)}, korva::ui::kIdOk});
    EXPECT_EQ(dlg.do_modal(), korva::ui::kIdOk);
    EXPECT_EQ(e.values(), (std::vector<ColorRef>{kStart[0], kStart[1], kStart[2], 0x000000}));
}

}  // namespace
}  // namespace korva::gui
