#include "common/automation/CommandRunner.h"

#include "common/automation/AutomationTable.h"
#include "common/automation/CommandLine.h"
#include "common/automation/DatedEntry.h"
#include "common/automation/FactoryGate.h"
#include "common/factory/CBatterySettingDlg.h"
#include "common/factory/CMBatDlg.h"
#include "common/module/ModuleApp.h"
#include "common/parameters/DecimalText.h"
#include "common/parameters/IdentityRules.h"
#include "common/parameters/ParameterDocument.h"
#include "platform/doc/Archive.h"
#include "platform/doc/File.h"
#include "platform/doc/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace qorvel::automation {

namespace {

using platform::File;

constexpr int kNoCommand = 1;
constexpr int kMessagesLogged = 3;

std::string TextOf(const module::ModuleApp& app, const MessageRef& message) {
    return message.id ? app.LoadText(message.id) : std::string(message.text);
}

void Show(module::ModuleApp& app, const MessageRef& message) {
    if (message.id) app.ShowMessage(message.id, 0, 0);
    else app.ShowMessageText(message.text, 0, 0);
}

bool IsEmpty(const MessageRef& message) { return !message.id && message.text.empty(); }

// A command that failed never leaves a clean run result, even where no message said so.
void MarkFailed(module::ModuleApp& app) { app.m_nResult = std::max(app.m_nResult, kMessagesLogged); }

// The error log is the application's only while the run lasts, whichever way it ends; a log that
// was the application's before the run (none, since a module turns away calls made while it
// runs) is given back when it ends.
class LogBinding {
public:
    explicit LogBinding(module::ModuleApp& app) : app_(app), outer_(std::exchange(app.m_pErrLog, nullptr)) {}
    ~LogBinding() { app_.m_pErrLog = outer_; }
    LogBinding(const LogBinding&) = delete;
    LogBinding& operator=(const LogBinding&) = delete;

private:
    module::ModuleApp& app_;
    File* outer_;
};

// The locks a run holds: its folder's, on the log, which keeps other runs off the log and the
// temporary files beside it; and, when the identification files lie in another folder (the
// program path's, which runs in other folders share), that folder's.
struct RunLocks {
    platform::FileLock folder;
    platform::FileLock identification;
};

// Takes a folder's lock, waiting at most `wait` for another process; false only when that one
// held it all the while. A lock this process holds already (a run of the other module, which a
// host called while this process's run dispatched events) is neither waited for nor taken, and one that cannot be had at all (a link, a FIFO, an unwritable folder)
// leaves the run without it.
bool KeepFolder(platform::FileLock& lock, const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
    return lock.Lock(lockFile, wait) || lock.LastError() != EWOULDBLOCK;
}

// Takes the run's locks: its folder's, then the identification files' folder's when that is
// another. Nothing when they are kept; the text the run is refused with when another run held
// one for longer than the wait.
std::optional<std::string> TakeRunLocks(RunLocks& locks, module::ModuleApp& app, const AutomationTexts& texts,
                                        const std::string& programPath, std::chrono::milliseconds wait) {
    const std::string seconds = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
    if (!KeepFolder(locks.folder, kErrorLogName, wait))
        return exchange::FormatInserts(TextOf(app, texts.folderBusy), seconds, "");
    // An empty program path names the current directory.
    std::error_code ec;
    if (programPath.empty() || std::filesystem::equivalent(programPath, ".", ec)) return std::nullopt;
    if (KeepFolder(locks.identification, platform::JoinPath(programPath, kErrorLogName), wait)) return std::nullopt;
    return exchange::FormatInserts(TextOf(app, texts.identificationFolderBusy), programPath, seconds);
}

const AutomationCommand* FindCommand(const AutomationTable& table, int number) {
    auto row = std::ranges::find(table.commands, number, &AutomationCommand::number);
    return row == table.commands.end() ? nullptr : &*row;
}

// A file the argument names that is no file (a FIFO, device or directory) is refused before
// anything is sent: reading it could hang the run, and writing into it is not what was meant.
bool RefuseNamedFile(module::ModuleApp& app, const AutomationTexts& texts, const AutomationCommand& command,
                     const std::string& path) {
    const unsigned mode = command.argument == Argument::ReadFile
                              ? File::ModeRead | File::ModeNamed
                              : File::ModeWrite | File::ModeCreate | File::ModeNamed;
    const auto kind = File::RefusedKind(path, mode);
    if (!kind) return false;
    app.ShowMessageText(exchange::FormatInserts(TextOf(app, texts.fileRefused), path, *kind), 0, 0);
    MarkFailed(app);
    return true;
}

void RunCommand(AutomationHost& host, const AutomationCommand& command, const std::string& argument) {
    module::ModuleApp& app = host.App();
    const AutomationTexts& texts = host.Table().texts;
    if (FactoryOnly(command) && !app.m_bFactory) {
        // It could hurt someone or destroy the device's data: a factory host must ask for it.
        const std::string text = exchange::FormatInserts(TextOf(app, texts.factoryOnly),
                                                         std::to_string(command.number), "");
        app.ShowMessageText(text, 0, 0);
        MarkFailed(app);
        return;
    }
    const bool namesFile = command.argument == Argument::ReadFile || command.argument == Argument::WrittenFile;
    const std::string path = namesFile ? argument : std::string();
    if (namesFile && RefuseNamedFile(app, texts, command, path)) return;
    switch (command.action) {
    case Action::None:
        break;
    case Action::GetToFile:
        GetConfigurationToFile(host, path);
        break;
    case Action::SetFromFile:
        SetConfigurationFromFile(host, path);
        break;
    case Action::Battery: {
        std::uint32_t lot = 0;
        if (command.argument == Argument::Number) {
            // The battery keeps the number it is sent: one the argument does not hold is not sent.
            const auto value = LotNumberValue(argument);
            if (!value) {
                app.ShowMessageText(exchange::FormatInserts(TextOf(app, texts.badLotNumber), argument, ""), 0, 0);
                MarkFailed(app);
                return;
            }
            lot = *value;
        }
        RunBatteryRequest(host, command.code, lot);
        break;
    }
    case Action::Mbat:
        RunMbatTest(host, command.code);
        break;
    case Action::Fixture:
        RunFixtureCommandToFile(host, command.code, command.argumentIndex, path, std::string(command.value));
        break;
    case Action::Calibration:
        RunCalibrationCommand(host, path, command.code);
        break;
    }
}

// What a file the command wrote must be: written whole, handed to the storage and closed
// without an error. Otherwise the log says so and the run fails.
bool FinishWrittenFile(module::ModuleApp& app, const AutomationTexts& texts, File& file, const std::string& path,
                       bool written) {
    written = written && file.Flush();
    written = file.Close() && written;
    if (written) return true;
    app.ShowMessageText(exchange::FormatInserts(TextOf(app, texts.fileNotWritten), path, file.ErrorText()), 0, 0);
    MarkFailed(app);
    return false;
}

}  // namespace

