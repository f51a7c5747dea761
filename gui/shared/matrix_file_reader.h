// Matrix files of the engine's analysis programs: per matrix a descriptor card, label and format
// cards, then value cards. The descriptors are read with their labels and formats, the value
// cards are checked against the declared counts, and each descriptor keeps where its values
// start so that the views can read them again.
#pragma once

#include <string>
#include <vector>

#include "gui/shared/host_files.h"

namespace korva::gui {

class ReaderUi;
struct LoadedFile;

struct MatrixLabel {
    int code = 0;
    std::string label;  // 24 characters
};

struct MatrixFormat {
    int perCard = 1;
    char letter = 'F';
    int width = 0;
    int decimals = 0;
    int scale = 0;  // the nP prefix
};

struct MatrixDesc {
    std::vector<MatrixLabel> rowLabels;
    std::vector<MatrixLabel> colLabels;
    std::vector<MatrixFormat> formats;
    std::string cardTail;  // columns 73-81 of the last value card read
    int rows = -1;
    int cols = -1;
    int formatCount = -1;
    char labelKind = ' ';
    int type = 0;  // 2 symmetric (strict upper triangle and two vectors), 3 rectangular
    int flag = 1;
    std::string colTitle = "Columns";
    std::string rowTitle = "Rows";
    std::string title = "Untitled";
    size_t valuesLine = 0;  // line index of the first value card
    size_t endLine = 0;     // line index after the last card of the matrix
    bool complete = true;   // false when the value cards ran out before the matrix was full
};

// The values of one matrix: rows x cols row-major (type 2 completed by symmetry with 1 on the
// diagonal), and for type 2 the two vectors that follow.
struct MatrixValues {
    std::vector<float> matrix;
    std::vector<float> first;
    std::vector<float> second;
};

struct MatrixFile {
    std::string path;
    TextLines lines;
    std::vector<MatrixDesc> descs;
};

// Reads the descriptor, label and format cards from line next on. 1 when the first value card
// was reached (next at it), 0 at end of file or a failed label card, -1 on a bad descriptor or
// a misplaced card.
int ReadMatrixDescriptor(ReaderUi& ui, const TextLines& lines, size_t& next, MatrixDesc& desc);
// Reads and checks the value cards of one matrix; keeps the values when asked. desc.endLine
// receives the line after the last card read. -1 after the box of a value field that is blank
// (the cards end before the matrix) or no finite number, naming path, card and field.
int ReadMatrixValues(ReaderUi& ui, const std::string& path, const TextLines& lines, MatrixDesc& desc,
                     MatrixValues* keep);
// 1 when at least one matrix was read, else -1.
int ReadMatrixFile(ReaderUi& ui, const std::string& path, MatrixFile& file);
// The packed row and column names (7 characters) and the parameter record of the matrix.
void BuildMatrixNames(const MatrixDesc& desc, LoadedFile& loaded);
// Parses the text after "#F"; false when it gives no usable field.
bool ParseFormatCard(std::string_view text, MatrixFormat& format);

}  // namespace korva::gui
