/*
 * Reads a file of matrices from fixed card columns. ReadMatrixFile loads the text and then, matrix
 * by matrix, runs a descriptor pass and a value pass, each starting at the line where the one
 * before stopped. The value pass keeps no numbers there; a later ReadMatrixValues call can fetch
 * them from the kept lines and descriptor, and BuildMatrixNames turns a descriptor into packed
 * names and counts. Faults are told in boxes on the ReaderUi, while the return codes tell the
 * caller whether to go on.
 */
#include "gui/shared/matrix_file_reader.h"

#include <anacore/strings.h>

#include <cmath>
#include <cstdlib>

#include "gui/shared/dictionary.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/reader_ui.h"
#include "gui/shared/text_check.h"
#include "platform/fileformat/leading_number.h"

namespace korva::gui {

namespace {

namespace ff = korva::fileformat;

constexpr const char* kFormatError = "DATA ERROR in Format card";

// Columns count from 1 and both ends are included: 5 to 8 are the characters at indexes 4 to 7. A
// card that ends early gives a shorter or an empty field, so callers need no length check.
std::string_view Cols(std::string_view line, int first, int last) {
    const size_t begin = static_cast<size_t>(first - 1);
    if (begin >= line.size()) return {};
    return line.substr(begin, static_cast<size_t>(last - first + 1));
}

bool BlankAt(std::string_view line, int column) {
    const std::string_view c = Cols(line, column, column);
    return c.empty() || c.front() == ' ';
}

std::string TitleField(std::string_view line, int first, const char* fallback) {
    std::string_view field = Cols(line, first, first + 19);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    // The cut at the carriage return comes before the trailing blanks are stripped; the other way
    // round, blanks in front of it would stay in the title.
    const size_t cr = field.find('\r');
    if (cr != std::string_view::npos) field = field.substr(0, cr);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field.empty() ? std::string(fallback) : std::string(field);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

int ParseDescriptorCard(ReaderUi& ui, std::string_view card, MatrixDesc& desc) {
    desc = MatrixDesc{};
    int type = 0, rows = 0;
    // A blank in column 4 refuses the card even when a digit stands further right. The row count
    // has four columns, so it cannot exceed 9999, which also bounds the reservations made from it.
    if (BlankAt(card, 4) || !ff::read_leading_integer(Cols(card, 4, 4), type) || !ff::read_leading_integer(Cols(card, 5, 8), rows) || rows <= 0 ||
        (type != 2 && type != 3)) {
        desc.rows = -1;
        return -1;
    }
    desc.type = type;
    desc.rows = rows;
    if (type == 2) {
        desc.cols = rows;
        // Formats are used by position: the first for the triangle, the second for the two vectors
        // behind it.
        desc.formatCount = 2;
        desc.rowTitle = desc.colTitle = "Col/Row";
        desc.title = "Untitled";
        return 1;
    }
    int cols = 0;
    if (BlankAt(card, 12) || !ff::read_leading_integer(Cols(card, 9, 12), cols) || cols <= 0) {
        desc.cols = -1;
        return -1;
    }
    desc.cols = cols;
    int count = 1;
    if (!ff::read_leading_integer(Cols(card, 16, 16), count)) count = 1;
    if (count != 1) ui.ShowBox(" Not supported: Number of Format cards must be 1", kBoxOk);
    desc.formatCount = 1;
    const std::string_view kind = Cols(card, 20, 20);
    // Column 20 says which labels belong to the file: '0' or blank rows only, '1' columns only,
    // '2' both, '3' neither. ReadMatrixDescriptor refuses label cards that contradict this, and
    // BuildMatrixNames numbers the side that has none.
    desc.labelKind = kind.empty() ? ' ' : kind.front();
    desc.rowTitle = TitleField(card, 21, "Rows");
    desc.colTitle = TitleField(card, 41, "Columns");
    desc.title = TitleField(card, 61, "Untitled");
    return 1;
}

// 1 stored, 0 a bad code (after the box).
int ParseLabelCard(ReaderUi& ui, std::string_view card, MatrixLabel& label) {
    const std::string_view code = Cols(card, 3, 6);
    if (!ff::read_leading_integer(code, label.code)) {
        if (!code.empty() && code.front() == '*') {
            label.code = 9999;
        } else {
            ui.ShowBox("DATA_ERROR", kBoxOk);
            return 0;
        }
    }
    label.label = std::string(Cols(card, 8, 31));
    // The padding matters to BuildMatrixNames: it overwrites 7 characters with the first 7 of the
    // label, and a shorter label would shrink the packed string and shift the names after it.
    label.label.resize(24, ' ');
    return 1;
}

// A value field that cannot be taken: its card (line of the file, from 1), its field on the
// card (from 1) and the reason (a string id of the reader).
struct FieldFault {
    int reason = 0;
    size_t card = 0;
    int field = 0;
};

// A value card's number v read from text: at face value when written with its point, else
// with the format's implied decimals.
double FormatValue(std::string_view text, double v, int decimals) {
    // With 2 decimals, "123" becomes 1.23 while "1.23" stays as written.
    if (decimals <= 0 || text.find('.') != std::string_view::npos) return v;
    return v / std::pow(10.0, decimals);
}

// Reads the fields of count values from the cards at next on; returns the number taken. A blank
// field (a card short of its values) or one that is no finite number stops it with its fault.
int ReadFields(const TextLines& lines, size_t& next, const MatrixFormat& format, int count, bool missingCodes,
               MatrixDesc& desc, float* out, FieldFault& fault) {
    // The repeat count is cut to what fits in 80 columns: 10 fields of width 16 become 5 per card.
    // The inner max keeps a zero width out of the division, and the outer one still gives one
    // field when the width is over 80.
    const int perCard = std::max(1, std::min(format.perCard, 80 / std::max(1, format.width)));
    int taken = 0;
    // Each call starts on a fresh card and leaves spare fields of its last card unread: 6 values
    // at 5 per card use two cards. When the cards run out, fault stays empty, which is how the
    // caller tells a short file from a bad field.
    while (taken < count && next < lines.size()) {
        const size_t cardIndex = next;
        const std::string_view card = lines.line(next++);
        desc.cardTail = std::string(Cols(card, 73, 81));
        for (int f = 0; f < perCard && taken < count; ++f) {
            const std::string_view field = Cols(card, f * format.width + 1, (f + 1) * format.width);
            double v = -2e36;
            bool exponent = false;
            const bool blank = IsBlankLine(field);
            const bool number = !blank && ff::read_leading_number(field, v, &exponent) && std::isfinite(v);
            if (!number) {
                fault = {blank ? string_ids::kMatrixShortCard : string_ids::kMatrixBadField, cardIndex + 1, f + 1};
                return taken;
            }
            // A value card is read by its format, not by the rule of a data file's fields.
            v = FormatValue(field, v, format.decimals);
            if (missingCodes) v = FieldValueOf(v, kNoMd1, kNoMd2).value;
            // The scale follows the Fortran input rule: under 1P a field "12.5" becomes 1.25,
            // while "1.25E1" has its own exponent and is left alone. Magnitudes from 1e36 up, such
            // as -2e36, are kept out so that scaling cannot change them.
            if (format.scale != 0 && !exponent && std::fabs(v) < 1e36) v /= std::pow(10.0, format.scale);
            out[taken++] = static_cast<float>(v);
        }
    }
    return taken;
}

}  // namespace

bool ParseFormatCard(std::string_view text, MatrixFormat& format) {
    format = MatrixFormat{};
    const size_t open = text.find('(');
    if (open == std::string_view::npos) return false;
    std::string_view rest = text.substr(open + 1);
    // Takes blanks, a sign and digits off the front of rest. On failure rest is untouched, so the
    // search for the letter still sees the whole remainder.
    auto readInt = [&rest](int& value) {
        size_t i = 0;
        while (i < rest.size() && rest[i] == ' ') ++i;
        const size_t start = i;
        if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) ++i;
        const size_t digits = i;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
        if (i == digits) return false;
        if (!ff::read_leading_integer(rest.substr(start, i - start), value)) return false;
        rest.remove_prefix(i);
        return true;
    };
    int n = 0;
    int repeat = 1;
    // The first integer is a scale only when P follows, otherwise it is the repeat count.
    // "(1P5E14.7)" gives scale 1 and repeat 5, "(5E14.7)" just repeat 5.
    if (readInt(n)) {
        if (!rest.empty() && Upper(rest.front()) == 'P') {
            format.scale = n;
            rest.remove_prefix(1);
            if (!readInt(repeat)) repeat = 1;
        } else {
            repeat = n;
        }
    }
    repeat = std::abs(repeat);
    const size_t letter = rest.find_first_of("FEef");
    if (letter == std::string_view::npos) return false;
    format.letter = rest[letter];
    double number = 0;
    // The negated comparison refuses a NaN as well as a width too large for the cast below.
    if (!ff::read_leading_number(rest.substr(letter + 1), number) || !(number < 1e6)) return false;
    format.width = static_cast<int>(number);
    // Rounding is needed because 14.7 - 14 is slightly below 0.7 in binary; truncating ten times
    // that would give 6 decimals, not 7.
    format.decimals = static_cast<int>(std::lround((number - format.width) * 10));
    format.perCard = repeat;
    return format.width >= 1 && format.perCard >= 1;
}

int ReadMatrixDescriptor(ReaderUi& ui, const TextLines& lines, size_t& next, MatrixDesc& desc) {
    if (next >= lines.size()) return 0;
    const int head = ParseDescriptorCard(ui, lines.line(next++), desc);
    if (head != 1) return head;
    desc.rowLabels.reserve(static_cast<size_t>(desc.rows));
    bool toldExtraLabels = false;
    // A surplus card is still parsed, so a bad code in it ends the reading too. The box for
    // surplus labels comes once per descriptor, rows and columns together.
    auto addLabel = [&](std::vector<MatrixLabel>& labels, int limit, std::string_view card) {
        MatrixLabel label;
        if (ParseLabelCard(ui, card, label) == 0) return 0;
        if (static_cast<int>(labels.size()) < limit) {
            labels.push_back(std::move(label));
        } else if (!toldExtraLabels) {
            toldExtraLabels = true;
            ui.ShowBox("DATA ERROR: more label cards than rows or columns; the extra ones are ignored", kBoxOk);
        }
        return 1;
    };
    while (next < lines.size()) {
        const std::string_view card = lines.line(next);
        const char a = card.size() > 0 ? card[0] : ' ';
        const char b = card.size() > 1 ? Upper(card[1]) : ' ';
        if (a == '#' && b == 'F') {
            ++next;
            MatrixFormat format;
            // Counted before it is parsed: a surplus format card costs a box but does not refuse
            // the matrix, even if its text is unusable.
            if (static_cast<int>(desc.formats.size()) >= desc.formatCount) {
                ui.ShowBox(kFormatError, kBoxOk);
                continue;
            }
            if (!ParseFormatCard(card.substr(2), format)) {
                ui.ShowBox(kFormatError, kBoxOk);
                return -1;
            }
            desc.formats.push_back(format);
        } else if (a == '#' && (b == 'T' || b == 'R')) {
            ++next;
            if (desc.type == 3 && (desc.labelKind == '1' || desc.labelKind == '3')) {
                ui.ShowBox("DATA ERROR: unexpected #T or #R records...", kBoxOk);
                return -1;
            }
            if (addLabel(desc.rowLabels, desc.rows, card) == 0) return 0;
        } else if (a == '#' && b == 'C') {
            ++next;
            if (desc.type != 3 || desc.labelKind == ' ' || desc.labelKind == '0' || desc.labelKind == '3') {
                ui.ShowBox("DATA ERROR: unexpected #C ...", kBoxOk);
                return -1;
            }
            if (addLabel(desc.colLabels, desc.cols, card) == 0) return 0;
        } else {
            // The first card that is no #F, #T, #R or #C is taken as a value card, so all declared
            // formats must have come before it. It is not consumed: next still points at it.
            if (static_cast<int>(desc.formats.size()) < desc.formatCount) {
                ui.ShowBox(kFormatError, kBoxOk);
                return -1;
            }
            desc.valuesLine = next;
            return 1;
        }
    }
    return 0;
}

int ReadMatrixValues(ReaderUi& ui, const std::string& path, const TextLines& lines, MatrixDesc& desc, MatrixValues* keep) {
    MatrixValues values;
    const size_t rows = static_cast<size_t>(desc.rows), cols = static_cast<size_t>(desc.cols);
    values.matrix.assign(rows * cols, 0.0f);
    size_t next = desc.valuesLine;
    bool complete = true;
    bool toldCount = false;
    FieldFault fault;
    // Two kinds of failure part here. A bad field sets fault and makes the whole call return -1
    // below; running out of cards shows its boxes, and the call returns 1 with desc.complete false
    // and the unread cells at 0.
    auto readRow = [&](float* out, int count) {
        if (count <= 0) return true;
        const int taken = ReadFields(lines, next, desc.formats[0], count, true, desc, out, fault);
        if (fault.reason != 0) return false;
        if (taken != count) {
            if (!toldCount) ui.ShowBox("Wrong number of rows in the matrix descriptor!", kBoxOk);
            toldCount = true;
            ui.ShowBox("UNEXPECTED end of MR_data", kBoxOk);
            return false;
        }
        return true;
    };
    if (desc.type == 3) {
        for (size_t r = 0; r < rows && complete; ++r) complete = readRow(&values.matrix[r * cols], desc.cols);
    } else {
        std::vector<float> row(cols);
        // Only the strict upper triangle is on the cards, each row starting a new one. For 3
        // variables, row 0 brings 2 values for cells (0,1) and (0,2), and row 1 brings 1 value for
        // index 1*3 + 1 + 1 + 0 = 5, cell (1,2). The last row has none.
        for (size_t r = 0; r + 1 < rows && complete; ++r) {
            const int count = desc.cols - 1 - static_cast<int>(r);
            complete = readRow(row.data(), count);
            for (int k = 0; complete && k < count; ++k) values.matrix[r * cols + r + 1 + static_cast<size_t>(k)] = row[static_cast<size_t>(k)];
        }
        if (complete) {
            for (size_t r = 0; r < rows; ++r) {
                values.matrix[r * cols + r] = 1.0f;
                for (size_t c = r + 1; c < cols; ++c) values.matrix[c * cols + r] = values.matrix[r * cols + c];
            }
            const MatrixFormat& vf = desc.formats.size() > 1 ? desc.formats[1] : desc.formats[0];
            // Filled beforehand, so entries that the cards do not reach stay at -2e36.
            values.first.assign(cols, -2e36f);
            values.second.assign(cols, -2e36f);
            if (ReadFields(lines, next, vf, desc.cols, false, desc, values.first.data(), fault) == desc.cols)
                ReadFields(lines, next, vf, desc.cols, false, desc, values.second.data(), fault);
        }
    }
    desc.endLine = next;
    desc.complete = complete && fault.reason == 0;
    if (fault.reason != 0) {
        ShowMessage(ui, string_ids::kMatrixRefused, path,
                    ui.Strings().format(fault.reason, std::to_string(fault.card), std::to_string(fault.field)));
        return -1;
    }
    if (keep) *keep = std::move(values);
    return 1;
}

int ReadMatrixFile(ReaderUi& ui, const std::string& path, MatrixFile& file) {
    file = MatrixFile{};
    file.path = path;
    int error = 0;
    std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) {
        ShowMessage(ui, string_ids::kCannotOpenFile, path, SystemReason(error));
        return -1;
    }
    if (const TextFault fault = FindTextFault(*text)) {
        const int reason = fault.kind == TextFaultKind::Binary ? string_ids::kBinaryLine : string_ids::kCrOnlyLine;
        ShowMessage(ui, string_ids::kMatrixRefused, path, ui.Strings().format(reason, std::to_string(fault.line)));
        return -1;
    }
    file.lines = TextLines(std::move(*text));
    size_t next = 0;
    while (next < file.lines.size()) {
        MatrixDesc desc;
        // Kept because next moves on while the descriptor is read; the message needs the card
        // where it began.
        const size_t card = next;
        const int head = ReadMatrixDescriptor(ui, file.lines, next, desc);
        if (head != 1) {
            // The matrices before a bad descriptor are kept; the reader says where the rest was lost.
            if (head < 0 && !file.descs.empty())
                ShowMessage(ui, string_ids::kMatrixWarning, path,
                            ui.Strings().format(string_ids::kMatrixBadDescriptor, std::to_string(card + 1),
                                                std::to_string(file.descs.size() + 1)));
            break;
        }
        if (ReadMatrixValues(ui, path, file.lines, desc, nullptr) < 0) {
            // A bad value field refuses the whole file, including matrices already read, unlike a
            // bad later descriptor, which keeps them.
            file.descs.clear();
            return -1;
        }
        next = desc.endLine;
        file.descs.push_back(std::move(desc));
        while (next < file.lines.size() && IsBlankLine(file.lines.line(next))) ++next;
    }
    return file.descs.empty() ? -1 : 1;
}

