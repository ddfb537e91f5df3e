#pragma once
// "MBat/Auto Test Fixture Control": sends single test commands to the AED, the MBat tests by
// their number and the auto-test-fixture commands with the words their table row gives, and
// shows the value a reading command returns. The automation runner uses the class without a
// window and calls SendTestCommand and ExecuteFixtureCommand.
#include "common/factory/FactoryHost.h"
#include "common/factory/TestConsoleTable.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qorvel::factory {

class CMBatDlg : public platform::ui::Dialog {
public:
    enum {
        IDD = 137,
        IDC_MBAT_LIST = 1045,
        IDC_ATF_LIST = 1046,
        IDC_VALUE = 1048,
        IDC_DATA_CAPTION = 1050,
        IDC_ATF_EXECUTE = 1051,
        IDC_ARGUMENT_LIST = 1052,
    };
    // The fixture command whose block carries a byte and three words rather than four words.
    static constexpr std::uint8_t kByteLayoutCode = 0xA0;

    explicit CMBatDlg(FactoryHost& host, platform::ui::Dialog* parent = nullptr);

    // Builds the command block in the module's test block, runs the exchange and returns the
    // test block, whose first 128 bytes then hold the reply (the reply header when it echoes the
    // code). The code is sent as one byte, the words as 16 bits.
    std::span<const std::uint8_t, 512> SendTestCommand(int code, int w1, int w2, int w3, int w4);
    // True when the last SendTestCommand received its reply: only then does the test block hold
    // values of that command.
    bool ReplyReceived() const { return replyReceived_; }
    // True when that reply also carried its data block: a reply that ended after its header
    // was reported as incomplete, though the header's values are shown.
    bool ReplyWhole() const { return replyWhole_; }
    // Runs the fixture command with the argument index as "&ATF Execute" does; returns the value
    // text.
    std::string ExecuteFixtureCommand(int fixtureCommand, int argumentIndex);

    // One to four hexadecimal digits (either case) as a word; anything else is 0.
    static std::uint16_t ParseHex16(std::string_view text);
    // The same, telling a text that is not such a number (empty, too long, other characters).
    static std::optional<std::uint16_t> ReadHex16(std::string_view text);
    // Decimal digits of a number up to 65535, leading zeros allowed; anything else is none.
    static std::optional<std::uint16_t> ReadDecimal16(std::string_view text);

    void OnDblClkMbatList();
    void OnSelChangeMbatList();
    void OnSelChangeAtfList();
    void OnAtfExecute();
    // Moves the members into the controls or back; without a window there is nothing to move.
    bool UpdateData(bool saveAndValidate);

    std::string m_strDataCaption;
    int m_nMbatTest = -1;
    int m_nFixtureCommand = -1;
    int m_nArgument = -1;
    std::string m_strValue;

protected:
    bool OnInitDialog() override;

private:
    void RunSelectedMbatTest();
    const FixtureCommand* SelectedCommand() const;
    // The four words of the command, or none after the message that refuses it.
    std::optional<std::array<int, 4>> BuildWords(const FixtureCommand& command);
    std::string FormatResult(const FixtureCommand& command, std::span<const std::uint8_t, 512> block) const;

    FactoryHost& host_;
    const TestConsoleTable& table_;
    bool replyReceived_ = false;
    bool replyWhole_ = false;
};

platform::ui::DialogTemplate TestConsoleTemplate(const TestConsoleTable& table);

}  // namespace qorvel::factory
