/*
 * Builds a StringTable from several arrays of id and text pairs: lookups search every array, an
 * unknown id loads as empty, and an id given twice throws.
 */
#include "platform/text/StringTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const platform::StringEntry kFirst[] = {{20, "twenty"}, {5, "five"}};
const platform::StringEntry kSecond[] = {{12, "twelve\nsecond line"}};
// Id 5 already appears in kFirst, so pairing these two arrays must throw.
const platform::StringEntry kClash[] = {{5, "again"}};

TEST(StringTable, LooksUpAcrossPartsAndGivesEmptyForUnknownIds) {
    platform::StringTable table{kFirst, kSecond};
    EXPECT_EQ(table.Load(5), "five");
    EXPECT_EQ(table.Load(12), "twelve\nsecond line");
    EXPECT_EQ(table.Load(20), "twenty");
    EXPECT_EQ(table.Load(6), "");
    EXPECT_FALSE(table.Contains(21));
}

TEST(StringTable, RefusesAnIdGivenTwice) {
    EXPECT_THROW((platform::StringTable{kFirst, kClash}), std::logic_error);
}

}  // namespace