void BuildMatrixNames(const MatrixDesc& desc, LoadedFile& loaded) {
    auto fromLabels = [](const std::vector<MatrixLabel>& labels, int count) {
        std::string names(static_cast<size_t>(count) * 7, ' ');
        // Labels are placed by their order in the file, not by their code. Positions without a
        // label stay blank, and the length remains count * 7.
        for (int i = 0; i < count && i < static_cast<int>(labels.size()); ++i)
            names.replace(static_cast<size_t>(i) * 7, 7, labels[static_cast<size_t>(i)].label.substr(0, 7));
        return names;
    };
    auto numbered = [](int count, const char* stem) {
        std::string buffer(static_cast<size_t>(count) * 7 + 1, '\0');
        nmformmm(count, 1, 7, stem, buffer.data());
        buffer.resize(static_cast<size_t>(count) * 7);
        return buffer;
    };
    const char kind = desc.labelKind;
    loaded.matrixColNames = (kind == '1' || kind == '2') ? fromLabels(desc.colLabels, desc.cols) : numbered(desc.cols, "Col");
    if (desc.type == 3)
        loaded.matrixRowNames = (kind == ' ' || kind == '0' || kind == '2') ? fromLabels(desc.rowLabels, desc.rows)
                                                                            : numbered(desc.rows, "Row");
    else
        loaded.matrixRowNames.clear();
    loaded.params[params::kNumericCount] = desc.cols;
    loaded.params[params::kVarCount2] = desc.cols;
    loaded.params[params::kSelectedCount] = desc.cols;
    loaded.params[params::kActiveCases] = desc.rows;
}

}  // namespace korva::gui
