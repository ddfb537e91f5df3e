#pragma once
// The launcher's application object: one launch per process.
#include <string>

namespace qorvel {

class CQorvelApp {
public:
    CQorvelApp(int argc, char** argv);
    virtual ~CQorvelApp();
    CQorvelApp(const CQorvelApp&) = delete;
    CQorvelApp& operator=(const CQorvelApp&) = delete;

    // Start-up, the module run and the clean-up; always false (no message loop follows).
    virtual bool InitInstance();
    // The process exit status.
    virtual int ExitInstance();

    void SetExitCode(int code) { exitCode_ = code; }
    std::string GetCmdLine() const { return commandLine_; }

    int ShowMessage(unsigned id, unsigned style = 0);

private:
    std::string arguments_;    // the program's arguments joined by blanks
    bool automationSwitch_ = false;
    std::string commandLine_;  // what the module receives
    int exitCode_ = 0;         // the module's run result
    int status_ = 0;           // what the process exits with
};

}  // namespace qorvel
