// The collection of series of a document, owning what it holds.
#pragma once

#include <memory>
#include <vector>

#include "gui/shared/series.h"

namespace korva::gui {

class CSeriesArray {
public:
    CSeriesArray() { series_.reserve(16); }

    int GetSize() const { return static_cast<int>(series_.size()); }
    // Series i; an index out of range throws std::out_of_range.
    CSeries* GetAt(int i) const;
    double GetValue(int i, int k) const { return GetAt(i)->GetValue(k); }
    // Index of the appended series.
    int Add(std::unique_ptr<CSeries> series);
    // Takes series i out of the collection without deleting it.
    std::unique_ptr<CSeries> Detach(int i);
    // Grows with empty slots (no series) or deletes the series past the new size.
    void SetSize(int size);
    void DeleteAll() { series_.clear(); }

    // Largest length over all series, or over those whose selection byte is not 0.
    int GetMaxLength(const unsigned char* selection) const;
    // Largest / smallest valid value over the (selected) series; -2e36 / 2e36 when none.
    double GetMaxValue(const unsigned char* selection) const;
    double GetMinValue(const unsigned char* selection) const;

private:
    std::vector<std::unique_ptr<CSeries>> series_;
};

}  // namespace korva::gui
