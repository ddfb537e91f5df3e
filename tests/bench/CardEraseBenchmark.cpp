// The erase of a 16 MiB PC card file (32768 sectors) under the real progress meter, on the
// window system the environment names (offscreen or a display): the wall time of the whole
// erase, which includes the meter's three fixed pauses of 500 ms, and the cost of one meter
// update, which the erase pays once per percentage rather than once per sector.
#include "Qorvel32/CQorvel32App.h"
#include "Qorvel32/CardFile.h"
#include "Qorvel32/ModuleLink.h"
#include "Qorvel32/PcCardDrives.h"
#include "common/link/CMeterDlg.h"
#include "platform/drives/FakeDrives.h"
#include "platform/ui/GuiApplication.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalUser.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace qorvel32;

constexpr std::size_t kCardSize = 16u << 20;
constexpr double kPausesS = 3 * 0.5;  // utility block read and received, erase started

void BM_EraseCard16MiB(benchmark::State& state) {
    if (!platform::ui::EnsureGuiApplication()) {
        state.SkipWithError("no window system");
        return;
    }
    qvtest::TempDir root;
    platform::drives::FakeDrives drives;
    drives.Add(root.Path(), platform::drives::DriveKind::Removable, std::uint64_t{1} << 30);
    theCardSearch.drives = &drives;
    theApp.SetSilentMode(0);
    theComm.SetMeterFactory(qorvel::link::CMeterDlg::Open);
    qvtest::MessageRecorder recorder;
    std::string card(kCardSize, '\x5A');
    card[0] = static_cast<char>(kCardTypeParameters);
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(root.Path() / "KTV_DATA.ATA", std::ios::binary) << card;
        recorder.Clear();
        state.ResumeTiming();
        qvtest::ModalUser user({[](QWidget& w) { qvtest::ModalUser::Click(w, "&OK"); }});
        theApp.ClearPcCard();
        if (recorder.Texts() != std::vector<std::string>{"Data on PCMCIA card is erased."}) {
            state.SkipWithError("the erase did not report success");
            break;
        }
    }
    theCardSearch.drives = nullptr;
    state.counters["pauses_s"] = kPausesS;
    state.counters["sectors"] = static_cast<double>(kCardSize / kCardSectorSize);
}
BENCHMARK(BM_EraseCard16MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One meter update (percent text, bar, repaint) on the shown meter.
void BM_MeterUpdate(benchmark::State& state) {
    if (!platform::ui::EnsureGuiApplication()) {
        state.SkipWithError("no window system");
        return;
    }
    theComm.SetMeterFactory(qorvel::link::CMeterDlg::Open);
    theComm.ShowMeter();
    int percent = 0;
    for (auto _ : state) {
        theComm.UpdateMeterText(percent, {}, 0);
        percent = (percent + 1) % 101;
    }
    theComm.CloseMeter();
}
BENCHMARK(BM_MeterUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
