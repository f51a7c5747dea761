// For tests: a host that keeps the diagnostics and status texts an engine shows, and answers
// Cancel.
#pragma once

#include <string>
#include <vector>

#include "gui/ksv/engines/engine_host.h"

namespace korva::ksv {

class RecordingHost : public SilentHost {
public:
    void ShowDiagnostic(const std::string& text) override { diagnostics.push_back(text); }
    void ShowStatus(const std::string& text) override { status.push_back(text); }
    std::vector<std::string> diagnostics, status;
};

}  // namespace korva::ksv
