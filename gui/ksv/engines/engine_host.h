// What the engines ask of the program around them: the memory-failure box, a diagnostic box,
// the OK/Cancel question of the trend shift, the status-bar text of the optimiser and the
// progress of long work. The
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
    // Long work reports done of total between its steps; false: the user cancelled it, and the
    // engine stops at once (its caller makes nothing of it).
    virtual bool KeepGoing(long long done, long long total) {
        (void)done, (void)total;
        return true;
    }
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
