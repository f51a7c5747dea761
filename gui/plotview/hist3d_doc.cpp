#include "gui/plotview/hist3d_doc.h"

namespace korva::gui {

bool C3DHstDoc::OnNewDocument(ReaderUi& ui, MatrixFile&& file) {
    m_file = std::move(file);
    file = MatrixFile{};
    return ReadMatrixFile(ui);
}

bool C3DHstDoc::ReadMatrixFile(ReaderUi& ui) {
    m_matrices.clear();
    for (const MatrixDesc& read : m_file.descs) {
        // A body that ran short was reported when the file was opened: no document then.
        if (!read.complete) {
            m_matrices.clear();
            return false;
        }
        MatrixRecord record{read, {}};
        ReadMatrixValues(ui, m_file.path, m_file.lines, record.desc, &record.values);
        if (!record.desc.complete) {
            m_matrices.clear();
            return false;
        }
        m_matrices.push_back(std::move(record));
    }
    return !m_matrices.empty();
}

}  // namespace korva::gui
