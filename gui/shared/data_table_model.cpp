// Regression rows of a predicting model over the table's cases, the prediction of one value
// transformed back, and the room after each column for forecast values.
#include <anacore/series.h>

#include <algorithm>
#include <cmath>

#include "gui/shared/data_table.h"
#include "gui/shared/series.h"
#include "gui/shared/window_transforms.h"

namespace korva::gui {

namespace {
// A non-positive factor gives 0, so a negative count cannot turn into a huge size_t when the
// buffers are sized.
int64_t ClampedSize(int64_t a, int64_t b) { return a > 0 && b > 0 ? a * b : 0; }
}  // namespace

// Takes ownership by appending to models; currentModel stays valid when that vector grows because
// the model itself does not move. The sizes must be computed before the buffers are allocated from
// them. A null model drops the stored ones, after which the design-row methods return null.
void CDataTable::SetModel(std::unique_ptr<CModelSpec> model) {
    if (model) {
        currentModel = model.get();
        models.push_back(std::move(model));
        modelMaxCases = currentModel->maxCases;
        modelAttr = currentModel->attr;
        modelActive = 1;
        ComputeModelSize();
        AllocModelBuffers();
        return;
    }
    modelActive = 0;
    lagMatrix.clear();
    designRow.clear();
    workColumn.clear();
    models.clear();
    currentModel = nullptr;
}

// Finds how many consecutive cases a design row needs. A term with window 3, lastLag 2 and a used
// lag of 1 spans 6 cases; if that is the largest, modelRows is 6, maxLag 5, and with one target
// rowsNeeded is 7. A term with lags 1 to 3 adds 3 explanatory positions. If several terms are
// marked dependent, the last one sets the target.
int CDataTable::ComputeModelSize() {
    dependentVar = -1;
    targetCount = 0;
    explanatoryCount = 0;
    if (!currentModel) return 0;
    int64_t largest = 0;
    int64_t explanatory = 0;
    for (const auto& term : currentModel->terms) {
        int64_t span = static_cast<int64_t>(term->window) + term->lastLag;
        if (term->useLag) span += term->lag;
        if (term->useLag2) span += term->lag2;
        largest = std::max(largest, span);
        if (term->isDependent) {
            dependentVar = term->var;
            targetCount = std::max(0, term->targetCount);
        } else {
            explanatory += std::max(0, term->lastLag - term->firstLag + 1);
        }
    }
    // The sums are kept in 64 bits and capped at 16777216 before they are narrowed to int.
    const int64_t limit = 1 << 24;
    modelRows = static_cast<int>(std::min(largest, limit));
    explanatoryCount = static_cast<int>(std::min(explanatory, limit));
    maxLag = modelRows - 1;
    rowsNeeded = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(modelRows) + targetCount, limit));
    return modelRows;
}

int CDataTable::AllocModelBuffers() {
    if (rowsNeeded <= 0 || !currentModel) return 1;
    const int64_t rows = static_cast<int64_t>(rowsNeeded) + 1;
    const int64_t terms = static_cast<int64_t>(currentModel->terms.size());
    try {
        lagMatrix.assign(static_cast<size_t>(ClampedSize(rows, std::max(ntotal, nvars))), kTableNoValue);
        // The buffer must hold at least the explanatory positions plus the targets, because
        // BuildDesignRow stores both in it.
        designRow.assign(static_cast<size_t>(std::max(ClampedSize(rows, terms), static_cast<int64_t>(explanatoryCount) + targetCount)),
                         kTableNoValue);
        workColumn.assign(static_cast<size_t>(rows), kTableNoValue);
    } catch (const std::bad_alloc&) {
        lagMatrix.clear();
        return 0;
    }
    return 1;
}

int CDataTable::SetForecastMode(int flag, int room) {
    const int previous = forecastMode;
    forecastMode = flag;
    ComputeModelSize();
    const int count = columns ? static_cast<int>(columns->size()) : nvars;
    SetLengthsAll(count, ncases, &room);
    // Must follow ComputeModelSize, which resets targetCount from the dependent term. The previous
    // mode is returned so that a caller can restore it.
    targetCount = room;
    return previous;
}

