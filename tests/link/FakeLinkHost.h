/*
 * Plays the link's host module for tests, recording what the link shows and answering its queries
 * from public fields the test sets. ShowMessage records the id, then shows that id's table text
 * through ShowMessageText, so messages holds every shown text while messageIds holds only those
 * shown by id. ShowMessageText sets errno to ENOSPC, so a caller that reads errno after showing
 * would report that instead. The store calls copy their bytes into vectors for later checks.
 */
#pragma once
// A module as the link sees it: records the messages and holds the document's values.
#include "common/link/LinkHost.h"
#include "common/link/LinkStrings.h"
#include "platform/text/StringTable.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace qvtest {

class FakeLinkHost : public qorvel::link::LinkHost {
public:
    int ShowMessage(unsigned id, unsigned style, unsigned helpId) override {
        messageIds.push_back(id);
        return ShowMessageText(LoadText(id), style, helpId);
    }
    int ShowMessageText(std::string_view text, unsigned, unsigned) override {
        messages.emplace_back(text);
        errno = ENOSPC;  // as a routine that writes a log or shows a box may leave it
        return 1;
    }
    std::string LoadText(unsigned id) const override { return Table().Load(id); }
    // The suffix " [code N]" is the form the tests build their expected messages from.
    std::string FormatErrorWithCode(long code) const override {
        return " [code " + std::to_string(code) + "]";
    }
    // Appends straight to messages, so this text never adds an entry to messageIds.
    void ShowLastSystemError(int error) override { messages.emplace_back(std::strerror(error)); }
    bool IsSilent() const override { return silent; }
    bool IsIrMode() const override { return irMode; }
    void SetIrMode(bool on) override { irMode = on; }
    qorvel::link::ProductVersion GetProductVersion() const override { return {10, 5}; }
    int PortNumber() const override { return port; }
    std::filesystem::path ProgramPath() const override { return programPath; }
    void StoreReplyHeader(std::span<const std::uint8_t> header) override {
        replyHeader.assign(header.begin(), header.end());
    }
    void StoreDeviceIdentity(std::span<const std::uint8_t, 14> record) override {
        deviceIdentity.assign(record.begin(), record.end());
    }

    // A function-local static built once from kLinkStrings and shared by every instance; LoadText
    // reads ids from it.
    static const platform::StringTable& Table() {
        static const platform::StringTable table{
            std::span(qorvel::link::kLinkStrings, qorvel::link::kLinkStringCount)};
        return table;
    }

    std::vector<std::string> messages;
    std::vector<unsigned> messageIds;
    bool silent = false;
    bool irMode = false;
    int port = 1;
    std::filesystem::path programPath;
    std::vector<std::uint8_t> replyHeader;
    std::vector<std::uint8_t> deviceIdentity;
};

}  // namespace qvtest
