// One transaction's transfer (a command block out, a two-block reply in) against the simulated
// AED on a pseudo-terminal paced at the baud rate. Reports how the wall time compares with the
// time the bytes need on the wire, and the host's CPU time.
#include "common/link/CComm.h"
#include "tests/link/FakeLinkHost.h"
#include "tests/support/TempDir.h"
#include "tools/aedsim/PtyDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <chrono>
#include <ctime>

namespace {
using namespace qorvel::link;
using platform::File;

// Bytes on the wire for one exchange: the command frame and its ACK, EOT and its ACK, the
// header and data frames with their ACKs, the device's EOT and its ACK.
constexpr double kWireBytes = 133 + 1 + 1 + 1 + 2 * (133 + 1) + 1 + 1;

double CpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void BM_GetParameters(benchmark::State& state) {
    const auto baud = static_cast<std::uint32_t>(state.range(0));
    aedsim::PtyDevice aed(baud);
    aed.Start();
    ::setenv("QORVEL_COM7", aed.SlavePath().c_str(), 1);
    qvtest::FakeLinkHost host;
    host.port = 7;
    CComm comm(host, LinkSettings{});
    comm.SetWindowSystemCheck([] { return false; });
    comm.m_bBaudKnown = 1;
    comm.m_nBaudRate = baud;
    comm.m_nLinkProtocol = PROTOCOL_COMMAND;
    if (!comm.EstablishComm(0)) {
        state.SkipWithError("port did not open");
        return;
    }
    qvtest::TempDir dir;
    std::string command(128, '\0');
    command[0] = static_cast<char>(CMD_GET_PARAMETERS);
    dir.Write("cmd", command);

    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        double cpuStart = CpuSeconds();
        auto wallStart = std::chrono::steady_clock::now();
        File cmd, reply;
        cmd.Open(dir / "cmd", File::ModeRead);
        reply.Open(dir / "reply", File::ModeWrite | File::ModeCreate);
        if (!comm.SendData(cmd, 0) || !comm.ReadData(reply, CMD_GET_PARAMETERS, 0)) {
            state.SkipWithError("transfer failed");
            break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpu += CpuSeconds() - cpuStart;
    }
    comm.EndComm();
    // The transfer prescribes no pause of its own on a cabled link (no infrared pauses).
    const double wire = kWireBytes * 10.0 / baud;
    state.counters["wire_ms"] = wire * 1e3;
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_per_wire"] = wall / n / wire;
    // Process CPU time: the host and the simulator's thread together.
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    ::unsetenv("QORVEL_COM7");
}

}  // namespace

BENCHMARK(BM_GetParameters)->Arg(19200)->Arg(115200)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