// Changes values in place: code 1 takes logarithms, code 4 square roots, and other codes leave
// them alone. Missing values are passed over. The first value outside the domain, such as 0 for
// the logarithm, stops the work with 0, and the values before it are already changed.
int CDataTable::TransformValues(int count, int transform, float* values) {
    for (int i = 0; i < count; ++i) {
        const double x = values[i];
        if (!IsTableValid(x)) continue;
        if (transform == 1) {
            if (x <= 0) return 0;
            values[i] = static_cast<float>(std::log(x));
        } else if (transform == 4) {
            if (x < 0) return 0;
            values[i] = static_cast<float>(std::sqrt(x));
        }
    }
    return 1;
}

int CDataTable::ApplyTermTransform(int count, const ModelTerm& term, float* values) const {
    switch (term.kind) {
    case 1:
    case 2:
    case 3: SimpleDif(term.kind, term.lag, count, values); break;
    // The moving average and the rates of change leave missing what R leaves NA, as the
    // Transformations commands do.
    case 4: TrailingMovingAverage(values, count, term.window); break;
    case 5: RateOfChange(values, count, term.lag, term.window, kRocDeviationFromMean); break;
    case 6:
    case 7:
    case 8: RateOfChange(values, count, term.lag, term.window, kRocLogRatio); break;
    default: break;
    }
    return 1;
}

// The design row from the lag matrix (newest case first, H rows).
float* CDataTable::BuildDesignRow(int height, bool forecastOffsets) {
    if (!currentModel) return nullptr;
    const size_t width = static_cast<size_t>(std::max(ntotal, nvars));
    const size_t need = static_cast<size_t>(explanatoryCount) + static_cast<size_t>(targetCount);
    if (designRow.size() < need) designRow.assign(need, kTableNoValue);
    if (workColumn.size() < static_cast<size_t>(height)) workColumn.assign(static_cast<size_t>(height), kTableNoValue);
    int used = 0;
    for (const auto& term : currentModel->terms) {
        const int var = term->var;
        if (var < 0 || static_cast<size_t>(var) >= width) return nullptr;
        // Reverses the newest-first lag matrix so that index 0 is the oldest case: with height 4,
        // k = 0 reads row 3 and k = 3 reads row 0.
        for (int k = 0; k < height; ++k) workColumn[static_cast<size_t>(k)] = lagMatrix[static_cast<size_t>(height - 1 - k) * width + static_cast<size_t>(var)];
        if (!TransformValues(height, term->transform, workColumn.data())) return nullptr;
        ApplyTermTransform(height, *term, workColumn.data());
        // An index outside the column gives kTableNoValue instead of reading past its ends.
        auto work = [&](long long k) {
            return k >= 0 && k < height ? workColumn[static_cast<size_t>(k)] : kTableNoValue;
        };
        if (term->isDependent) {
            // A forecast row has no known target, so the target positions are not filled here.
            if (forecastOffsets) continue;
            for (int l = 0; l < targetCount; ++l)
                designRow[static_cast<size_t>(explanatoryCount + l)] = work(static_cast<long long>(height) - targetCount + l);
        } else {
            const int c = std::max(0, term->lastLag - term->firstLag + 1);
            // In a fitting row the newest targetCount cases are the targets, so the lags are
            // counted back from before them. With height 7, one target and lags 1 to 3, the
            // explanatory values come from indexes 3, 4, 5 and the target from 6. A forecast row
            // of height 6 takes 3, 4, 5 too, ending at its newest case.
            const long long d = forecastOffsets ? 0 : targetCount;
            for (int j = 0; j < c && used + j < explanatoryCount; ++j)
                designRow[static_cast<size_t>(used + j)] = work(static_cast<long long>(height) - d - term->lastLag + j);
            // Each explanatory term fills the next block of positions, so the order of the terms
            // decides which position a coefficient refers to.
            used += c;
        }
    }
    return designRow.data();
}

namespace {
// Fills the lag matrix with the height cases ending at lastCase, newest first; false when they
// are not all in the table.
bool FillLagMatrix(CDataTable& t, int lastCase, int height) {
    if (height <= 0 || lastCase - height + 1 < 0 || lastCase >= t.ncases) return false;
    const size_t width = static_cast<size_t>(std::max(t.ntotal, t.nvars));
    if (t.lagMatrix.size() < static_cast<size_t>(height) * width) t.lagMatrix.assign(static_cast<size_t>(height) * width, kTableNoValue);
    for (int r = 0; r < height; ++r) {
        // GetCase moves the table's cursor and refills rowBuffer, so building design rows cannot
        // be mixed with a NextRow walk. The row is copied out before the next case replaces it.
        const float* row = t.GetCase(lastCase - r);
        if (!row) return false;
        std::copy(row, row + width, t.lagMatrix.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * width));
    }
    return true;
}
}  // namespace

