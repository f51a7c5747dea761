// The document of a 3D histogram window: every matrix of one matrix file, in file order, with its
// descriptor (names, titles, type) and its values. It takes over the matrix file File Open read
// and reads each matrix's values from those lines; nothing in it is ever saved.
#pragma once

#include <vector>

#include "gui/shared/matrix_file_reader.h"
#include "platform/ui/qt/document.h"

namespace korva::gui {

class ReaderUi;

struct MatrixRecord {
    MatrixDesc desc;
    MatrixValues values;  // rows x cols row-major; the two vectors of a symmetric matrix
};

class C3DHstDoc : public korva::ui::Document {
public:
    // Takes over file (left empty) and reads the values of its matrices. False when the file has
    // no matrix or one whose value cards ran short (the reader has shown its boxes then).
    bool OnNewDocument(ReaderUi& ui, MatrixFile&& file);
    bool ReadMatrixFile(ReaderUi& ui);

    int MatrixCount() const { return static_cast<int>(m_matrices.size()); }
    const MatrixRecord& Matrix(int k) const { return m_matrices[static_cast<size_t>(k)]; }
    const std::vector<MatrixRecord>& Matrices() const { return m_matrices; }
    const std::string& Path() const { return m_file.path; }

private:
    MatrixFile m_file;
    std::vector<MatrixRecord> m_matrices;
};

}  // namespace korva::gui
