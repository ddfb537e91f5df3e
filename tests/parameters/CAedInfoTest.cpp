/*
 * Checks CAedInfo, which turns a fixed-size identification reply into a block and answers model,
 * serial, mask, option and feature questions from it. ParseIdentity is the entry point. It copies
 * four things into the block: the model text at 0, the code version at 9 with a dot after its
 * second character, the serial text, and one 32-byte capability block chosen by marker and code
 * version, which lands at 14. The other accessors read fixed block offsets that the tests also set
 * directly through MutableBlock: table version at 14, option A at 24, mask 1 at 26, mask 2 at 30,
 * the SVT value at 34 and option B at 36.
 */
#include "common/parameters/CAedInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {
using qorvel::parameters::CAedInfo;
using Reply = std::array<std::uint8_t, qorvel::parameters::kIdentificationReplySize>;

// An identification reply: model text, 4-character code version, serial text, and capability
// blocks at 37 and/or 56 whose table-version byte tells them apart.
Reply MakeReply(const std::string& model, const std::string& code, const std::string& serial) {
    // Zero-initialised, so every byte not written below is 0 and no capability marker is present
    // unless a test adds one.
    Reply r{};
    // Reply layout is model 0-7, code 8-11, byte 12 unused and serial 13-20; each copy takes at
    // most the field width, so "6200" fills 0-3 and leaves 4-7 zero.
    std::memcpy(r.data(), model.data(), std::min<std::size_t>(model.size(), 8));
    std::memcpy(r.data() + 8, code.data(), std::min<std::size_t>(code.size(), 4));
    std::memcpy(r.data() + 13, serial.data(), std::min<std::size_t>(serial.size(), 8));
    return r;
}

// Writes a capability block at reply offset at: version at +0, marker at +1..+3, option A at +10,
// mask 1 at +12, mask 2 at +16 and option B at +22. Once copied to block offset 14, these land on
// block bytes 14, 15, 24, 26, 30 and 36.
void PutCapability(Reply& r, std::size_t at, std::uint8_t tableVersion, std::uint32_t mask1,
                   std::uint32_t mask2, bool marker = true) {
    r[at] = tableVersion;
    // With marker false those three bytes stay zero, so the block can only be chosen through a 321
    // code version.
    if (marker) std::memcpy(r.data() + at + 1, "CAP", 3);
    r[at + 10] = 1;  // option A
    for (int i = 0; i < 4; ++i) {
        // Little-endian: 0x00000111 puts 0x11 at +16, 0x01 at +17 and zeros above.
        r[at + 12 + i] = static_cast<std::uint8_t>(mask1 >> (8 * i));
        r[at + 16 + i] = static_cast<std::uint8_t>(mask2 >> (8 * i));
    }
    r[at + 22] = 9;  // option B
}

// Sets only the mask bytes, 26-29 and 30-33 little-endian, without parsing a reply, so feature
// answers depend on the masks alone.
CAedInfo WithMasks(std::uint32_t mask1, std::uint32_t mask2) {
    CAedInfo info;
    auto b = info.MutableBlock();
    for (int i = 0; i < 4; ++i) {
        b[26 + i] = static_cast<std::uint8_t>(mask1 >> (8 * i));
        b[30 + i] = static_cast<std::uint8_t>(mask2 >> (8 * i));
    }
    return info;
}

TEST(CAedInfo, GoldenBlockOfAnIdentificationReply) {
    Reply r = MakeReply("00088231", "RT12", "SN123456");
    r[12] = 'x';  // not part of any text
    // Reply bytes 56-87 hold 0xC0-0xDF, so every copied byte shows where it came from; the marker
    // written next makes the block at 56 the chosen one.
    for (std::size_t i = 56; i < 88; ++i) r[i] = static_cast<std::uint8_t>(0xC0 + (i - 56));
    std::memcpy(r.data() + 57, "CAP", 3);
    for (std::size_t i = 88; i < r.size(); ++i) r[i] = 0xEE;  // beyond the block: not copied

    CAedInfo info;
    info.ParseIdentity(r);

    std::array<std::uint8_t, 60> expected{};
    std::memcpy(expected.data(), "00088231", 8);
    // The code "RT12" appears as "RT.12" at 9-13, while block byte 8 stays 0 and the 'x' at reply
    // byte 12 appears nowhere.
    std::memcpy(expected.data() + 9, "RT.12", 5);
    // Reply byte 56+i lands at block byte 14+i, so the table version at 14 is 0xC0.
    for (std::size_t i = 0; i < 32; ++i) expected[14 + i] = static_cast<std::uint8_t>(0xC0 + i);
    std::memcpy(expected.data() + 15, "CAP", 3);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), info.Block().begin()));
    EXPECT_EQ(info.ModelNumber(), 88231);
    EXPECT_EQ(info.SerialNumber(), "SN123456");
    // Mask 1 is read from block 26-29, which is reply 68-71 = 0xCC..0xCF; little-endian that gives
    // 0xCFCECDCC. Mask 2 is read from reply 72-75, giving 0xD3D2D1D0.
    EXPECT_EQ(info.Mask1(), 0xCFCECDCCu);
    EXPECT_EQ(info.Mask2(), 0xD3D2D1D0u);
}

