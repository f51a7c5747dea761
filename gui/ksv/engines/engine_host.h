// What the engines ask of the program around them: the memory-failure box, a diagnostic box,
// the OK/Cancel question of the trend shift and the status-bar text of the optimiser. The
// program answers through its message boxes and status bar; tests record and answer.
#pragma once

#include <string>

namespace korva::ksv {

class EngineHost {
public:
    virtual ~EngineHost() = default;
    // "Insufficient memory to perform operation."
    virtual void ReportMemoryError() = 0;
    virtual void ShowDiagnostic(const std::string& text) = 0;
    // true for OK.
    virtual bool AskOkCancel(const std::string& text) = 0;
    virtual void ShowStatus(const std::string& text) = 0;
};

// A host that shows nothing and answers Cancel.
class SilentHost : public EngineHost {
public:
    void ReportMemoryError() override {}
    void ShowDiagnostic(const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    void ShowStatus(const std::string&) override {}
};

}  // namespace korva::ksv