float* CDataTable::FirstDesignRow() {
    rowCounter = 0;
    const int height = forecastMode ? modelRows : rowsNeeded;
    if (!currentModel || !FillLagMatrix(*this, height - 1, height)) return nullptr;
    // The counter is the index of the newest case of the next row: with height 7 this row covers
    // cases 0 to 6 and the next one 1 to 7.
    rowCounter = height;
    return BuildDesignRow(height, false);
}

float* CDataTable::NextDesignRow() {
    // Outside forecast mode modelMaxCases limits the rows; in both modes FillLagMatrix ends the
    // walk once the window passes the last case.
    if (!forecastMode && rowCounter >= modelMaxCases) return nullptr;
    const int height = forecastMode ? modelRows : rowsNeeded;
    if (!currentModel || !FillLagMatrix(*this, rowCounter, height)) return nullptr;
    ++rowCounter;
    return BuildDesignRow(height, false);
}

float* CDataTable::DesignRowAt(int n) {
    if (!forecastMode && n >= ncases) return nullptr;
    const int height = forecastMode ? modelRows : rowsNeeded;
    if (!currentModel || !FillLagMatrix(*this, n, height)) return nullptr;
    return BuildDesignRow(height, forecastMode != 0);
}

// Walks the rows twice, first to count them and reserve memory, then to copy them, since the
// returned pointers lead into the one designRow buffer. The result holds count rows of explanatory
// values followed by targets.
std::vector<float> CDataTable::AllDesignRows(int& count) {
    count = 0;
    for (float* row = FirstDesignRow(); row; row = NextDesignRow()) ++count;
    const size_t width = static_cast<size_t>(explanatoryCount) + static_cast<size_t>(targetCount);
    std::vector<float> rows;
    rows.reserve(static_cast<size_t>(count) * width);
    int filled = 0;
    for (float* row = FirstDesignRow(); row && filled < count; row = NextDesignRow(), ++filled) rows.insert(rows.end(), row, row + width);
    rowCount = count;
    return rows;
}

float* CDataTable::Predict(int n, const ModelFit& fit) {
    if (!currentModel || currentModel->terms.empty()) return nullptr;
    const int saved = forecastMode;
    // Forecast mode makes DesignRowAt use modelRows cases and leave out the targets. It is
    // restored before the null test, so a failed row does not leave the mode switched on.
    forecastMode = 1;
    float* row = DesignRowAt(n);
    forecastMode = saved;
    if (!row) return nullptr;
    if (predicted.size() < static_cast<size_t>(std::max(targetCount, 1))) predicted.assign(static_cast<size_t>(std::max(targetCount, 1)), kTableNoValue);
    double total = 0;
    const size_t positions = fit.positions.size();
    for (size_t j = 0; j < positions && j < fit.coefficients.size(); ++j) {
        const int at = fit.positions[j];
        if (at < 0 || static_cast<size_t>(at) >= designRow.size()) continue;
        const double x = designRow[static_cast<size_t>(at)];
        if (IsTableValid(x)) total += fit.coefficients[j] * x;
    }
    // One coefficient more than there are positions is the constant: with 2 positions and 3
    // coefficients, coefficients[2] is added as it stands.
    if (positions < fit.coefficients.size()) total += fit.coefficients[positions];
    const ModelTerm& first = *currentModel->terms.front();
    predicted[0] = static_cast<float>(InvertTermTransform(total, first, first.var, n));
    return predicted.data();
}

