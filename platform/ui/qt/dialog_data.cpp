// Checked reading of edit fields.
#include "platform/ui/qt/dialog_data.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/ui/core/command_ids.h"

namespace korva::ui {
namespace {

// Always returns false, so a reader can return its result directly. The focus is set after the
// message box has been answered, so that it ends up on the edit.
bool refuse(ModalDialog& dialog, UiSession& session, int id, const std::string& text) {
    message_box(session, text, dialog.windowTitle().toStdString(), kMbOk | kMbIconExclamation);
    dialog.set_focus(id);
    return false;
}

// Only spaces and tabs count as blanks; text made of nothing else becomes empty.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<int> parse_whole_number(const std::string& text) {
    const std::string t = trimmed(text);
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an earlier error would otherwise
    // refuse a good number.
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    // Empty text needs this test: strtol would return 0 with the end pointer on the terminator,
    // which looks like success. The cast is there because isdigit is undefined for negative char
    // values.
    const bool digits = !t.empty() && std::isdigit(static_cast<unsigned char>(t.back()));
    // Where long is wider than int, 99999999999999 converts without an error and only the INT_MAX
    // comparison refuses it.
    if (!digits || !end || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

bool read_whole_field(ModalDialog& dialog, UiSession& session, int id, int lo, int hi, const std::string& refusal,
                      int& value) {
    const std::optional<int> v = parse_whole_number(dialog.text(id));
    // The caller's value is written only after this check, so a refusal leaves it as it was.
    if (!v || *v < lo || *v > hi) return refuse(dialog, session, id, refusal);
    value = *v;
    return true;
}

bool read_int_field(ModalDialog& dialog, UiSession& session, int id, int lo, int hi, int& value) {
    return read_whole_field(dialog, session, id, lo, hi,
                            "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".",
                            value);
}

bool read_float_field(ModalDialog& dialog, UiSession& session, int id, double& value) {
    const std::string text = trimmed(dialog.text(id));
    char* end = nullptr;
    // Since errno is not consulted, a number too small for a double, such as 1e-400, is accepted
    // as zero.
    const double v = std::strtod(text.c_str(), &end);
    // "inf", "nan" and a number beyond the largest double (1e309) are no number a field holds.
    if (text.empty() || !end || *end != '\0' || !std::isfinite(v))
        return refuse(dialog, session, id, "Please enter a number.");
    value = v;
    return true;
}

}  // namespace korva::ui
