// This module's rules for the set: the record block as the device receives it and as the
// document keeps a received one, byte for byte in both modes, and the limits an interactive set
// checks before it writes anything.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/data/TransactionRules.h"
#include "Qorvel10/qvdlg.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

using qorvel::parameters::CAedInfo;
using qorvel::parameters::OpParms;
using qorvel10::theApp;
using qorvel10::theDoc;
using Bytes = std::vector<std::uint8_t>;

// Tests how the dialog packs the document's 128-byte parameter record into a send buffer, how it
// unpacks a received one into a document, and the order in which ValidateBeforeSet checks an
// interactive set. Both record tests run in normal and factory mode, with and without the
// manual-button capability. SetManualButtonCapability writes the capability that both globals hold
// before each case. Record builds the record that both sides are compared with. TearDown resets
// the factory flag and both info blocks, so one case's state does not reach the next test.
constexpr std::uint32_t kManualButtonBit = 1u << 28;  // capability 304

// Zeroes the capability part of both the app's and the document's info, then sets table version 4
// and mask 1, so the code sees the same capabilities whichever of the two it reads.
void SetManualButtonCapability(bool on) {
    for (CAedInfo* info : {&theApp.m_aedInfo, &theDoc.m_aedInfo}) {
        auto block = info->MutableBlock().subspan(CAedInfo::kCapabilityOffset);
        std::fill(block.begin(), block.end(), std::uint8_t{0});
        block[CAedInfo::kTableVersion] = 4;
        const std::uint32_t mask1 = on ? kManualButtonBit : 0;
        // Mask 1 is stored little-endian, so with the bit on, 1u << 28 = 0x10000000 becomes the
        // bytes 00 00 00 10.
        for (int i = 0; i < 4; ++i) block[CAedInfo::kMask1 + i] = static_cast<std::uint8_t>(mask1 >> (8 * i));
    }
}

// A record with a different byte everywhere, model and serial as a factory writes them, the
// manual button on as the document keeps it and remain-in-manual-mode "yes".
OpParms Record() {
    OpParms r;
    // i * 7 + 3 is truncated to a byte: offset 36 gives 255 and offset 37 wraps to 6, so
    // neighbouring bytes differ and a shifted or swapped field shows up.
    for (std::size_t i = 0; i < r.Bytes().size(); ++i) r.SetU8(i, static_cast<std::uint8_t>(i * 7 + 3));
    std::ranges::copy(std::string_view("00034410"), r.MutableModelField().begin());
    std::ranges::copy(std::string_view("12345678"), r.MutableSerialField().begin());
    // The document keeps "on" as the word 255, that is byte 88 0xFF and byte 89 0; the packer sets
    // byte 89 as well.
    r.SetManualButtonWord(255);
    // Remain-in-manual 2 means yes; without the capability, bytes 102 and 103 are expected to go
    // out and come in as 1.
    r.SetRemainInManualMode(2);
    return r;
}

class RecordBlock : public ::testing::Test {
protected:
    void TearDown() override {
        theApp.m_bFactory = 0;
        theApp.m_aedInfo.Reset();
        theDoc.m_aedInfo.Reset();
    }
    // Pack and Unpack are called on this dialog directly; it is built with a null parent.
    qorvel10::CQorvelDlg dialog{nullptr};  // the automation runner's: no window
};

TEST_F(RecordBlock, PackedAsTheDeviceReceivesIt) {
    struct Case { int factory; bool manualButton; };
    for (Case c : {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false}}) {
        SCOPED_TRACE(std::string(c.factory ? "factory" : "normal") + (c.manualButton ? ", manual button" : ""));
        theApp.m_bFactory = c.factory;
        SetManualButtonCapability(c.manualButton);
        theDoc.m_opParms = Record();

        const OpParms record = Record();
        Bytes expected(record.Bytes().begin(), record.Bytes().end());
        // Outside the factory, the model and serial at bytes 12 to 27 are expected as 16 zeros;
        // the factory sends them as stored.
        if (!c.factory) std::fill(expected.begin() + 12, expected.begin() + 28, std::uint8_t{0});
        if (c.manualButton) {
            expected[89] = 0xFF;  // the word 0xFFFF: on
        } else {
            expected[102] = 1;    // remain in manual mode: no
            expected[103] = 0;
        }
        // The record is written at offset 10, so it lands at bytes 10 to 137; the 0xEE bytes on
        // either side must survive untouched.
        Bytes buffer(300, 0xEE);
        dialog.PackParameterBlock(buffer, 10);
        EXPECT_EQ(Bytes(buffer.begin() + 10, buffer.begin() + 138), expected);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 10, [](auto b) { return b == 0xEE; }));
        EXPECT_TRUE(std::all_of(buffer.begin() + 138, buffer.end(), [](auto b) { return b == 0xEE; }));
        // Packing must leave the document's record equal to a fresh Record().
        EXPECT_EQ(theDoc.m_opParms, Record()) << "packing changed the document";
    }
    theDoc.m_opParms.SetManualButtonWord(0);
    SetManualButtonCapability(true);
    Bytes buffer(128);
    dialog.PackParameterBlock(buffer, 0);
    EXPECT_EQ(buffer[88], 0);
    // Word 0 with the capability packs as 0xFF00: byte 88 is 0 and byte 89 is 0xFF.
    EXPECT_EQ(buffer[89], 0xFF);  // 0xFF00: off
    // Offset 1 leaves only 127 bytes for 128, so the packer throws out_of_range.
    EXPECT_THROW(dialog.PackParameterBlock(buffer, 1), std::out_of_range);
}