// Works in the opposite order to BuildDesignRow: first the arithmetic for the term's kind, with
// earlier values on the transformed scale, then the exponential or square. A missing or
// out-of-domain earlier value clears ok, and the result is then kTableNoValue.
double CDataTable::InvertTermTransform(double x, const ModelTerm& term, int var, int at) {
    // v(k): the term's value-transformed value k cases before at.
    bool ok = true;
    auto v = [&](long long k) {
        const long long c = at - k;
        // The index is computed in 64 bits and checked before narrowing, so a large lag cannot
        // wrap round to a valid case.
        double value = c >= 0 && c <= 2147483647LL ? GetValue(static_cast<int>(c), var) : kTableNoValue;
        if (!IsTableValid(value)) {
            ok = false;
            return 0.0;
        }
        if (term.transform == 1) {
            if (value <= 0) ok = false;
            else value = std::log(value);
        } else if (term.transform == 4) {
            if (value < 0) ok = false;
            else value = std::sqrt(value);
        }
        return value;
    };
    const long long L = term.lag, w = term.window;
    auto meanBack = [&]() {
        double s = 0;
        // Averages the w values starting L cases back; the lower bound of 1 avoids dividing by
        // zero when no window is set.
        for (long long k = L; k < L + std::max(1LL, w); ++k) s += v(k);
        return s / static_cast<double>(std::max(1LL, w));
    };
    double r = 0;
    switch (term.kind) {
    case 0: r = x; break;
    case 1: r = x + v(L); break;
    case 2: r = x + v(L) + v(term.lag2) - v(term.lag2 + L); break;
    case 3: r = x + 3 * v(L) - 3 * v(2 * L) + v(3 * L); break;
    case 4: {
        double s = 0;
        for (long long k = 0; k <= w - 2; ++k) s += v(k);
        // Multiplying the average by w gives the sum of the window, from which w - 1 values are
        // taken away: w = 3, x = 5 and values 4 and 6 give 15 - 10 = 5.
        r = static_cast<double>(w) * x - s;
        break;
    }
    case 5: r = x + meanBack(); break;
    case 6:
    case 7:
    case 8: r = v(L) * std::exp(x); break;
    default: return 0;
    }
    if (!ok || !std::isfinite(r)) return kTableNoValue;
    if (term.transform == 1) r = std::exp(r);
    else if (term.transform == 4) r = r * r;
    // Tested again because the exponential or the square can overflow a finite r.
    return std::isfinite(r) ? r : kTableNoValue;
}

void CDataTable::SetRoomList(int count, const int* rooms) { columnRoom.assign(rooms, rooms + std::max(count, 0)); }

void CDataTable::SetRoomAll(int count, int room) { columnRoom.assign(static_cast<size_t>(std::max(count, 0)), room); }

// Sizes the storage to length plus room, filling new slots with kTableNoValue; a smaller size cuts
// values off. It works on column storage only and does not touch columnLength or columnRoom, which
// the callers set. A series is kept in step: first 5 and length 10 give last 14.
int CDataTable::ReallocColumn(int var, int length, int room) {
    TableColumn* column = Column(var);
    if (!column || var >= nvars || length < 0 || room < 0) return 0;
    const int64_t size = static_cast<int64_t>(length) + room;
    if (size > (int64_t{1} << 31) - 1) return 0;
    try {
        column->Values().resize(static_cast<size_t>(size), kTableNoValue);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (column->series) {
        column->series->length = length;
        column->series->last = column->series->first + length - 1;
    }
    return 1;
}

void CDataTable::SetLengthsAndRoom(int count, const int* lengths, const int* rooms) {
    columnLength.assign(lengths, lengths + std::max(count, 0));
    // Without rooms just the recorded lengths change, and the columns keep their storage.
    if (!rooms) return;
    SetRoomList(count, rooms);
    for (int i = 0; i < count; ++i) ReallocColumn(i, lengths[i], rooms[i]);
}

void CDataTable::SetLengthsAll(int count, int length, const int* room) {
    columnLength.assign(static_cast<size_t>(std::max(count, 0)), length);
    if (!room) return;
    SetRoomAll(count, *room);
    for (int i = 0; i < count; ++i) ReallocColumn(i, length, *room);
}

// Fills room reserved beforehand and does not enlarge the storage: a column of length 10 with room
// 2 takes two values, and the third call returns 0. The length, the room left, the series and
// ncases move together, so the new value is readable at once.
int CDataTable::AppendValue(int var, float value) {
    TableColumn* column = Column(var);
    if (!column || static_cast<size_t>(var) >= columnLength.size() || static_cast<size_t>(var) >= columnRoom.size() ||
        columnRoom[static_cast<size_t>(var)] < 1)
        return 0;
    int& len = columnLength[static_cast<size_t>(var)];
    std::vector<float>& values = column->Values();
    if (static_cast<size_t>(len) >= values.size()) return 0;
    values[static_cast<size_t>(len)] = value;
    ++len;
    --columnRoom[static_cast<size_t>(var)];
    if (column->series) {
        column->series->length = len;
        column->series->last = column->series->first + len - 1;
    }
    ncases = std::max(ncases, len);
    return 1;
}

// Returns the number of columns that took their value. A result below nvars means a partly stored
// case, as the values already stored are not taken back.
int CDataTable::AppendCase(const float* values) {
    int stored = 0;
    for (int i = 0; i < nvars; ++i) stored += AppendValue(i, values[i]);
    return stored;
}

}  // namespace korva::gui
