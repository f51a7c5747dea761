// REVOV's output dataset (WRIT=DATA): for every classified case its identifier and transferred
// variables, read again from the input dataset, its group number and its distance to every
// group x 10000.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/workspace.h"
#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

// A distance as the 9-column integer field holds it: x 10000 truncated toward zero; none when
// it does not fit.
std::optional<int32_t> distance_field(float d);
// A copied numeric value or code as the output's integer in units of its last decimal.
int32_t copied_integer(double v, int32_t decimals);

class OutputDataset {
public:
    // Reopens the input dataset for the output list and writes the dictionary of ng
    // distance variables. A failure leaves the output closed and failed.
    void open(const Parameters& p, int32_t ng, Workspace& W);
    // The case of the assignment, paired with its input case by its delivery number.
    void write(const CaseAssignment& a);
    // Closes the reopened dataset and the output, reports the count and the distances
    // that did not fit.
    void close();
    bool failed() const { return failed_; }

private:
    void stop();
    Workspace* W_ = nullptr;
    bool open_ = false, failed_ = false, closed_ = false;
    int32_t dataset_ = 0, nout_ = 0, ng_ = 0;
    // The delivery number of the case in record_, whether an assignment took it, and the
    // assigned cases this reading passed over for bad data.
    int32_t delivered_ = 0, written_ = 0, outside_ = 0, passed_over_ = 0;
    bool taken_ = false;
    std::vector<int32_t> locations_, decimals_;
    std::vector<bool> text_;
    std::vector<char> record_;
    std::vector<int32_t> values_;
    std::string suffix_;
};

}  // namespace korva::revov
