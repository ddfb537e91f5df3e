#pragma once
// What the MBat and test-fixture console of a module offers: its MBat tests, its fixture
// commands with the words each one sends, its argument lists, captions and results, and its
// messages.
#include "common/exchange/MessageRef.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace qorvel::factory {

using exchange::MessageRef;

struct MbatTest {
    std::string_view name{};
    bool supported = true;  // an unsupported test is refused with the table's message
};

// Where one 16-bit word of a fixture command comes from.
enum class WordSource {
    Zero,
    Constant,         // `value`
    // The argument index plus `value`; an index that names no line of the command's list is
    // refused with the table's noArgumentSelected message.
    Argument,
    ArgumentValue,    // the command's argumentValues entry of the argument index
    HexValue,         // the value text as one to four hexadecimal digits
    ValueCharacters,  // characters 2*`value`+1 and 2*`value`+2 of the value text, the first low
    // The value text as a decimal number up to 65535, leading zeros allowed; any other text is
    // refused with the table's invalidDecimalValue message.
    DecimalWord,
};

struct Word {
    WordSource source = WordSource::Zero;
    int value = 0;
};

// What a reading command shows in the value text: a 16-bit word or a byte of the reply, as
// lower-case hexadecimal digits, at least `digits` of them.
// Fields: several little-endian fields of the reply, each after its label.
enum class ResultKind { None, Word, Byte, Fields };
struct ResultField {
    std::string_view label{};
    int offset = 0;
    int size = 2;  // bytes: 2 or 4
    int digits = 4;
};
struct Result {
    ResultKind kind = ResultKind::None;
    int offset = 0;
    bool byArgument = false;  // the word of the argument index: offset + 2 * index
    int digits = 4;
    std::span<const ResultField> fields{};
};

struct FixtureCommand {
    std::string_view name{};
    std::uint8_t code = 0;
    std::array<Word, 4> words{};
    // The argument list; empty: the list stays empty and disabled.
    std::span<const std::string_view> arguments{};
    // Selecting the command selects the argument chosen last for it.
    bool remembersArgument = true;
    // For ArgumentValue words: the value of each argument index, and the message for others.
    std::span<const int> argumentValues{};
    MessageRef unknownArgument{};
    // argumentValues holds this many values per argument index; an ArgumentValue word takes the
    // one its `value` names.
    int argumentColumns = 1;
    // A value text shorter than this is refused with the message.
    int minimumValueLength = 0;
    MessageRef valueTooShort{};
    // The value comes from the value edit's own text rather than from the dialog's value.
    bool valueFromEdit = false;
    // The value text is emptied (and shown so) before the command is sent.
    bool clearsValueFirst = false;
    // Caption shown above the value.
    MessageRef caption{};
    Result result{};
};

struct TestConsoleTable {
    std::string_view dialogCaption{};
    std::uint8_t mbatCode = 0;
    std::span<const MbatTest> mbatTests{};
    MessageRef testNotSupported{};
    std::span<const FixtureCommand> fixtureCommands{};
    MessageRef noCommandSelected{};
    // A command that sends the value text as hexadecimal is refused when that text is not one
    // to four hexadecimal digits.
    MessageRef invalidHexValue{};
    // A DecimalWord value text that is not a decimal number up to 65535.
    MessageRef invalidDecimalValue{};
    // An Argument word without a line of the command's list selected: its index would go to
    // the device as 0xFFFF.
    MessageRef noArgumentSelected{};
};

}  // namespace qorvel::factory
