// The one document of KSV: the series collection File Open built, the data set that mirrors it
// for the table views, the parameters of the last transformation, and the Transformations and
// Data Table commands. Every window of the program is a view of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/ksv/series_transforms.h"
#include "gui/shared/doc_data_set.h"
#include "gui/shared/series_array.h"
#include "platform/ui/qt/document.h"

namespace korva::ui {
struct UiSession;
}

namespace korva::ksv {

class CKsvApp;
class CLstView;
class CNewTabView;
struct KsvGlobals;

// Hints of the document's updates.
inline constexpr long kHintCollectionChanged = -1;

class CKsvDoc : public ui::Document {
public:
    explicit CKsvDoc(CKsvApp& app);
    ~CKsvDoc() override;

    // Takes the pending series and data set of the globals; false when there are none (File New
    // without an Open before it), and then nothing is taken.
    bool OnNewDocument();

    CKsvApp& App() const { return app_; }
    ui::UiSession& Session() const;
    KsvGlobals& Globals() const;

    // The data set again from the collection: one variable per series, reading its values.
    int SyncDataSet();
    CNewTabView* GetDataTableView() const;
    CNewTabView* RefreshDataTableView();
    void SetDataTableView(CNewTabView* view) { m_pDataTableView = view; }
    // count x width blanks with each name cut to the width at i x width; the series count.
    int PackSeriesNames(std::string& buffer) const;
    // Prepares a result series: values of first .. last, the missing code of series 0, the name
    // width, the document's case labels, pure blue. 0 when its values cannot be allocated.
    int InitResultSeries(gui::CSeries& series, int first, int last, const std::string& name) const;
    // The name, cut or padded to the name width, into slot i of the data set's names.
    void StoreVarName(const std::string& name, int i);
    // Appends a result series and a zero flag; its index.
    int AppendSeries(std::unique_ptr<gui::CSeries> series);
    // Widens the packed names' slots to hold this name; true when they grew.
    bool WidenNames(const std::string& name);
    // The series' labels and the names' width.
    int NameWidth() const { return m_nameWidth; }

    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;
    // Series the commands made and result windows: closing the document loses them.
    std::string discard_question() const override;

    void OnAverage();
    void OnPairedArithmetic();
    void OnDifferencesMaRoc();
    void OnDataTable();
    void OnSaveDataSet();
    // The Analysis menu (gui/ksv/analysis/).
    void OnStatistics();
    void OnCorrelations();
    void OnSpectrum();
    void OnCrossSpectrum();
    void OnFrequencyFilters();
    void OnTrend();
    void OnAutoregression();

    // Members read by the views and the commands.
    gui::CDocDataSet m_dataSet;
    TransformRecord m_difParams{1, 1, 0, 0};
    TransformRecord m_maParams{5, 5, 0, 0};
    TransformRecord m_rocParams{1, 5, 0, 0};
    // Per series, in the collection's order: kMadeSeries for one a command appended, what File
    // Open did not read and no file holds.
    std::vector<uint8_t> m_seriesFlags;
    static constexpr uint8_t kMadeSeries = 1;
    CLstView* m_pListView = nullptr;
    std::vector<int> m_pSelected;
    int m_nSelected = 0;
    int m_nCurrentSeries = 0;
    int16_t m_nTransformKind = kDifferences;
    std::unique_ptr<gui::CSeriesArray> m_pSeries;
    std::string m_strReport;

    // The steps every command that appends series ends with.
    void FinishAppending();
    void ShowMessage(int stringId, int flags = 0);

private:

    CKsvApp& app_;
    CNewTabView* m_pDataTableView = nullptr;
    int m_nameWidth = 12;
};

}  // namespace korva::ksv