TEST_F(RecordBlock, UnpackedAsTheDocumentKeepsIt) {
    Bytes received(140, 0);
    const OpParms record = Record();
    Bytes device(record.Bytes().begin(), record.Bytes().end());
    device[89] = 0xFF;  // the device sets the manual-button word's high byte
    std::copy(device.begin(), device.end(), received.begin() + 5);
    for (int factory : {0, 1}) {
        for (bool manualButton : {true, false}) {
            SCOPED_TRACE(std::to_string(factory) + (manualButton ? " manual button" : ""));
            theApp.m_bFactory = factory;
            SetManualButtonCapability(manualButton);
            theDoc.m_opParms.Clear();
            dialog.UnpackParameterBlock(received, 5);
            // With the capability, byte 89 is cleared back to 0, so the document holds 0x00FF.
            // Without it, remain-in-manual is forced to 1.
            Bytes expected = device;  // model and serial come in whatever the mode
            if (manualButton) {
                expected[89] = 0;
            } else {
                expected[102] = 1;
                expected[103] = 0;
            }
            EXPECT_EQ(Bytes(theDoc.m_opParms.Bytes().begin(), theDoc.m_opParms.Bytes().end()), expected);
        }
    }
    // Into another document, the global one untouched.
    qorvel10::CFileClass other;
    theDoc.m_opParms.Clear();
    // The third argument is the target document; theDoc must stay equal to a default OpParms.
    dialog.UnpackParameterBlock(received, 5, &other);
    EXPECT_EQ(other.m_opParms.ModelNumberValue(), 34410);
    EXPECT_EQ(theDoc.m_opParms, OpParms{});
    // Offset 13 plus 128 is 141, past the 140-byte buffer, so the unpack throws; offset 5 left
    // room.
    EXPECT_THROW(dialog.UnpackParameterBlock(received, 13), std::out_of_range);
}

// The limits of an interactive set, each at its edges, in the order they are tested.
TEST(SetValidation, InteractiveLimits) {
    struct Case {
        const char* name;
        std::uint16_t shocks, cprTime, vfvt, svt;
        const char* model;
        bool factory, pending, silent;
        int result;
    };
    // The rows fix both the limits and their order. Shocks must be 3 to 99, or 255. The row with
    // bad shocks and a bad CPR time reports shocks, so shocks are checked first. SVT 0 passes
    // against any VF/VT rate, and a pending model change skips the SVT check. Factory models must
    // be 1000 to 88500. Normal models 34350 to 34399 are refused. A silent set checks nothing.
    const Case cases[] = {
        {"shocks 2", 2, 120, 160, 330, "00034410", false, false, false, qorvel10::kMaxShocksInvalid},
        {"shocks 3", 3, 120, 160, 330, "00034410", false, false, false, 0},
        {"shocks 99", 99, 120, 160, 330, "00034410", false, false, false, 0},
        {"shocks 100", 100, 120, 160, 330, "00034410", false, false, false, qorvel10::kMaxShocksInvalid},
        {"shocks 255", 255, 120, 160, 330, "00034410", false, false, false, 0},
        {"CPR time 59", 99, 59, 160, 330, "00034410", false, false, false, qorvel10::kCprTimeInvalid},
        {"CPR time 60", 99, 60, 160, 330, "00034410", false, false, false, 0},
        {"CPR time 180", 99, 180, 160, 330, "00034410", false, false, false, 0},
        {"CPR time 181", 99, 181, 160, 330, "00034410", false, false, false, qorvel10::kCprTimeInvalid},
        {"shocks before CPR time", 2, 59, 160, 330, "00034410", false, false, false, qorvel10::kMaxShocksInvalid},
        {"SVT equal to VF/VT", 99, 120, 200, 200, "00034410", false, false, false, qorvel10::kSvtNotAboveVfVt},
        {"SVT below VF/VT", 99, 120, 200, 195, "00034410", false, false, false, qorvel10::kSvtNotAboveVfVt},
        {"SVT above VF/VT", 99, 120, 200, 205, "00034410", false, false, false, 0},
        {"SVT not available", 99, 120, 240, 0, "00034410", false, false, false, 0},
        {"SVT during a model change", 99, 120, 200, 200, "00034410", true, true, false, 0},
        {"factory model 999", 99, 120, 160, 330, "00000999", true, false, false, qorvel10::kModelOutOfRange},
        {"factory model 1000", 99, 120, 160, 330, "00001000", true, false, false, 0},
        {"factory model 88500", 99, 120, 160, 330, "00088500", true, false, false, 0},
        {"factory model 88501", 99, 120, 160, 330, "00088501", true, false, false, qorvel10::kModelOutOfRange},
        {"factory model 34360", 99, 120, 160, 330, "00034360", true, false, false, 0},
        {"normal model 88501", 99, 120, 160, 330, "00088501", false, false, false, 0},
        {"normal model 34349", 99, 120, 160, 330, "00034349", false, false, false, 0},
        {"normal model 34350", 99, 120, 160, 330, "00034350", false, false, false, qorvel10::kNotProgrammable},
        {"normal model 34399", 99, 120, 160, 330, "00034399", false, false, false, qorvel10::kNotProgrammable},
        {"normal model 34400", 99, 120, 160, 330, "00034400", false, false, false, 0},
        {"silent: nothing is tested", 2, 59, 200, 200, "00034360", false, false, true, 0},
    };
    for (const Case& c : cases) {
        OpParms r;
        r.SetMaxShocks(c.shocks);
        r.SetCprTime(c.cprTime);
        r.SetVfVtRate(c.vfvt);
        r.SetSvtRate(c.svt);
        std::ranges::copy(std::string_view(c.model), r.MutableModelField().begin());
        // The last member of the brace list is value-initialised.
        EXPECT_EQ(qorvel10::ValidateBeforeSet({r, c.silent, c.factory, c.pending, {}}), c.result) << c.name;
    }
}

}  // namespace
