// aedsim: the simulated AED on a pseudo-terminal, for running Qorvel without a device.
//   aedsim [--pty <link>] [--baud <rate>] [--model <8 chars>] [--serial <8 chars>]
//          [--code <xx.yy>] [--cap-at <56|37|none>] [--table-version <n>] [--option-a <n>]
//          [--no-identity] [--host-log <file>]
// The last options make an earlier-generation device: where its identification carries the
// capability block, the block's table version and option A, and no identity record of its
// own. --host-log appends "<major>.<minor>" for every identity record a host sends.
//   aedsim ... [--current-generation] [--record <file>] [--status <word>] [--ignore-sets]
//              [--lose-set-reply]
// --current-generation makes a current-generation AED with every capability (the options above
// apply on top). --record takes its 128-byte parameter record from a file (a get leaves one as
// Param<n>.tmp; a file that is not there leaves the device its own record) and writes the record
// back to it after every set that stored one, so that the next run starts from it; --status is the status word its set replies carry (decimal, or hexadecimal
// with 0x), --ignore-sets keeps its record whatever a set sends, and --lose-set-reply answers a
// set (outside the factory) with no reply.
//   aedsim ... [--required-host <major.minor>] [--command-log <file>]
// --required-host is the host version the device's identity record asks for (a host that is
// older is refused); --command-log appends the code of every command received, as two
// hexadecimal digits on a line of its own.
//   aedsim ... [--calibration <v1,v2,v3,v4,v5>] [--calibration-status <word>] [--calibration-stores-other]
// --calibration sets the five calibration values, in the order the calibration file lists them;
// --calibration-status is the status word of the calibration set's reply (not 0: nothing is
// stored); --calibration-stores-other makes a device that stores each value one higher than sent.
//   aedsim ... [--last-error <word>] [--adc <channel>=<word>]...
// --last-error is the error the fixture command "Read Last Error" reports; --adc the value an ADC
// channel (0 to 7) reads.
//   aedsim ... [--block-log <file>] [--record-out <file>]
// --block-log appends the first seven bytes of every command's first block (the code and its
// first three 16-bit words, or a battery word), as hexadecimal digits on a line of its own;
// --record-out holds the 128 bytes of the record the device's memory holds, written when the
// program starts and again after every set of the memory.
//   aedsim ... [--await-eot-ack]
// --await-eot-ack makes a device that, once its reply has ended, takes nothing but the host's
// acknowledgement of it: a command that comes first is lost.
//   aedsim ... [--reply-delay <ms>] [--no-reply <code>]
// --reply-delay makes a device that answers slowly: every reply starts that many milliseconds
// after the command was taken. --no-reply takes every command of that code and never answers it.
//   aedsim ... [--earlier-generation] [--change-set-reply <offset>=<word>]
// --earlier-generation makes an earlier-generation AED with a card slot (sets 22 and 23 write
// the card, 0x12 and 0x13 the memory; the options above apply on top); --change-set-reply
// answers every set with the 16-bit word at that offset of the record changed (a device that
// reports other values than were sent).
// Prints the slave path of its pseudo-terminal; with --pty also makes <link> a symbolic link to
// it (removed on exit). Point QORVEL_COMn at either. A link that a killed run left behind leads
// to a terminal that is gone and is replaced; a link to a terminal that is there, or anything at
// <link> that is not a link, is left alone and the program ends.
#include "tools/aedsim/Bytes.h"
#include "tools/aedsim/CurrentGenerationAed.h"
#include "tools/aedsim/EarlierGenerationAed.h"
#include "tools/aedsim/PtyDevice.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

aedsim::PtyDevice* running = nullptr;

extern "C" void OnSignal(int) {
    if (running) running->Stop();
}

