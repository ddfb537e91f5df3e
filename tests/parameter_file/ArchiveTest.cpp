/*
 * Exercises platform::Archive over files in a temporary directory. A loading archive hands back
 * one line per ReadString call, cut to a length bound and flagged when cut, and a storing archive
 * writes texts as given. A failed read or write stays reported by Failed().
 */
#include "platform/doc/Archive.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Reads until ReadString returns no value, so an empty line still counts. A final CR LF opens no
// further line, and a lone CR at the end also ends one.
std::vector<std::string> ReadAll(const std::string& content, std::size_t maxChars,
                                 std::vector<bool>* truncated = nullptr) {
    qvtest::TempDir dir;
    dir.Write("f.txt", content);
    platform::File file;
    EXPECT_TRUE(file.Open(dir / "f.txt", platform::File::ModeRead));
    platform::Archive ar(file, platform::Archive::Load);
    std::vector<std::string> lines;
    while (auto line = ar.ReadString(maxChars)) {
        lines.push_back(*line);
        if (truncated) truncated->push_back(ar.LastLineTruncated());
    }
    EXPECT_FALSE(ar.Failed());
    return lines;
}

TEST(Archive, ReadsLinesWithEitherLineEnd) {
    using L = std::vector<std::string>;
    EXPECT_EQ(ReadAll("a\r\nb\nc", 10), (L{"a", "b", "c"}));
    EXPECT_EQ(ReadAll("a\r\n\r\n", 10), (L{"a", ""}));
    EXPECT_EQ(ReadAll("", 10), L{});
    EXPECT_EQ(ReadAll("x\r", 10), L{"x"});
}

TEST(Archive, BoundsOverlongLinesAndReadsOnAfterThem) {
    std::vector<bool> truncated;
    const std::string longLine(10000, '7');
    // Only the first 4 characters of an overlong line come back and the rest is skipped, so the
    // next call returns the following line. A line of exactly 4 characters is not flagged.
    auto lines = ReadAll("12345\r\n" + longLine + "\r\nabc\r\n1234\r\n", 4, &truncated);
    EXPECT_EQ(lines, (std::vector<std::string>{"1234", "7777", "abc", "1234"}));
    EXPECT_EQ(truncated, (std::vector<bool>{true, true, false, false}));
}

TEST(Archive, StoringWritesTextsUnchanged) {
    qvtest::TempDir dir;
    platform::File file;
    ASSERT_TRUE(file.Open(dir / "out.txt", platform::File::ModeWrite | platform::File::ModeCreate));
    platform::Archive ar(file, platform::Archive::Store);
    EXPECT_TRUE(ar.WriteString("300\t#second shock\r\n"));
    EXPECT_TRUE(ar.WriteString("\t#opparmsPad\r\n"));
    EXPECT_FALSE(ar.ReadString(10).has_value());
    EXPECT_TRUE(ar.Failed()) << "reading from a storing archive";
    file.Close();
    EXPECT_EQ(dir.Read("out.txt"), "300\t#second shock\r\n\t#opparmsPad\r\n");
}

TEST(Archive, WriteFailureIsRemembered) {
    qvtest::TempDir dir;
    dir.Write("in.txt", "x");
    platform::File file;
    ASSERT_TRUE(file.Open(dir / "in.txt", platform::File::ModeRead));
    platform::Archive ar(file, platform::Archive::Store);
    EXPECT_FALSE(ar.WriteString("abc"));
    EXPECT_TRUE(ar.Failed());
}

}  // namespace
