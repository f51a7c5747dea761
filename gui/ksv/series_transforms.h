// What the Transformations commands compute, without windows: the average of several series,
// paired arithmetic between series or with a constant, differences, moving averages and rates
// of change, and the names of their results.
#pragma once

#include <string>
#include <vector>

#include "gui/shared/series_array.h"
#include "gui/shared/window_transforms.h"

namespace korva::ksv {

// The parameters of one kind of the Differences, MA, ROC command: {order, step}, {length L, 5}
// or {lag, L, ROC type}.
struct TransformRecord {
    int first = 1;
    int second = 1;
    int third = 0;
    int spare = 0;
    friend bool operator==(const TransformRecord&, const TransformRecord&) = default;
};

enum TransformKind { kDifferences = 0, kMovingAverage = 1, kRateOfChange = 2 };
// The ROC types of the dialog's combo; type 1 divides by a moving average.
enum RocType { kRocRelative = gui::kRocRelative, kRocWithMean = gui::kRocRelativeToMean, kRocLogRatio = gui::kRocLogRatio };
enum PairOperation { kAdd = 0, kSubtract = 1, kMultiply = 2, kDivide = 3 };

// True when the series holds a valid value in its length, by the data table's rule.
bool HasValidValue(const gui::CSeries& series);
// The value at time index t, or the series' missing code outside its first .. last.
double ValueAt(const gui::CSeries& series, int t);
// Smallest first and largest last index over the listed series of positive length; the first
// listed series seeds both. False when the list is empty.
bool SeriesSpan(const gui::CSeriesArray& series, const std::vector<int>& chosen, int& first, int& last);

// The mean of the valid values of the chosen series at each t of first .. last; -2e36 where none.
std::vector<float> AverageValues(const gui::CSeriesArray& series, const std::vector<int>& chosen, int first, int last);

// The first f values of x combined with operand (or the constant when it is null); x's values
// past its own length count as missing. The library's count (below 1: nothing usable).
int PairedValues(const gui::CSeries& x, const std::vector<float>* operand, int operation, double constant, int f,
                 std::vector<float>& out);
// "V3(+)V5", "V0(/)2.5": index of the first operand, operation, second operand (k >= 1 series
// k - 1, 0 the constant).
std::string PairedName(int index, int operation, int secondOperand, double constant);

// The transformed values of the series by kind: the count of valid values, below 1 a failure
// (-1 when zero divisors left no value). A difference, moving average or rate of change whose
// operands leave the series or hold a missing value, or a rate whose divisor is 0, is missing.
int TransformValues(const gui::CSeries& source, int kind, const TransformRecord& record, std::vector<float>& out);
// How many values before the first result the kind reads back: order x step of a difference,
// the lag of a rate of change, and with the moving-average type its length as well; 0 for a
// moving average. The series needs more values than this.
long long TransformReach(int kind, const TransformRecord& record);
// The largest Length of MA of the ROC type with MA on a series of this length at this step:
// its 2L - 1 values fit the series and the step plus L stays below the length (at least 1).
int RocMeanLengthLimit(int length, int step);
// "Dif(1,1)_GDP", "MA(5)_GDP", "ROC(0, 1, 5)_GDP".
std::string TransformName(int kind, const TransformRecord& record, const std::string& sourceName);
// The first blank-separated word of at most the first 41 characters, or the name itself.
std::string FirstWord(const std::string& name);

}  // namespace korva::ksv
