// Get, then Set with nothing changed, through the main dialog's buttons against the aedsim
// program on a pseudo-terminal, for an AED of each device type holding a distinctive record.
// The dialog first reads another AED, so that anything it keeps of that one shows. The AED's
// stored record before and after (read by a last get) must be the same 128 bytes.
#include "tests/transactions/DeviceTypeRecords.h"
#include "tests/transactions/ModuleTransactionFixture.h"

#include "common/maindialog/MainDialogIds.h"
#include "tests/support/AedsimProcess.h"
#include "tests/support/ModalPress.h"

#include <fstream>

namespace {

using namespace qorvel::maindialog;
using qorvel10::theApp;
using qorvel10::theComm;
using qorvel10::theDoc;
using qvtest::DeviceTypeRow;
using Bytes = std::vector<std::uint8_t>;

class DialogRoundTrip : public qvtest::ModuleTransactionTest, public ::testing::WithParamInterface<DeviceTypeRow> {
protected:
    void SetUp() override {
        ModuleTransactionTest::SetUp();
        theComm.SetPortOpener(SystemPort);
    }
    std::unique_ptr<qvtest::AedsimProcess> Start(std::vector<std::string> options) {
        options.insert(options.begin(), {"--baud", "0", "--current-generation"});
        auto aed = std::make_unique<qvtest::AedsimProcess>(AEDSIM_PATH, link, std::move(options));
        EXPECT_TRUE(aed->Ready());
        return aed;
    }
    // Get AED Configuration; true when it read a record. What the AED sent is left in the
    // parameter file.
    bool Get(qorvel10::CQorvelDlg& dialog) {
        dialog.ClickButton(IDC_GET);
        return dialog.m_bGetFailed == 0;
    }
    Bytes ReceivedRecord() const { return FileBytes(theDoc.m_paramFilePath); }

    const std::string link = (cwd / "com1").string();
    qvtest::ScopedEnv com1{"QORVEL_COM1", link};
};

TEST_P(DialogRoundTrip, SetWithNothingChangedLeavesTheAedsRecordAsItWas) {
    const DeviceTypeRow& row = GetParam();
    const aedsim::Block record = qvtest::DistinctiveRecord(row);
    cwd.Write("record.bin", std::string(record.begin(), record.end()));
    const Bytes stored(record.begin(), record.end());
    auto dialog = OpenDialog();

    // Another AED first: the simulator's own, of type 9, with its own record.
    {
        auto other = Start({});
        ASSERT_TRUE(Get(*dialog)) << recorder.Texts().back();
        ASSERT_NE(ReceivedRecord(), stored);
        EXPECT_EQ(other->Terminate(), 0);
    }
    auto aed = Start({"--model", row.model, "--code", row.code, "--record", (cwd / "record.bin").string()});
    ASSERT_TRUE(Get(*dialog)) << recorder.Texts().back();
    ASSERT_EQ(ReceivedRecord(), stored);
    EXPECT_EQ(theDoc.GetAedType(0), row.type);

    EXPECT_EQ(dialog->IsDlgItemEnabled(IDC_SET), row.writable);
    recorder.Clear();
    {
        qvtest::ModalPress ok("&OK");
        dialog->ClickButton(IDC_SET);
        EXPECT_EQ(ok.Presses(), row.writable ? 1 : 0);
    }
    if (row.writable) {
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The setting of parameters was\nsuccessful."});
    }

    ASSERT_TRUE(Get(*dialog));
    EXPECT_EQ(ReceivedRecord(), stored);
    EXPECT_EQ(aed->Terminate(), 0);
    dialog->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(EachDeviceType, DialogRoundTrip, ::testing::ValuesIn(qvtest::kDeviceTypeRows),
                         [](const auto& info) { return qvtest::RowName(info.param.type); });

}  // namespace