int RunCommandLine(AutomationHost& host, std::string_view line) {
    module::ModuleApp& app = host.App();
    const AutomationTable& table = host.Table();
    // Every run holds its folder's advisory lock (on the log) from its opening to its end, and
    // the identification files' folder's when that is another, so that no other run writes into
    // the log, the temporary files or the identification files meanwhile: a second run waits for
    // the first to end and, when it does not end in time, runs nothing and says so on standard
    // error (the log is the other run's). Taken before the log is truncated, so that the
    // holder's log stays as it is; released after the log is closed. The lock binds only those
    // that ask for it: the main dialog's transactions in the same folder take none; and a log
    // that cannot be opened (a link, a FIFO, an unwritable log or folder) leaves the run without
    // the lock as well as without a log. A run that meets a run of this process (the other
    // module's, called while that run's transfer dispatched events; a module turns away calls
    // into itself while it runs) finds the lock its own process's: it does not wait, and runs
    // without a log.
    RunLocks locks;
    File log;
    LogBinding binding(app);
    if (auto refused = TakeRunLocks(locks, app, table.texts, host.Document().m_programPath, host.RunLockWait())) {
        std::fprintf(stderr, "%s\n", refused->c_str());
        app.m_nResult = kMessagesLogged;
        return app.m_nResult;
    }
    if (locks.folder.IsHeld() && log.Open(kErrorLogName, File::ModeWrite | File::ModeCreate)) app.m_pErrLog = &log;
    else Show(app, table.texts.logNotOpened);
    // Whatever the log's message did, the run starts clean.
    app.m_nResult = 0;

    const CommandLine parsed = ParseCommandLine(line);
    parameters::ParameterDocument& doc = host.Document();
    doc.m_port = parsed.port;
    if (const AutomationCommand* command = FindCommand(table, parsed.command)) {
        // A run the user cancelled did not do what its caller asked, whatever its command made
        // of the cancel: it fails, and its log says why.
        const unsigned cancelsBefore = app.DeviceLink().CancelsTaken();
        RunCommand(host, *command, parsed.argument);
        if (app.DeviceLink().CancelsTaken() != cancelsBefore) {
            Show(app, table.texts.cancelled);
            MarkFailed(app);
        }
    } else {
        app.m_nResult = kNoCommand;
    }

    if (app.m_nResult > kNoCommand && log.IsOpen()) {
        const std::string version = table.versionField ? table.versionField(doc) : std::string();
        log.Write(DatedEntry(host.LocalTime(), parameters::FieldText(doc.m_opParms.ModelField()),
                             parameters::FieldText(doc.m_opParms.SerialField()), version));
        log.Flush();
        log.Close();
    }
    return app.m_nResult;
}

