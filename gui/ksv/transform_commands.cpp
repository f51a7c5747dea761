// The Transformations commands of the document: Average, Paired Arithmetic and Differences,
// MA, ROC. Each asks for its series, appends one result series per success and ends with the
// data set, the data table and every view brought up to date.
#include <array>

#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/dialogs/dif_ma_roc_dialog.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/dialogs/paired_oper_dialog.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/shared/dialogs/run_series_selection.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {
namespace {

enum SelectionMode { kPlainMode = 0, kPairedMode = 1, kDifMaRocMode = 2 };

// A result series of the document's layout holding the values, or null without memory.
std::unique_ptr<gui::CSeries> ResultSeries(const CKsvDoc& doc, int first, const std::vector<float>& values,
                                           const std::string& name) {
    auto series = std::make_unique<gui::CSeries>(0, 0);
    try {
        series->values.assign(values.begin(), values.end());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!doc.InitResultSeries(*series, first, first + static_cast<int>(values.size()) - 1, name)) return nullptr;
    return series;
}

// A refusal of the transformation, in a box with the program's title.
void ShowRefusal(CKsvDoc& doc, const std::string& text) {
    ui::message_box(doc.Session(), text, doc.Session().strings.load(ids::kAppTitle), ui::kMbIconExclamation);
}

// Names what the transformation reads back and the length it must stay below.
void ShowReachMessage(CKsvDoc& doc, int kind, const TransformRecord& record, long long reach, int length) {
    const int id = kind == kDifferences ? ids::kDifferenceBeyondLength
                   : record.third == kRocWithMean ? ids::kRocMaBeyondLength
                                                  : ids::kRocBeyondLength;
    ShowRefusal(doc, doc.Session().strings.format(id, std::to_string(reach), std::to_string(length)));
}

// The MA of ROC's type with MA is centred: a window of 2L - 1 values longer than the series
// leaves every rate missing. False (and said, with the largest L the series takes) then.
bool RocWindowFits(CKsvDoc& doc, const TransformRecord& record, int length) {
    if (record.third != kRocWithMean) return true;
    const long long window = 2LL * record.second - 1;
    if (window <= length) return true;
    ShowRefusal(doc, doc.Session().strings.format(ids::kRocWindowBeyondLength, std::to_string(window),
                                                  std::to_string(RocMeanLengthLimit(length, record.first))));
    return false;
}

// The fields whose values shape the transformation, for a message about its result.
std::string TransformFields(const ui::StringTable& strings, int kind, const TransformRecord& record) {
    switch (kind) {
        case kDifferences: return strings.load(ids::kDifOrder) + ", " + strings.load(ids::kDifStep);
        case kMovingAverage: return strings.load(ids::kMaLength);
        default:
            return record.third == kRocWithMean ? strings.load(ids::kRocStep) + ", " + strings.load(ids::kRocMaLength)
                                                : strings.load(ids::kRocStep);
    }
}

}  // namespace

void CKsvDoc::OnAverage() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    std::string names;
    const int count = PackSeriesNames(names);
    m_pSelected.assign(static_cast<size_t>(count), 0);
    m_nSelected = 0;
    if (!gui::RunSeriesSelection(Session(), gui::Program::Ksv, count, m_nSelected, nullptr, m_pSelected, names,
                                 m_nameWidth, nullptr, kPlainMode))
        return;
    // Nothing chosen: no span to average over.
    const std::vector<int> chosen(m_pSelected.begin(), m_pSelected.begin() + m_nSelected);
    int first = 0, last = -1;
    if (!SeriesSpan(*m_pSeries, chosen, first, last) || last < first) return;
    auto series = ResultSeries(*this, first, AverageValues(*m_pSeries, chosen, first, last),
                               Session().strings.load(ids::kAverageName));
    if (!series) {
        ShowMessage(ids::kMemoryError);
        return;
    }
    AppendSeries(std::move(series));
    FinishAppending();
}

