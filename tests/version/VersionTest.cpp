// The version functions read this test program's own block (product version "7, 3, 1, 0",
// translation 0407 04E4) and the blocks of the built binaries.
#include "common/version/VersionInfo.h"
#include "platform/version/VersionBlock.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Each case runs the product version text through ProductVersionNumbersOf and checks both numbers
// and any message box raised: a field with leading non-digits reads as 0 ("x10" gives 0, "7b"
// gives 7), an empty field reads as 0, one field gives the major message with both numbers 0, and
// two fields give the minor message with minor 0.
TEST(VersionInfo, ProductVersionNumbersAndTheirMessages) {
    const std::string minor = "ProductVersion in VS_VERSION_INFO looks broken (Minor Version). Should be MM.mm.xx.00";
    const std::string major = "ProductVersion in VS_VERSION_INFO looks broken (Major Version). Should be MM.mm.xx.00";
    const std::string empty = "ProductVersion in VS_VERSION_INFO looks empty. Should be MM.mm.xx.00";
    struct Case { const char* text; int major; int minor; std::string message; };
    const Case cases[] = {
        {"10, 5, 2, 00", 10, 5, ""},
        {"  12, 0, 0, 0  ", 12, 0, ""},
        {"10,5,0,0", 10, 5, ""},
        {"10, 5", 10, 0, minor},
        {"10", 0, 0, major},
        {"", 0, 0, empty},
        {"   ", 0, 0, empty},
        {"x10, 7b, 1, 1", 0, 7, ""},
        {"10, , 1, 1", 10, 0, ""},
        // Numbers beyond the range of int read as its largest value, never wrapped round.
        {"10, 4294967301, 0, 0", 10, INT_MAX, ""},
        {"4294967306, 5, 0, 0", INT_MAX, 5, ""},
        {"2147483648, 5, 0, 0", INT_MAX, 5, ""},
        {"10, 2147483648, 0, 0", 10, INT_MAX, ""},
        {"2147483647, 2147483647", INT_MAX, 0, minor},
        {"99999999999999999999999, 5, 0, 0", INT_MAX, 5, ""},
        {"10, 18446744073709551621, 0, 0", 10, INT_MAX, ""},
    };
    for (const auto& c : cases) {
        // A fresh recorder on each pass keeps boxes from one case out of the next case's count.
        qvtest::MessageRecorder recorder;
        // Every case expects a value of zero or more, so a -1 left behind shows that the function
        // never wrote that number.
        int ma = -1, mi = -1;
        qorvel::ProductVersionNumbersOf(c.text, &ma, &mi);
        EXPECT_EQ(ma, c.major) << '"' << c.text << '"';
        EXPECT_EQ(mi, c.minor) << '"' << c.text << '"';
        if (c.message.empty()) {
            EXPECT_TRUE(recorder.Boxes().empty()) << c.text;
        } else {
            // ASSERT ends the test when the count is wrong, so Boxes()[0] is never read from an
            // empty list.
            ASSERT_EQ(recorder.Boxes().size(), 1u) << c.text;
            EXPECT_EQ(recorder.Boxes()[0].text, c.message);
        }
    }
}

TEST(VersionInfo, ShortForm) {
    struct Case { const char* version; const char* shortForm; };
    // Fewer than two fields give an empty result. The spaced case shows the outer blanks and the
    // blanks after each comma dropped, while blanks before a comma stay: " 9 ,  10 , 0, 0 " gives
    // "9 .10 ".
    for (Case c : {Case{"10, 5, 2, 00", "10.5"}, Case{"10, 5", "10.5"}, Case{"10", ""}, Case{"", ""},
                   Case{" 9 ,  10 , 0, 0 ", "9 .10 "}, Case{"10,5,1,1", "10.5"}})
        EXPECT_EQ(qorvel::FormatVersionShort(c.version), c.shortForm) << c.version;
}

TEST(VersionInfo, StringsComeFromThisBinarysBlockUnderItsTranslation) {
    EXPECT_EQ(qorvel::GetVersionInfoString("ProductVersion"), "7, 3, 1, 0");
    // The lowercase name still finds FileVersion, so names match without regard to case.
    EXPECT_EQ(qorvel::GetVersionInfoString("fileversion"), "7, 3, 1, 1");
    EXPECT_EQ(qorvel::GetVersionInfoString("NoSuchString"), "");
    int major = 0, minor = 0;
    qorvel::GetProductVersionNumbers(&major, &minor);
    EXPECT_EQ(major, 7);
    EXPECT_EQ(minor, 3);
    std::string shortVersion, special;
    qorvel::GetVersionStrings(shortVersion, special);
    EXPECT_EQ(shortVersion, "7.3");
    EXPECT_EQ(special, "test build");
}

TEST(VersionBlock, TheModuleCarriesItsBlockAndAToolHasNone) {
    auto block = platform::version::VersionBlock::ReadFrom(QORVEL10_MODULE_PATH);
    ASSERT_TRUE(block);
    auto translation = block->Query("\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    ASSERT_EQ(translation->size(), 4u);
    // The four bytes are two little-endian words, 0x0409 and 0x04B0, which together form the
    // 040904B0 key queried next.
    EXPECT_EQ((std::vector<std::uint8_t>(translation->begin(), translation->end())),
              (std::vector<std::uint8_t>{0x09, 0x04, 0xB0, 0x04}));
    auto product = block->Query("\\StringFileInfo\\040904B0\\ProductVersion");
    ASSERT_TRUE(product);
    EXPECT_EQ(std::string(product->begin(), product->end()), "10, 5, 0, 0");

    // A binary without a block, a missing file and bytes that are no block all give an empty
    // result.
    EXPECT_FALSE(platform::version::VersionBlock::ReadFrom(QVREGSVR_PATH));
    EXPECT_FALSE(platform::version::VersionBlock::ReadFrom("/nonexistent/binary"));
    EXPECT_FALSE(platform::version::VersionBlock::Parse("not a block"));
}

}  // namespace