bool GetConfigurationToFile(AutomationHost& host, const std::string& path) {
    module::ModuleApp& app = host.App();
    const AutomationTexts& texts = host.Table().texts;
    const std::unique_ptr<HiddenMainDialog> dialog = host.MakeMainDialog();
    if (!dialog) return false;
    const std::int64_t logBefore = app.m_pErrLog ? app.m_pErrLog->Length() : -1;
    if (!dialog->GetAedParameters()) {
        if (app.m_bSilent && !IsEmpty(texts.getFailed)) Show(app, texts.getFailed);
        // A log that ends as it was before the get would not say why the run failed; a refused
        // device says so by its run result.
        else if (app.m_bSilent && !IsEmpty(texts.getFailedUnreported) && app.m_pErrLog &&
                 app.m_nResult != parameters::AED_REFUSED &&
                 app.m_pErrLog->Length() == logBefore)
            Show(app, texts.getFailedUnreported);
        MarkFailed(app);
        return false;
    }
    // A text that would end a line or a value in the file (or lose its rest after a zero byte)
    // would shift or cut the lines after it, and a set from the file would write other values
    // into the AED than it holds: no file is written, and one at the path stays as it was.
    if (const auto key = host.Document().TextTheFileCannotCarry()) {
        app.ShowMessageText(exchange::FormatInserts(TextOf(app, texts.textNotCarried), key->substr(1), path), 0, 0);
        MarkFailed(app);
        return false;
    }
    File file;
    if (!file.Open(path, File::ModeWrite | File::ModeCreate | File::ModeNamed)) {
        Show(app, texts.fileNotOpened);
        return true;
    }
    platform::Archive archive(file, platform::Archive::Store);
    host.Document().Serialize(archive);
    // A file that could not be written whole is no copy of the configuration.
    FinishWrittenFile(app, texts, file, path, !archive.Failed());
    return true;
}