// A symbolic link whose target is no terminal: what a run that was killed leaves behind (the
// pseudo-terminal went with it). Any character device counts as a terminal that may be in use.
bool IsStaleLink(const std::string& link) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    if (::stat(link.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    return !S_ISCHR(st.st_mode);
}

int Usage() {
    std::fprintf(stderr, "usage: aedsim [--pty <link>] [--baud <rate>] [--model <text>] "
                         "[--serial <text>] [--code <xx.yy>] [--cap-at <56|37|none>] "
                         "[--table-version <n>] [--option-a <n>] [--no-identity] [--host-log <file>] "
                         "[--current-generation] [--record <file>] [--status <word>] [--ignore-sets] "
                         "[--lose-set-reply] [--required-host <major.minor>] [--command-log <file>] "
                         "[--block-log <file>] [--record-out <file>] [--earlier-generation] "
                         "[--change-set-reply <offset>=<word>] [--await-eot-ack]\n");
    std::fprintf(stderr, "       [--calibration <v1,v2,v3,v4,v5>] [--calibration-status <word>] "
                         "[--calibration-stores-other] [--last-error <word>] [--adc <channel>=<word>]...\n"
                         "       [--header-only-reply <code>] [--reply-delay <ms>] [--no-reply <code>]\n");
    return 2;
}

// Exactly 128 bytes, or nothing.
std::optional<aedsim::Block> ReadRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    aedsim::Block record{};
    if (bytes.size() != record.size()) return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

// Replaces the file as a whole: a run that ends in the middle leaves the old record, not half of
// the new one.
bool SaveRecord(const std::string& path, const aedsim::Block& record) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        out.close();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

// Decimal, or hexadecimal after "0x"; the whole text.
std::optional<std::uint32_t> ParseWord(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr std::uint8_t kSetParameters = 0x12;

// Five signed 16-bit values separated by commas.
std::optional<std::array<std::int16_t, 5>> ParseCalibration(std::string_view text) {
    std::array<std::int16_t, 5> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = i + 1 < values.size() ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        const std::string_view part = text.substr(0, comma);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        text.remove_prefix(std::min(text.size(), comma + 1));
    }
    return values;
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::string link;
    std::uint32_t baud = 19200;
    std::string model, serial, code, hostLog, commandLog, blockLog, recordFile, recordOut;
    std::optional<std::array<std::uint16_t, 2>> requiredHost;
    std::optional<std::optional<std::size_t>> capabilityAt;
    std::optional<std::uint8_t> tableVersion, optionA;
    bool noIdentity = false;
    std::optional<aedsim::Block> record;
    std::optional<std::uint32_t> status;
    bool currentGeneration = false, earlierGeneration = false, ignoreSets = false, loseSetReply = false;
    std::optional<std::pair<std::size_t, std::uint16_t>> changeSetReply;
    std::optional<std::array<std::int16_t, 5>> calibration;
    std::optional<std::uint32_t> calibrationStatus;
    bool calibrationStoresOther = false;
    bool awaitEotAck = false;
    std::optional<std::uint16_t> lastError;
    std::vector<std::pair<std::size_t, std::uint16_t>> adc;
    std::uint8_t headerOnlyReplyTo = 0;
    std::optional<std::uint32_t> replyDelayMs;
    std::optional<std::uint8_t> noReplyTo;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--no-identity") {
            noIdentity = true;
            continue;
        }
        if (arg == "--earlier-generation") {
            earlierGeneration = true;
            continue;
        }
        if (arg == "--current-generation" || arg == "--ignore-sets" || arg == "--lose-set-reply") {
            (arg == "--current-generation" ? currentGeneration : arg == "--ignore-sets" ? ignoreSets : loseSetReply) =
                true;
            continue;
        }
        if (arg == "--calibration-stores-other") {
            calibrationStoresOther = true;
            continue;
        }
        if (arg == "--await-eot-ack") {
            awaitEotAck = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        std::string_view value = argv[++i];
        if (arg == "--calibration") {
            calibration = ParseCalibration(value);
            if (!calibration) return Usage();
            continue;
        }
        if (arg == "--last-error") {
            const auto word = ParseWord(value);
            if (!word || *word > 0xFFFF) return Usage();
            lastError = static_cast<std::uint16_t>(*word);
            continue;
        }
        if (arg == "--adc") {
            const std::size_t equals = value.find('=');
            std::size_t channel = 0;
            const auto word = equals == std::string_view::npos ? std::nullopt : ParseWord(value.substr(equals + 1));
            if (!word || *word > 0xFFFF || !ParseNumber(value.substr(0, equals), channel) || channel >= 8)
                return Usage();
            adc.emplace_back(channel, static_cast<std::uint16_t>(*word));
            continue;
        }
        if (arg == "--header-only-reply") {
            const auto code = ParseWord(value);
            if (!code || *code == 0 || *code > 0xFF) return Usage();
            headerOnlyReplyTo = static_cast<std::uint8_t>(*code);
            continue;
        }
        if (arg == "--reply-delay") {
            replyDelayMs = ParseWord(value);
            if (!replyDelayMs) return Usage();
            continue;
        }
        if (arg == "--no-reply") {
            const auto code = ParseWord(value);
            if (!code || *code > 0xFF) return Usage();
            noReplyTo = static_cast<std::uint8_t>(*code);
            continue;
        }
        if (arg == "--calibration-status") {
            calibrationStatus = ParseWord(value);
            if (!calibrationStatus) return Usage();
            continue;
        }
        if (arg == "--record") {
            recordFile = value;
            std::error_code ec;
            if (!std::filesystem::exists(recordFile, ec) && !ec) {
                record.reset();  // the device's own, until a set stores one
                continue;
            }
            record = ReadRecord(recordFile);
            if (!record) {
                std::fprintf(stderr, "aedsim: %s does not hold a record of 128 bytes\n", argv[i]);
                return 2;
            }
        } else if (arg == "--status") {
            status = ParseWord(value);
            if (!status) return Usage();
        } else if (arg == "--change-set-reply") {
            const std::size_t equals = value.find('=');
            std::size_t offset = 0;
            const auto word = equals == std::string_view::npos ? std::nullopt : ParseWord(value.substr(equals + 1));
            if (!word || *word > 0xFFFF || !ParseNumber(value.substr(0, equals), offset) || offset + 2 > 124)
                return Usage();
            changeSetReply = std::pair{offset, static_cast<std::uint16_t>(*word)};
        } else if (arg == "--pty") {
            link = value;
        } else if (arg == "--baud") {
            if (!ParseNumber(value, baud)) return Usage();
        } else if (arg == "--model") {
            model = value;
        } else if (arg == "--serial") {
            serial = value;
        } else if (arg == "--code") {
            if (value.size() != 5 || value[2] != '.') return Usage();
            code = value;
        } else if (arg == "--cap-at") {
            if (value == "56") capabilityAt = aedsim::DeviceModel::kCapabilityAt56;
            else if (value == "37") capabilityAt = aedsim::DeviceModel::kCapabilityAt37;
            else if (value == "none") capabilityAt = std::optional<std::size_t>();
            else return Usage();
        } else if (arg == "--table-version" || arg == "--option-a") {
            std::uint8_t number = 0;
            if (!ParseNumber(value, number)) return Usage();
            (arg == "--option-a" ? optionA : tableVersion) = number;
        } else if (arg == "--host-log") {
            hostLog = value;
        } else if (arg == "--command-log") {
            commandLog = value;
        } else if (arg == "--block-log") {
            blockLog = value;
        } else if (arg == "--record-out") {
            recordOut = value;
        } else if (arg == "--required-host") {
            const std::size_t point = value.find('.');
            std::array<std::uint16_t, 2> version{};
            if (point == std::string_view::npos || !ParseNumber(value.substr(0, point), version[0]) ||
                !ParseNumber(value.substr(point + 1), version[1]))
                return Usage();
            requiredHost = version;
        } else {
            return Usage();
        }
    }
    // Both name the one command their fault concerns.
    if (noReplyTo && loseSetReply) return Usage();
    // Judged before our own terminal exists: it may take the number of the one that is gone.
    const bool staleLink = !link.empty() && IsStaleLink(link);
    try {
        aedsim::PtyDevice device(baud);
        if (currentGeneration) device.model = aedsim::CurrentGenerationAed();
        if (earlierGeneration) device.model = aedsim::EarlierGenerationAed();
        if (changeSetReply) {
            device.model.editSetReply = [change = *changeSetReply](aedsim::Block& reply) {
                aedsim::PutLe16(reply, change.first, change.second);
            };
        }
        if (record) device.model.parameters = *record;
        if (status) device.model.setStatus = *status;
        device.model.ignoreSets = ignoreSets;
        device.faults.awaitEotAck = awaitEotAck;
        if (loseSetReply) {
            device.faults.emptyReply = true;
            device.faults.onlyCommand = kSetParameters;
        }
        if (noReplyTo) {
            device.faults.noReply = true;
            device.faults.onlyCommand = *noReplyTo;
        }
        if (replyDelayMs) device.faults.replyDelay = std::chrono::milliseconds(*replyDelayMs);
        if (!model.empty()) device.model.model = model;
        if (!serial.empty()) device.model.serial = serial;
        if (!code.empty()) {
            device.model.codeFamily = code.substr(0, 2);
            device.model.codeNumber = code.substr(3, 2);
        }
        if (capabilityAt) device.model.capabilityAt = *capabilityAt;
        if (tableVersion) device.model.capability[aedsim::DeviceModel::kTableVersionByte] = *tableVersion;
        if (optionA) device.model.capability[aedsim::DeviceModel::kOptionAByte] = *optionA;
        if (requiredHost) device.model.requiredHostVersion = *requiredHost;
        if (noIdentity) device.model.requiredHostVersion.reset();
        if (calibration) device.model.SetCalibrationValues(*calibration);
        if (calibrationStatus) device.model.calibrationStatus = *calibrationStatus;
        device.model.calibrationStoresOther = calibrationStoresOther;
        if (lastError) device.model.lastError = *lastError;
        for (const auto& [channel, word] : adc) device.model.adc[channel] = word;
        device.faults.headerOnlyReplyTo = headerOnlyReplyTo;
        if (!commandLog.empty()) {
            device.model.onCommand = [commandLog](std::uint8_t code) {
                if (std::FILE* log = std::fopen(commandLog.c_str(), "a")) {
                    std::fprintf(log, "%02x\n", code);
                    std::fclose(log);
                }
            };
        }
        if (!blockLog.empty()) {
            device.model.onCommandBlock = [blockLog](const aedsim::Block& block) {
                if (std::FILE* log = std::fopen(blockLog.c_str(), "a")) {
                    for (std::size_t i = 0; i < 7; ++i) std::fprintf(log, "%02x", block[i]);
                    std::fprintf(log, "\n");
                    std::fclose(log);
                }
            };
        }
        if (!recordFile.empty() || !recordOut.empty()) {
            auto store = [](const std::string& path, const aedsim::Block& stored) {
                if (!path.empty() && !SaveRecord(path, stored))
                    std::fprintf(stderr, "aedsim: cannot write the record to %s\n", path.c_str());
            };
            store(recordOut, device.model.parameters);
            device.model.onRecordStored = [recordFile, recordOut, store](const aedsim::Block& stored) {
                store(recordFile, stored);
                store(recordOut, stored);
            };
        }
        if (!hostLog.empty()) {
            device.model.onHostIdentity = [hostLog](const std::array<std::uint8_t, 14>& record) {
                if (std::FILE* log = std::fopen(hostLog.c_str(), "a")) {
                    std::fprintf(log, "%u.%u\n", aedsim::GetLe16(record, 6), aedsim::GetLe16(record, 8));
                    std::fclose(log);
                }
            };
        }
        // Before the link: whoever sees it may stop the device at once, and it must then take the
        // link away again.
        running = &device;
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
        if (!link.empty()) {
            std::error_code ec;
            if (staleLink) std::filesystem::remove(link, ec);
            std::filesystem::create_symlink(device.SlavePath(), link, ec);
            if (ec) {
                std::fprintf(stderr, "aedsim: cannot create %s: %s\n", link.c_str(), ec.message().c_str());
                running = nullptr;
                return 1;
            }
        }
        std::printf("%s\n", device.SlavePath().c_str());
        std::fflush(stdout);
        device.Run();
        running = nullptr;
        if (!link.empty()) ::unlink(link.c_str());
    } catch (const std::exception& e) {
        running = nullptr;
        std::fprintf(stderr, "aedsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
