// The records of a predicting model that the data table turns into regression rows: the model
// with its terms, and the fitted coefficients of a prediction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korva::gui {

struct ModelTerm {
    int var = 0;        // column of the data table
    int transform = 0;  // 0 none, 1 ln, 4 square root
    int kind = 0;       // 0 none, 1-3 differences, 4 trailing mean, 5 deviation from a mean, 6-8 log ratio
    int window = 0;
    int useLag = 0, useLag2 = 0;
    int lag = 0, lag2 = 0, firstLag = 0, lastLag = 0;
    int targetCount = 0;  // dependent term
    int isDependent = 0;
};

struct CModelSpec {
    std::string name;
    int ownsTerms = 1;
    std::vector<std::unique_ptr<ModelTerm>> terms;
    int attr = 0;      // copied into the table's model attribute
    int maxCases = 0;  // cases the model's rows may use
};

struct ModelFit {
    std::vector<float> coefficients;  // one per position, then the constant
    std::vector<int16_t> positions;   // design-row positions entering the prediction
};

}  // namespace korva::gui
