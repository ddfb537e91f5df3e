// A whole get and a whole set of the module, as an automation run makes them (silent, no meter),
// against the simulated AED on a pseudo-terminal paced at 19200 baud. Reports the wall time
// against the time the exchanged bytes need on the wire plus the pauses the link prescribes,
// and the CPU time the process and the transaction's own thread used.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/ModuleLink.h"
#include "Qorvel10/qvdlg.h"
#include "platform/serial/TermiosPort.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/CurrentGenerationAed.h"
#include "tools/aedsim/PtyDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

using namespace qorvel10;

constexpr std::uint32_t kBaud = 19200;
// The link's prescribed pauses (see common/link): after a port opens, the wait for CTS that a
// terminal never raises before the infrared probe, and the gap before each write through the
// infrared adapter (the probe finds the terminal "infrared").
constexpr double kOpenSettleS = 0.100;
constexpr double kCtsWaitS = 0.200;
constexpr double kInfraredGapS = 0.012;

// What went over the line and how often the link paused for it.
struct LineCount {
    std::uint64_t bytes = 0;
    std::uint64_t infraredWrites = 0;
    std::uint64_t opens = 0;
    double WireSeconds() const { return static_cast<double>(bytes) * 10.0 / kBaud; }
    double PauseSeconds() const {
        return static_cast<double>(opens) * (kOpenSettleS + kCtsWaitS) +
               static_cast<double>(infraredWrites) * kInfraredGapS;
    }
};

// The terminal, counting what the link sends and receives.
class CountingPort final : public platform::serial::Port {
public:
    CountingPort(std::unique_ptr<platform::serial::Port> port, LineCount& count) : port_(std::move(port)), count_(count) {}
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
        if (theApp.m_bIrMode) ++count_.infraredWrites;
        return ok;
    }
    bool Purge(unsigned flags) override { return port_->Purge(flags); }
    bool GetCts(bool& on) override { return port_->GetCts(on); }
    bool Close() override { return port_->Close(); }

private:
    std::unique_ptr<platform::serial::Port> port_;
    LineCount& count_;
};

double Seconds(clockid_t clock) {
    timespec ts{};
    ::clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The simulated AED and the module joined for a run of transactions.
class Bench {
public:
    Bench() : dir_(true), aed_(kBaud) {
        aed_.model = aedsim::CurrentGenerationAed();
        aed_.Start();
        theApp.m_bSilent = 1;
        theApp.InitTempFiles();
        theDoc.m_programPath = dir_.Path().string();
        theComm.SetMeterFactory(nullptr);
        theComm.SetWindowSystemCheck([] { return false; });
        theComm.SetPortOpener([this](std::string_view, int& error) -> std::unique_ptr<platform::serial::Port> {
            auto port = platform::serial::TermiosPort::Open(aed_.SlavePath(), error);
            if (!port) return nullptr;
            ++count.opens;
            return std::make_unique<CountingPort>(std::move(port), count);
        });
    }
    ~Bench() { theComm.SetPortOpener(nullptr); }

    LineCount count;
    CQorvelDlg dialog{nullptr};

private:
    qvtest::TempDir dir_;
    aedsim::PtyDevice aed_;
};

template <typename Transaction>
void Measure(benchmark::State& state, Bench& bench, Transaction transaction) {
    double wall = 0, cpu = 0, threadCpu = 0, wire = 0, pauses = 0;
    for (auto _ : state) {
        bench.count = {};
        const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const auto wallStart = std::chrono::steady_clock::now();
        if (!transaction()) {
            state.SkipWithError("the transaction failed");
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

void BM_Get(benchmark::State& state) {
    Bench bench;
    Measure(state, bench, [&] { return bench.dialog.GetAedParameters(); });
}

void BM_Set(benchmark::State& state) {
    Bench bench;
    if (!bench.dialog.GetAedParameters()) {
        state.SkipWithError("no record to write");
        return;
    }
    Measure(state, bench, [&] {
        int result = 0;
        return bench.dialog.SetAedParameters(&result, 0);
    });
}

}  // namespace

BENCHMARK(BM_Get)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Set)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
