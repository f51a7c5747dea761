// Test double of the service report route: records each reported message and returns, so a
// test can check the number and form of what a service reported, fatal ones included.
#pragma once

#include <string>
#include <vector>

#include "engine/core/service_report.h"

namespace korva::testing {

struct ReportedMessage {
    ReportForm form;
    int number;
    std::string text;
    bool operator==(const ReportedMessage&) const = default;
};

// Installs itself on construction and restores the previous route on destruction.
class ReportRecorder : public ServiceReporter {
public:
    ReportRecorder() : previous_(REPORT_ROUTE.reporter) { REPORT_ROUTE.reporter = this; }
    ~ReportRecorder() override { REPORT_ROUTE.reporter = previous_; }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void report(ReportForm form, int number, TextView text) override {
        messages.push_back({form, number, std::string(text.str())});
    }
    // Numbers of the messages reported so far, in order.
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const auto& m : messages) out.push_back(m.number);
        return out;
    }

    std::vector<ReportedMessage> messages;

private:
    ServiceReporter* previous_;
};

}  // namespace korva::testing
