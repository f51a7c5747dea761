/*
 * Holds series by owning pointer and reduces them to one length, maximum or minimum. GetAt carries
 * the bounds check, and Detach relies on it before touching the vector. Slots can be empty after
 * SetSize has grown the collection, so the three extremes skip null pointers as well as series
 * whose selection byte is 0.
 */
#include "gui/shared/series_array.h"

#include <stdexcept>

namespace korva::gui {

CSeries* CSeriesArray::GetAt(int i) const {
    if (i < 0 || i >= GetSize()) throw std::out_of_range("series index out of range");
    return series_[static_cast<size_t>(i)].get();
}

int CSeriesArray::Add(std::unique_ptr<CSeries> series) {
    series_.push_back(std::move(series));
    return GetSize() - 1;
}

std::unique_ptr<CSeries> CSeriesArray::Detach(int i) {
    // Called for its bounds check alone: it throws before the move and the erase, so a bad index
    // changes nothing.
    GetAt(i);
    std::unique_ptr<CSeries> out = std::move(series_[static_cast<size_t>(i)]);
    series_.erase(series_.begin() + i);
    return out;
}

void CSeriesArray::SetSize(int size) { series_.resize(size < 0 ? 0 : static_cast<size_t>(size)); }

int CSeriesArray::GetMaxLength(const unsigned char* selection) const {
    int best = 0;
    for (int i = 0; i < GetSize(); ++i)
        if (series_[static_cast<size_t>(i)] && (!selection || selection[i]) && series_[static_cast<size_t>(i)]->length > best)
            best = series_[static_cast<size_t>(i)]->length;
    return best;
}

double CSeriesArray::GetMaxValue(const unsigned char* selection) const {
    double best = kNoValue;
    for (int i = 0; i < GetSize(); ++i) {
        const CSeries* s = series_[static_cast<size_t>(i)].get();
        if (!s || (selection && !selection[i])) continue;
        const double v = s->GetMax();
        // The start value doubles as "none yet": maxima 7 and 2 take best from -2e36 to 7, where
        // it stays.
        if (IsValidValue(v) && (best == kNoValue || v > best)) best = v;
    }
    return best;
}

double CSeriesArray::GetMinValue(const unsigned char* selection) const {
    double best = -kNoValue;
    for (int i = 0; i < GetSize(); ++i) {
        const CSeries* s = series_[static_cast<size_t>(i)].get();
        if (!s || (selection && !selection[i])) continue;
        const double v = s->GetMin();
        if (IsValidValue(v) && (best == -kNoValue || v < best)) best = v;
    }
    return best;
}

}  // namespace korva::gui