void CKsvDoc::OnPairedArithmetic() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    std::string names;
    const int count = PackSeriesNames(names);
    m_pSelected.assign(static_cast<size_t>(count), 0);
    m_nSelected = 0;
    CPairedOperDlg dialog(Session());
    if (!gui::RunSeriesSelection(Session(), gui::Program::Ksv, count, m_nSelected, nullptr, m_pSelected, names,
                                 m_nameWidth, &dialog, kPairedMode))
        return;
    int second = 0, operation = 0, lag = 0;
    double constant = 0;
    dialog.GetChoice(second, operation, lag, constant);
    if (second < 0 || second > count) second = 0;
    std::vector<std::string> proposed;
    for (int k = 0; k < m_nSelected; ++k) proposed.push_back(PairedName(m_pSelected[static_cast<size_t>(k)], operation, second, constant));
    CNameCorrectDlg correct(Session(), proposed, SeriesNames(*m_pSeries));
    // Cancel (or Escape) there ends the command as Cancel in the chooser does: nothing is made.
    if (correct.do_modal() != ui::kIdOk) return;

    const gui::CSeries& basis = *m_pSeries->GetAt(second >= 1 ? second - 1 : 0);
    const int f = basis.length;
    std::vector<float> result;
    for (int k = 0; k < m_nSelected; ++k) {
        const gui::CSeries& x = *m_pSeries->GetAt(m_pSelected[static_cast<size_t>(k)]);
        if (PairedValues(x, second >= 1 ? &basis.values : nullptr, operation, constant, f, result) < 1) {
            ShowMessage(ids::kDivideByZero);
            continue;
        }
        auto series = ResultSeries(*this, 0, result, proposed[static_cast<size_t>(k)]);
        if (!series) {
            ShowMessage(ids::kMemoryError);
            break;
        }
        AppendSeries(std::move(series));
    }
    FinishAppending();
}

void CKsvDoc::OnDifferencesMaRoc() {
    if (!m_pSeries || m_pSeries->GetSize() == 0) return;
    std::string names;
    const int count = PackSeriesNames(names);
    m_nCurrentSeries = std::clamp(m_nCurrentSeries, 0, count - 1);
    CDifMaRocDlg dialog(Session());
    std::array<TransformRecord, 3> records = {m_difParams, m_maParams, m_rocParams};
    dialog.SetParams(m_pSeries->GetAt(m_nCurrentSeries)->length, records, m_nTransformKind);
    m_pSelected.assign(static_cast<size_t>(count), 0);
    m_pSelected[0] = m_nCurrentSeries;
    m_nSelected = 1;
    if (!gui::RunSeriesSelection(Session(), gui::Program::Ksv, count, m_nSelected, nullptr, m_pSelected, names,
                                 m_nameWidth, &dialog, kDifMaRocMode))
        return;
    int kind = kDifferences;
    dialog.GetParams(records, kind);
    m_nTransformKind = static_cast<int16_t>(kind);
    TransformRecord* const own[] = {&m_difParams, &m_maParams, &m_rocParams};
    *own[kind] = records[static_cast<size_t>(kind)];

    std::vector<float> result;
    const long long reach = TransformReach(kind, *own[kind]);
    for (int k = 0; k < m_nSelected; ++k) {
        const gui::CSeries& source = *m_pSeries->GetAt(m_pSelected[static_cast<size_t>(k)]);
        if (reach >= source.length) {
            ShowReachMessage(*this, kind, *own[kind], reach, source.length);
            continue;
        }
        if (kind != kDifferences && kind != kMovingAverage && !RocWindowFits(*this, *own[kind], source.length)) continue;
        // The same transformation of the same series again would make a second series of its name.
        const std::string name = TransformName(kind, *own[kind], source.name);
        if (IsNameTaken(SeriesNames(*m_pSeries), name)) {
            ShowTakenNameMessage(Session(), Session().strings.load(ids::kAppTitle), name);
            continue;
        }
        // A zero divisor is the library's -1; no value at all has other causes.
        const int made = TransformValues(source, kind, *own[kind], result);
        if (made < 0) {
            ShowMessage(ids::kZeroValuesRoc, ui::kMbIconExclamation);
            continue;
        }
        if (made == 0) {
            ShowRefusal(*this, Session().strings.format(ids::kNoTransformValue, name, TransformFields(Session().strings, kind, *own[kind])));
            continue;
        }
        auto series = ResultSeries(*this, source.first, result, name);
        if (!series) {
            ShowMessage(ids::kMemoryError);
            break;
        }
        AppendSeries(std::move(series));
    }
    FinishAppending();
}

}  // namespace korva::ksv
