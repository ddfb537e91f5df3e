#pragma once
// The host object of one launch: creates the module's class, checks its version and runs it.
#include "common/parameters/CAedInfo.h"

#include <string>

namespace qorvel {

class CQorvelDlgAutoProxy;
class CQorvelApp;

// Why a launch did not reach the module's run.
enum class LaunchFailure { None, CommandLineTooLong, ModuleNotCreated, VersionMismatch, StartFailed };

class CQorvelDlg {
public:
    explicit CQorvelDlg(CQorvelApp& app);
    ~CQorvelDlg();
    CQorvelDlg(const CQorvelDlg&) = delete;
    CQorvelDlg& operator=(const CQorvelDlg&) = delete;

    int LaunchModule(const std::string& commandLine);
    int RunModule(const std::string& commandLine);
    int StartModule(const std::string& commandLine, unsigned char* aedInfo);
    bool CheckModuleVersion(int major, int minor);
    bool CanExit();

    LaunchFailure Failure() const { return failure_; }

    CQorvelDlgAutoProxy* m_pAutoProxy = nullptr;
    qorvel::parameters::CAedInfo m_aedInfo;
    int m_nFactory = 0;

private:
    CQorvelApp& app_;
    LaunchFailure failure_ = LaunchFailure::None;
};

// The longest command line the module takes, in bytes (its text message names it).
inline constexpr std::size_t kMaxCommandLine = 499;

}  // namespace qorvel
