// A whole get and a whole set of each module, as an automation run makes them (silent, no meter),
// against the simulated AED of its generation on a pseudo-terminal paced at 19200 baud. Reports the wall time
// against the time the exchanged bytes need on the wire plus the pauses the link prescribes,
// and the CPU time the process and the transaction's own thread used.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/qvdlg.h"
#include "Qorvel32/CFileClass.h"
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CQorvel9xDlg.h"
#include "Qorvel32/ModuleLink.h"
#include "platform/doc/File.h"
#include "platform/serial/TermiosPort.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/CurrentGenerationAed.h"
#include "tools/aedsim/EarlierGenerationAed.h"
#include "tools/aedsim/PtyDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

constexpr std::uint32_t kBaud = 19200;
// The link's prescribed pauses (see common/link): after a port opens (the current module's link
// only), the wait for CTS that a terminal never raises before the infrared probe, and the gap
// before each write through the infrared adapter (the probe finds the terminal "infrared").
constexpr double kOpenSettleS = 0.100;
constexpr double kCtsWaitS = 0.200;
constexpr double kInfraredGapS = 0.012;

// What went over the line and how often the link paused for it.
struct LineCount {
    std::uint64_t bytes = 0;
    std::uint64_t infraredWrites = 0;
    std::uint64_t opens = 0;
    double openSettleS = kOpenSettleS;
    double WireSeconds() const { return static_cast<double>(bytes) * 10.0 / kBaud; }
    double PauseSeconds() const {
        return static_cast<double>(opens) * (openSettleS + kCtsWaitS) +
               static_cast<double>(infraredWrites) * kInfraredGapS;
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
};
struct EarlierModule {
    static constexpr auto& app = qorvel32::theApp;
    static constexpr auto& doc = qorvel32::theDoc;
    static constexpr auto& comm = qorvel32::theComm;
    using Dialog = qorvel32::CQorvel9xDlg;
    static aedsim::DeviceModel Aed() { return aedsim::EarlierGenerationAed(); }
    static constexpr double kOpenSettle = 0;  // this module's link does not pause after opening
};

// The simulated AED and the module joined for a run of transactions.
template <typename Module>
class Bench {
public:
    Bench() : dir_(true), aed_(kBaud) {
        aed_.model = Module::Aed();
        aed_.Start();
        count.openSettleS = Module::kOpenSettle;
        Module::app.m_bSilent = 1;
        Module::app.InitTempFiles();
        Module::doc.m_programPath = dir_.Path().string();
        Module::doc.m_port = 1;
        // Silent messages land here, to say why a transaction failed.
        log_.Open(dir_ / "CmdErrLog.txt", platform::File::ModeWrite | platform::File::ModeCreate);
        Module::app.m_pErrLog = &log_;  // the opener below gives every port the simulator's terminal
        Module::comm.SetMeterFactory(nullptr);
        Module::comm.SetWindowSystemCheck([] { return false; });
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
        Module::app.m_pErrLog = nullptr;
    }
    std::string Log() {
        log_.Flush();
        return dir_.Read("CmdErrLog.txt");
    }

    LineCount count;
    std::unique_ptr<typename Module::Dialog> dialog;

private:
    qvtest::TempDir dir_;
    platform::File log_;
    aedsim::PtyDevice aed_;
};

template <typename Module, typename Transaction>
void Measure(benchmark::State& state, Bench<Module>& bench, Transaction transaction) {
    bench.count.openSettleS = Module::kOpenSettle;
    double wall = 0, cpu = 0, threadCpu = 0, wire = 0, pauses = 0;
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
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["wire_ms"] = wire * 1e3 / n;
    state.counters["pauses_ms"] = pauses * 1e3 / n;
    state.counters["wall_per_sum"] = wall / (wire + pauses);
    state.counters["cpu_ms"] = cpu * 1e3 / n;           // the process: host and simulator
    state.counters["host_cpu_ms"] = threadCpu * 1e3 / n;  // the transaction's thread alone
}

template <typename Module>
void BM_Get(benchmark::State& state) {
    Bench<Module> bench;
    Measure(state, bench, [&] { return bench.dialog->GetAedParameters(); });
}

template <typename Module>
void BM_Set(benchmark::State& state) {
    Bench<Module> bench;
    if (!bench.dialog->GetAedParameters()) {
        state.SkipWithError(("no record to write: " + bench.Log()).c_str());
        return;
    }
    Measure(state, bench, [&] {
        int result = 0;
        return bench.dialog->SetAedParameters(&result, 0);
    });
}

}  // namespace

BENCHMARK(BM_Get<CurrentModule>)->Name("get/Qorvel10")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Set<CurrentModule>)->Name("set/Qorvel10")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Get<EarlierModule>)->Name("get/Qorvel32")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Set<EarlierModule>)->Name("set/Qorvel32")->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
