// A whole get and a whole set of each module, as an automation run makes them (silent, no meter)
// and as the main dialog's buttons make them (the progress meter shown, offscreen), against the
// simulated AED of its generation on a pseudo-terminal paced at 19200 baud. Reports the wall time
// against the time the exchanged bytes need on the wire plus the pauses the link prescribes,
// and the CPU time the process and the transaction's own thread used; the interactive runs also
// the meter's pauses they made.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/qvdlg.h"
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/DataLocation.h"
#include "Qorvel32/ModuleLink.h"
#include "common/link/CMeterDlg.h"
#include "common/link/MeterWindow.h"
#include "platform/doc/File.h"
#include "platform/serial/TermiosPort.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalPress.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/CurrentGenerationAed.h"
#include "tools/aedsim/EarlierGenerationAed.h"
#include "tools/aedsim/PtyDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

namespace {

constexpr std::uint32_t kBaud = 19200;
// The link's prescribed pauses (see common/link): after a port opens (the current module's link
// only), the wait for CTS that a terminal never raises before the infrared probe, and the gap
// before each write through the infrared adapter (the probe finds the terminal "infrared").
constexpr double kOpenSettleS = 0.100;
constexpr double kCtsWaitS = 0.200;
constexpr double kInfraredGapS = 0.012;
// The meter's pause after a step that asks for one.
constexpr auto kMeterPause = std::chrono::milliseconds(500);

// What went over the line and how often the link paused for it.
struct LineCount {
    std::uint64_t bytes = 0;
    std::uint64_t infraredWrites = 0;
    std::uint64_t opens = 0;
    std::uint64_t meterPauses = 0;
    double openSettleS = kOpenSettleS;
    double WireSeconds() const { return static_cast<double>(bytes) * 10.0 / kBaud; }
    double PauseSeconds() const {
        return static_cast<double>(opens) * (openSettleS + kCtsWaitS) +
               static_cast<double>(infraredWrites) * kInfraredGapS +
               static_cast<double>(meterPauses) * std::chrono::duration<double>(kMeterPause).count();
    }
};

// The terminal, counting what the link sends and receives.
class CountingPort final : public platform::serial::Port {
public:
    CountingPort(std::unique_ptr<platform::serial::Port> port, LineCount& count, const int& irMode)
        : port_(std::move(port)), count_(count), irMode_(irMode) {}
    bool GetState(platform::serial::LineSettings& s) override { return port_->GetState(s); }
    bool SetState(const platform::serial::LineSettings& s) override { return port_->SetState(s); }
    bool SetTimeouts(const platform::serial::Timeouts& t) override { return port_->SetTimeouts(t); }
    bool Read(std::span<std::uint8_t> buffer, std::size_t& got) override {
        const bool ok = port_->Read(buffer, got);
        count_.bytes += got;
        return ok;
    }
    bool Write(std::span<const std::uint8_t> bytes, std::size_t& written) override {
        const bool ok = port_->Write(bytes, written);
        count_.bytes += written;
        if (irMode_) ++count_.infraredWrites;
        return ok;
    }
    bool Purge(unsigned flags) override { return port_->Purge(flags); }
    bool GetCts(bool& on) override { return port_->GetCts(on); }
    bool HungUp() override { return port_->HungUp(); }
    bool Close() override { return port_->Close(); }

private:
    std::unique_ptr<platform::serial::Port> port_;
    LineCount& count_;
    const int& irMode_;
};

// The progress meter as the module shows it, watched: a step that pauses leaves the window
// unheard of for the pause, longer than anything else the link does between two calls to it on
// a working line (a block takes some 70 ms at 19200 baud).
class WatchedMeter final : public qorvel::link::MeterWindow {
public:
    WatchedMeter(std::unique_ptr<qorvel::link::MeterWindow> meter, std::uint64_t& pauses)
        : meter_(std::move(meter)), pauses_(pauses) {}
    ~WatchedMeter() override { Heard(); }
    void SetStatusText(const std::string& text) override { Heard(), meter_->SetStatusText(text); }
    void SetPercentText(const std::string& text) override { Heard(), meter_->SetPercentText(text); }
    void PaintBar(int percent) override { Heard(), meter_->PaintBar(percent); }
    void SetCaption(const std::string& text) override { Heard(), meter_->SetCaption(text); }
    void EnableCancel(bool enable) override { Heard(), meter_->EnableCancel(enable); }
    void Activate() override { Heard(), meter_->Activate(); }
    void Paint() override {
        Heard();
        meter_->Paint();
        painted_ = std::chrono::steady_clock::now();
    }

private:
    void Heard() {
        if (painted_ && std::chrono::steady_clock::now() - *painted_ >= kMeterPause * 9 / 10) ++pauses_;
        painted_.reset();
    }
    std::unique_ptr<qorvel::link::MeterWindow> meter_;
    std::uint64_t& pauses_;
    std::optional<std::chrono::steady_clock::time_point> painted_;
};

double Seconds(clockid_t clock) {
    timespec ts{};
    ::clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Each module's objects, its main dialog and its generation's AED.
struct CurrentModule {
    static constexpr auto& app = qorvel10::theApp;
    static constexpr auto& doc = qorvel10::theDoc;
    static constexpr auto& comm = qorvel10::theComm;
    using Dialog = qorvel10::CQorvelDlg;
    static aedsim::DeviceModel Aed() { return aedsim::CurrentGenerationAed(); }
    static constexpr double kOpenSettle = kOpenSettleS;
    static void UseDeviceMemory() {}
};
struct EarlierModule {
    static constexpr auto& app = qorvel32::theApp;
    static constexpr auto& doc = qorvel32::theDoc;
    static constexpr auto& comm = qorvel32::theComm;
    using Dialog = qorvel32::CQorvel9xDlg;
    static aedsim::DeviceModel Aed() { return aedsim::EarlierGenerationAed(); }
    static constexpr double kOpenSettle = 0;  // this module's link does not pause after opening
    // The interactive get and set reach the AED's memory only when the settings choose it.
    static void UseDeviceMemory() { qorvel32::theDoc.m_dataLocation = qorvel32::kLocationInternalMemory; }
};

// How the transactions run: as an automation run (silent, no meter) or from the main dialog's
// buttons (messages answered by the benchmark, the meter shown offscreen).
enum class Run { Automation, Interactive };

// The simulated AED and the module joined for a run of transactions.
template <typename Module>
class Bench {
public:
    explicit Bench(Run run = Run::Automation) : dir_(true), aed_(kBaud) {
        aed_.model = Module::Aed();
        aed_.Start();
        count.openSettleS = Module::kOpenSettle;
        Module::app.m_bSilent = run == Run::Automation ? 1 : 0;
        Module::app.InitTempFiles();
        Module::doc.m_programPath = dir_.Path().string();
        Module::doc.m_port = 1;
        Module::UseDeviceMemory();
        // Silent messages land here, to say why a transaction failed.
        log_.Open(dir_ / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate);
        Module::app.m_pErrLog = &log_;  // the opener below gives every port the simulator's terminal
        if (run == Run::Automation) {
            Module::comm.SetMeterFactory(nullptr);
            Module::comm.SetWindowSystemCheck([] { return false; });
        } else {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
            platform::ui::EnsureGuiApplication();
            recorder_.emplace();
            // Where the earlier module gets from is asked at every get: the choice as it stands
            // is taken at once (the dialog is looked for every 10 ms).
            locationChoice_.emplace("&OK");
            Module::comm.SetMeterFactory([this](qorvel::link::CComm& comm) -> std::unique_ptr<qorvel::link::MeterWindow> {
                auto meter = qorvel::link::CMeterDlg::Open(comm);
                if (!meter) return nullptr;
                return std::make_unique<WatchedMeter>(std::move(meter), count.meterPauses);
            });
            Module::comm.SetWindowSystemCheck([] { return true; });
        }
        Module::comm.SetPortOpener([this](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
            auto port = platform::serial::TermiosPort::Open(aed_.SlavePath(), error);
            if (!port) return nullptr;
            ++count.opens;
            return std::make_unique<CountingPort>(std::move(port), count, Module::app.m_bIrMode);
        });
        // Made as the automation runner makes it: after the call's start values, so that it
        // starts from the module's defaults.
        dialog = std::make_unique<typename Module::Dialog>(nullptr);
    }
    ~Bench() {
        Module::comm.SetPortOpener(nullptr);
        Module::comm.SetMeterFactory(nullptr);
        Module::app.m_pErrLog = nullptr;
    }
    // Why a transaction failed: the log of a silent run, the messages of an interactive one.
    std::string Log() {
        log_.Flush();
        std::string text = dir_.Read("CmdErrLog.txt");
        if (recorder_)
            for (const std::string& message : recorder_->Texts()) text += message + "\n";
        return text;
    }

    LineCount count;
    std::unique_ptr<typename Module::Dialog> dialog;

private:
    qvtest::TempDir dir_;
    platform::File log_;
    aedsim::PtyDevice aed_;
    std::optional<qvtest::MessageRecorder> recorder_;  // answers the messages of interactive runs
    std::optional<qvtest::ModalPress> locationChoice_;
};

template <typename Module, typename Transaction>
void Measure(benchmark::State& state, Bench<Module>& bench, Transaction transaction) {
    bench.count.openSettleS = Module::kOpenSettle;
    double wall = 0, cpu = 0, threadCpu = 0, wire = 0, pauses = 0;
    std::uint64_t meterPauses = 0;
    for (auto _ : state) {
        bench.count = {.openSettleS = Module::kOpenSettle};
        const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const auto wallStart = std::chrono::steady_clock::now();
        if (!transaction()) {
            state.SkipWithError(("the transaction failed: " + bench.Log()).c_str());
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        threadCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        wire += bench.count.WireSeconds();
        pauses += bench.count.PauseSeconds();
        meterPauses += bench.count.meterPauses;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["wire_ms"] = wire * 1e3 / n;
    state.counters["pauses_ms"] = pauses * 1e3 / n;
    state.counters["wall_per_sum"] = wall / (wire + pauses);
    state.counters["cpu_ms"] = cpu * 1e3 / n;           // the process: host and simulator
    state.counters["host_cpu_ms"] = threadCpu * 1e3 / n;  // the transaction's thread alone
    state.counters["meter_pauses"] = static_cast<double>(meterPauses) / n;
}

template <typename Module, Run run>
void BM_Get(benchmark::State& state) {
    Bench<Module> bench(run);
    Measure(state, bench, [&] { return bench.dialog->GetAedParameters(); });
}

template <typename Module, Run run>
void BM_Set(benchmark::State& state) {
    Bench<Module> bench(run);
    if (!bench.dialog->GetAedParameters()) {
        state.SkipWithError(("no record to write: " + bench.Log()).c_str());
        return;
    }
    // A person confirms the parameter list before the first attempt of an interactive set: the
    // interactive runs time what follows (the list is not shown to later attempts).
    const int attempt = run == Run::Interactive ? 1 : 0;
    Measure(state, bench, [&] {
        int result = 0;
        return bench.dialog->SetAedParameters(&result, attempt);
    });
}

}  // namespace

constexpr Run kAuto = Run::Automation;
constexpr Run kShown = Run::Interactive;
BENCHMARK(BM_Get<CurrentModule, kAuto>)->Name("get/Qorvel10")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Set<CurrentModule, kAuto>)->Name("set/Qorvel10")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Get<EarlierModule, kAuto>)->Name("get/Qorvel32")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Set<EarlierModule, kAuto>)->Name("set/Qorvel32")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Get<CurrentModule, kShown>)->Name("interactive-get/Qorvel10")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Set<CurrentModule, kShown>)->Name("interactive-set/Qorvel10")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Get<EarlierModule, kShown>)->Name("interactive-get/Qorvel32")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Set<EarlierModule, kShown>)->Name("interactive-set/Qorvel32")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
