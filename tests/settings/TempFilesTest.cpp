/*
 * Checks the module host's InitTempFiles through the global theApp and theDoc. The parameter and
 * error temporary file paths are built from the current directory and the number of calls in
 * progress, which Module().Lock and Unlock raise and lower. The operating parameters get fixed
 * start values while every other byte keeps what it held, and the call creates no file on disk.
 */
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/CFileClass.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace {

using qorvel::parameters::OpParms;
using qorvel10::theApp;
using qorvel10::theDoc;

// The count in the name follows the locks: none gives Param0, one gives Param1, and a nested
// second lock in another directory gives Param2 under that directory.
TEST(TempFiles, NamesCarryTheCountOfCallsInProgressAndTheCurrentDirectory) {
    qvtest::TempDir first{true};
    const std::string firstDir = std::filesystem::current_path().string();
    theApp.InitTempFiles();
    EXPECT_EQ(theDoc.m_paramFilePath, firstDir + "/Param0.tmp");
    EXPECT_EQ(theDoc.m_errorFilePath, firstDir + "/Error0.tmp");

    // Each Lock counts one more call in progress, and each must be matched by an Unlock so the
    // count is back to zero for later tests.
    qorvel10::Module().Lock();
    theApp.InitTempFiles();
    EXPECT_EQ(theDoc.m_paramFilePath, firstDir + "/Param1.tmp");
    {
        qvtest::TempDir second{true};
        const std::string secondDir = std::filesystem::current_path().string();
        qorvel10::Module().Lock();  // a nested call
        theApp.InitTempFiles();
        EXPECT_EQ(theDoc.m_paramFilePath, secondDir + "/Param2.tmp");
        EXPECT_EQ(theDoc.m_errorFilePath, secondDir + "/Error2.tmp");
        qorvel10::Module().Unlock();
    }
    qorvel10::Module().Unlock();
    // Nothing is created: the transactions make the files.
    EXPECT_TRUE(std::filesystem::is_empty(first.Path()));
}

TEST(TempFiles, StartValuesAreSetAndEverythingElseIsLeftAlone) {
    OpParms& r = theDoc.m_opParms;
    // A filler of 0xA5 in every byte lets the checks below tell a written start value from a byte
    // the call left alone.
    for (auto& b : r.MutableBytes()) b = 0xA5;
    theApp.m_aedInfo.SetCode321Masks();
    // Feature 319 must start unsupported under these masks, so that the check at the end shows
    // InitTempFiles turned it on.
    ASSERT_FALSE(theApp.IsFeatureSupported(319));

    theApp.InitTempFiles();

    struct Field { std::size_t offset; std::uint16_t value; };
    for (Field f : {Field{0, 300}, {2, 99}, {4, 255}, {6, 255}, {8, 255}, {10, 0}, {28, 0}, {30, 0},
                    {32, 60}, {34, 0}, {36, 160}, {38, 330}, {40, 0}, {42, 255}, {88, 255},
                    {102, 1}, {104, 6}}) {
        EXPECT_EQ(r.U16(f.offset), f.value) << "offset " << f.offset;
    }
    EXPECT_EQ(r.U32(48), 40u);
    EXPECT_EQ(r.U32(52), 0u);
    EXPECT_EQ(r.U8(12), 0);
    EXPECT_EQ(r.U8(20), 0);
    // The three low bits of the CPR word are cleared, so 0xA5A5 becomes 0xA5A0 and the other bits
    // keep the filler.
    EXPECT_EQ(r.U16(106), 0xA5A5 & ~0x7) << "only CPR bits 0 to 2 are cleared";
    // Untouched: the rest of the text fields, parameter version, configuration words, startup
    // prompt, prompt set, self-test time and the carried bytes.
    for (std::size_t i : {13u, 19u, 21u, 27u, 44u, 47u, 56u, 87u, 90u, 91u, 92u, 95u, 96u, 99u, 100u,
                          101u, 108u, 127u}) {
        EXPECT_EQ(r.U8(i), 0xA5) << "byte " << i;
    }
    EXPECT_TRUE(theApp.IsFeatureSupported(319)) << "read-only until identified";
    EXPECT_FALSE(theApp.IsFeatureSupported(310));
}

}  // namespace