int SetConfigurationFromFile(AutomationHost& host, const std::string& path) {
    module::ModuleApp& app = host.App();
    const AutomationTexts& texts = host.Table().texts;
    // Made first: its construction puts the defaults into the record the file then replaces.
    const std::unique_ptr<HiddenMainDialog> dialog = host.MakeMainDialog();
    if (!dialog) return 0;
    parameters::ParameterDocument& doc = host.Document();
    {
        File file;
        if (!file.Open(path, File::ModeRead | File::ModeNamed)) {
            Show(app, texts.fileNotOpened);
            return 0;
        }
        platform::Archive archive(file, platform::Archive::Load);
        doc.Serialize(archive);
        // A read that failed ends the file early, which can look whole (an older file's last
        // line is optional): what was not read is not sent.
        if (archive.Failed()) {
            app.ShowMessageText(exchange::FormatInserts(TextOf(app, texts.fileNotRead), path, file.ErrorText()), 0, 0);
            MarkFailed(app);
            return 0;
        }
    }
    // Missing lines would go to the device as zeros: a damaged file is not sent at all.
    const parameters::ParameterFileCheck& loaded = doc.m_lastLoad;
    if (!loaded.WellFormed()) {
        app.ShowMessageText(
            exchange::FormatInserts(TextOf(app, texts.damagedFile), path, std::to_string(loaded.firstBadLine)), 0, 0);
        MarkFailed(app);
        return 0;
    }
    int result = 0;
    const bool completed = dialog->SetAedParameters(&result, 0);
    if (!completed) {
        dialog->ShowSetResult(false, result);
        MarkFailed(app);
    }
    return completed ? 1 : 0;
}

int RunCalibrationCommand(AutomationHost& host, const std::string& path, int mode) {
    return host.RunCalibration(path, mode);
}

int RunBatteryRequest(AutomationHost& host, int mode, std::uint32_t lotNumber) {
    factory::CBatterySettingDlg dialog(host.Factory());
    dialog.m_nLotNumber = lotNumber;
    dialog.SendBatteryRequest(mode);
    return 1;
}

int RunMbatTest(AutomationHost& host, int test) {
    factory::CMBatDlg dialog(host.Factory());
    dialog.SendTestCommand(host.Factory().ConsoleTable().mbatCode, test, 0, 0, 0);  // the reply is not examined
    return 1;
}

bool RunFixtureCommandToFile(AutomationHost& host, int fixtureCommand, int argumentIndex,
                             const std::string& outputPath, const std::string& valueText) {
    module::ModuleApp& app = host.App();
    const AutomationTable& table = host.Table();
    factory::CMBatDlg dialog(host.Factory());
    if (!valueText.empty()) dialog.m_strValue = valueText;
    const std::string value = dialog.ExecuteFixtureCommand(fixtureCommand, argumentIndex);
    if (outputPath.empty()) return true;
    // Without the device's whole answer the value text holds nothing the device vouched for.
    if (!dialog.ReplyWhole()) {
        const MessageRef& text = dialog.ReplyReceived() ? table.texts.incompleteResult : table.texts.noResult;
        app.ShowMessageText(exchange::FormatInserts(TextOf(app, text), outputPath, ""), 0, 0);
        MarkFailed(app);
        return true;
    }

    File file;
    if (!file.Open(outputPath, File::ModeWrite | File::ModeCreate | File::ModeNamed)) {
        app.ShowMessageText(TextOf(app, table.texts.resultFileBefore) + outputPath +
                                TextOf(app, table.texts.resultFileAfter),
                            0, 0);
        return false;
    }
    auto rule = std::ranges::find(table.resultFiles, fixtureCommand, &ResultFileRule::fixtureCommand);
    const ResultText text = rule == table.resultFiles.end() ? ResultText::Nothing : rule->text;
    bool written = true;
    if (text == ResultText::Whole) written = file.Write(value);
    else if (text == ResultText::FirstTwoCharacters) written = file.Write(std::string_view(value).substr(0, 2));
    return FinishWrittenFile(app, table.texts, file, outputPath, written);
}

}  // namespace qorvel::automation