TEST(CAedInfo, CapabilityBlockSourceAndCode321Masks) {
    enum Source { None, At37, At56 };
    struct Case {
        const char* name;
        bool capAt56;
        bool capAt37;
        const char* code;
        Source source;
        bool code321Masks;
    };
    // The rows encode the choice: a marker at 56 wins over one at 37, and a 321 code version
    // without any marker takes the block at 37. With no marker and no 321 code, nothing is chosen.
    // A 321 code also replaces the chosen block's masks.
    const Case cases[] = {
        {"both markers", true, true, "D412", At56, false},
        {"marker at 37", false, true, "D412", At37, false},
        {"marker at 56", true, false, "D412", At56, false},
        {"no marker", false, false, "D412", None, false},
        {"A321 without marker", false, false, "A321", At37, true},
        {"G321 without marker", false, false, "G321", At37, true},
        {"lower-case a321", false, false, "a321", None, false},
        {"other letter B321", false, false, "B321", None, false},
        {"A322", false, false, "A322", None, false},
        {"G321 with marker at 56", true, false, "G321", At56, true},
        {"A321 with marker at 37", false, true, "A321", At37, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply r = MakeReply("6200", c.code, "1");
        // The block at 37 ends at 68, the one at 56 starts there: 37's marker/versions stay apart.
        PutCapability(r, 37, 37, 0x11111111, 0x00000111, c.capAt37);
        // This call comes second and rewrites reply byte 56, which the first block reached as its
        // top mask-2 byte (zero for 0x111), so version 56 survives at 56.
        PutCapability(r, 56, 56, 0x22222222, 0x00000222, c.capAt56);
        CAedInfo info;
        info.ParseIdentity(r);
        // Each block stores its own start offset as its table version, so TableVersion shows which
        // block was copied.
        const std::uint8_t expectVersion = c.source == At56 ? 56 : c.source == At37 ? 37 : 0;
        EXPECT_EQ(info.TableVersion(), expectVersion);
        if (c.code321Masks) {
            EXPECT_EQ(info.Mask1(), 0xC4000007u);
            EXPECT_EQ(info.Mask2(), 0x00039D0Fu);
            // Option bytes stay those of the chosen block.
            EXPECT_TRUE(info.HasOptionA());
            // 302 is one of the codes FixedMaskPairs expects SetCode321Masks to enable, so the
            // fixed masks are in effect.
            EXPECT_TRUE(info.IsFeatureSupported(302));
        } else if (c.source == None) {
            // When no block is chosen, masks and option A stay zero.
            EXPECT_EQ(info.Mask1(), 0u);
            EXPECT_EQ(info.Mask2(), 0u);
            EXPECT_FALSE(info.HasOptionA());
        } else {
            // Mask 1 differs between the two blocks, which pins the source: 0x22222222 from 56,
            // 0x11111111 from 37.
            EXPECT_EQ(info.Mask1(), c.source == At56 ? 0x22222222u : 0x11111111u);
        }
    }
}

TEST(CAedInfo, ModelAndSerialTexts) {
    struct Case {
        std::string model;
        std::string serial;
        int number;
        std::string serialText;
    };
    // Model text without digits yields 0, short text parses as written, and the serial text stops
    // at the first NUL, so "AB\0DEFGH" reads as "AB".
    const Case cases[] = {
        {"00034400", "ABCDEFGH", 34400, "ABCDEFGH"},
        {"        ", std::string("AB\0DEFGH", 8), 0, "AB"},
        {"MODELXYZ", "", 0, ""},
        {"6200", "12", 6200, "12"},
    };
    for (const Case& c : cases) {
        CAedInfo info;
        Reply r = MakeReply(c.model, "D401", c.serial);
        info.ParseIdentity(r);
        EXPECT_EQ(info.ModelNumber(), c.number) << c.model;
        EXPECT_EQ(info.SerialNumber(), c.serialText) << c.model;
    }
}

TEST(CAedInfo, ParseReplacesTheWholeBlock) {
    CAedInfo info;
    info.SetDefaultMasks();
    info.MutableBlock()[50] = 7;
    info.ParseIdentity(MakeReply("6200", "D401", "1"));
    // With no marker and a non-321 code, bytes 14-59 end up zero, so the masks from
    // SetDefaultMasks and the byte at 50 are both gone.
    for (std::size_t i = 14; i < 60; ++i) EXPECT_EQ(info.Block()[i], 0) << i;
}

TEST(CAedInfo, CapabilityCodesAgainstMasks) {
    struct Case {
        std::uint32_t mask1;
        std::uint32_t mask2;
        int code;
        bool yes;
    };
    // Bit 31 of mask 2 makes 319 the only yes, whatever else is set. Group codes answer yes for
    // any bit of their group, e.g. 50 for 0x800 or 0xE0 but not for 0x700. The last five rows
    // probe codes just outside the answered ranges with every non-read-only bit set.
    const Case cases[] = {
        // Read-only: only 319, whatever mask 1 holds.
        {0xFFFFFFFF, 0x80000000, 319, true},
        {0xFFFFFFFF, 0x80000000, 50, false},
        {0xFFFFFFFF, 0xFFFFFFFF, 307, false},
        {0, 0x7FFFFFFF, 319, false},
        // Group codes.
        {0x00000800, 0, 50, true},
        {0x00000800, 0, 51, false},
        {0x00000700, 0, 50, false},
        {0x000000E0, 0, 50, true},
        {0x00000400, 0, 100, true},
        {0x00000400, 0, 101, false},
        {0x00800000, 0, 150, true},
        {0x00800000, 0, 151, false},
        {0, 0x000000F0, 200, true},
        {0, 0x000000F0, 205, false},
        {0, 0x00000004, 205, true},
        {0, 0x00000004, 203, true},
        {0, 0x00000004, 204, false},
        {0, 0x60000000, 56, true},
        {0, 0x60000000, 57, false},
        {0, 0x01000000, 57, true},
        {0, 0x10000000, 61, true},
        // Single bits.
        {0x00000001, 0, 51, true},
        {0x00000010, 0, 55, true},
        {0x00000200, 0, 102, true},
        {0x00040000, 0, 153, true},
        {0x01000000, 0, 300, true},
        {0x80000000, 0, 307, true},
        {0x40000000, 0, 306, true},
        {0, 0x00000100, 308, true},
        {0, 0x00001000, 312, true},
        {0, 0x00004000, 313, true},
        {0, 0x00008000, 314, true},
        {0, 0x00040000, 317, true},
        {0, 0x00080000, 318, true},
        {0, 0x00080000, 317, false},
        {0xFFFFFFFF, 0x7FFFFFFF, 49, false},
        {0xFFFFFFFF, 0x7FFFFFFF, 62, false},
        {0xFFFFFFFF, 0x7FFFFFFF, 206, false},
        {0xFFFFFFFF, 0x7FFFFFFF, 320, false},
        {0xFFFFFFFF, 0x7FFFFFFF, 154, false},
    };
    for (const Case& c : cases) {
        // Each row builds a fresh info, and the failure text prints both masks in hex.
        EXPECT_EQ(WithMasks(c.mask1, c.mask2).IsFeatureSupported(c.code), c.yes)
            << std::hex << c.mask1 << " " << c.mask2 << std::dec << " code " << c.code;
    }
}

TEST(CAedInfo, MaskBitsWithoutACode) {
    // Mask 2 bits 13 and 20-23 answer nothing.
    const CAedInfo info = WithMasks(0, 0x00F02000);
    for (int code = 0; code < 400; ++code) EXPECT_FALSE(info.IsFeatureSupported(code)) << code;
}

TEST(CAedInfo, FixedMaskPairs) {
    CAedInfo info;
    // A fresh info has zero masks and answers no for every code from 0 to 399.
    for (int code = 0; code < 400; ++code) EXPECT_FALSE(info.IsFeatureSupported(code)) << code;
    // The table version is set before the defaults to show that SetDefaultMasks leaves byte 14
    // alone.
    info.MutableBlock()[14] = 5;
    info.SetDefaultMasks();
    EXPECT_EQ(info.TableVersion(), 5);  // nothing but the masks changes
    // The default pair is the read-only one: only 319 answers yes.
    for (int code = 0; code < 400; ++code) EXPECT_EQ(info.IsFeatureSupported(code), code == 319) << code;

    info.SetCode321Masks();
    // The full list is compared, so any code added to or dropped from the 321 pair fails the test.
    std::vector<int> yes;
    for (int code = 0; code < 400; ++code)
        if (info.IsFeatureSupported(code)) yes.push_back(code);
    EXPECT_EQ(yes, (std::vector<int>{50, 51, 52, 53, 200, 201, 202, 203, 204, 205, 302, 306, 307, 308,
                                     310, 311, 312, 314, 315, 316}));
}

TEST(CAedInfo, CompatibilityFromOptionAAndTableVersion) {
    struct Case {
        std::uint8_t tableVersion;
        std::uint8_t optionA;
        std::uint16_t result;
    };
    // Accepted rows have a table version of 2 or more and an option A byte that is neither 0 nor
    // 255, e.g. 200/254 is accepted while 2/255 and 1/1 are refused.
    const Case cases[] = {
        {2, 1, qorvel::parameters::AED_ACCEPTED},   {255, 1, qorvel::parameters::AED_ACCEPTED},
        {1, 1, qorvel::parameters::AED_REFUSED},    {0, 1, qorvel::parameters::AED_REFUSED},
        {2, 0, qorvel::parameters::AED_REFUSED},    {2, 255, qorvel::parameters::AED_REFUSED},
        {200, 254, qorvel::parameters::AED_ACCEPTED},
    };
    for (const Case& c : cases) {
        CAedInfo info;
        info.MutableBlock()[14] = c.tableVersion;
        info.MutableBlock()[24] = c.optionA;
        EXPECT_EQ(info.CheckCompatibility(), c.result) << int(c.tableVersion) << "/" << int(c.optionA);
    }
}

TEST(CAedInfo, OptionBytesAndSvtFlag) {
    CAedInfo info;
    // The test relies on writes through b reaching info's block, since every check reads info.
    auto b = info.MutableBlock();
    // 0 and 255 both count as absent for option A (byte 24) and option B (byte 36).
    for (std::uint8_t v : {0, 255}) {
        b[24] = v;
        b[36] = v;
        EXPECT_FALSE(info.HasOptionA());
        EXPECT_FALSE(info.HasOptionB());
    }
    b[24] = 3;
    EXPECT_TRUE(info.HasOptionA());
    EXPECT_FALSE(info.HasOptionB());
    b[36] = 254;
    EXPECT_TRUE(info.HasOptionB());

    // Byte 34 is reported only from table version 4 here; at version 3 the answer is 0 even though
    // the byte holds 7.
    b[34] = 7;
    b[14] = 3;
    EXPECT_EQ(info.AllowsSvtNotAvailable(), 0);
    b[14] = 4;
    EXPECT_EQ(info.AllowsSvtNotAvailable(), 7);
}

TEST(CAedInfo, CodeVersion321) {
    struct Case {
        const char* code;
        bool yes;
    };
    // Accepted codes are an upper-case A or G followed by text that reads as 321. A space, a plus
    // or a leading zero before the digits, and trailing text, still pass. A minus sign, lower
    // case, another letter, 322, an empty text, a lone letter or a missing letter fail.
    for (const Case& c : {Case{"A321", true}, Case{"G321", true}, Case{"A 321", true}, Case{"A+321", true},
                          Case{"A0321", true}, Case{"A321x", true}, Case{"a321", false}, Case{"g321", false},
                          Case{"B321", false}, Case{"A322", false}, Case{"A-321", false}, Case{"", false},
                          Case{"A", false}, Case{"321", false}}) {
        EXPECT_EQ(CAedInfo::IsCodeVersion321(c.code), c.yes) << c.code;
    }
}

TEST(CAedInfo, ResetAndAssignment) {
    CAedInfo a;
    a.ParseIdentity(MakeReply("34400", "G321", "77"));
    CAedInfo b;
    // Assignment carries the block, the serial text and the model number.
    b = a;
    EXPECT_TRUE(std::equal(a.Block().begin(), a.Block().end(), b.Block().begin()));
    EXPECT_EQ(b.SerialNumber(), "77");
    EXPECT_EQ(b.ModelNumber(), 34400);
    // Reset clears the serial text, the model number and every block byte.
    b.Reset();
    EXPECT_EQ(b.SerialNumber(), "");
    EXPECT_EQ(b.ModelNumber(), 0);
    for (auto byte : b.Block()) EXPECT_EQ(byte, 0);
}

}  // namespace
