// The shared device-type lookup and defaults over small tables of their own: what a module's
// table can ask of them beyond what either module's table happens to use.
#include "common/parameters/DeviceTypeTable.h"
#include "common/parameters/TypeDefaultsTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace qp = qorvel::parameters;
using qp::FieldWidth;
using qp::OpParms;
using qp::OptionACase;

// Rows are tried in order, and the first whose range holds the model wins, so the 2500 row is
// hidden by the 2000–2999 row. A row's prefix must match the start of the code case-sensitively
// ("ab.99" and "XCD.0" fail). Where a number follows the prefix, the version after the dot must
// reach it: AB.04 gives 1, AB.05 gives 2.
TEST(DeviceTypeTable, FirstMatchingRowSplitsAndFactoryFallback) {
    const qp::ModelTypeRow rows[] = {
        {2000, 2999, 1, {"AB", 5}, 2},
        {2500, 2599, 3},            // behind the first row: never reached
        {3000, 3000, 4, {"AB"}},    // a test without a split type splits nothing
        {4000, 4099, 5, {"CD"}, 6},
    };
    // 9 is the factory fallback. Model 3001 matches no row and gives 0 unless factory is set, and
    // then gives 9. 999 still gives 0 while 1000 gives 9, and a matching row (2500 gives 1) takes
    // priority over the fallback.
    const qp::DeviceTypeTable table{rows, 9};
    struct Case {
        std::int32_t model;
        const char* code;
        bool factory;
        int type;
    };
    const Case cases[] = {
        {2550, "", false, 1},      {2550, "AB.04", false, 1}, {2550, "AB.05", false, 2},
        {2000, "AB.99", false, 2}, {2999, "ab.99", false, 1}, {3000, "AB.01", false, 4},
        {4000, "CD.00", false, 6}, {4099, "CD", false, 6},    {4099, "XCD.0", false, 5},
        {3001, "", false, 0},      {3001, "", true, 9},       {999, "", true, 0},
        {1000, "", true, 9},       {2500, "CD.01", true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qp::DeviceTypeOf(table, c.model, c.code, c.factory), c.type)
            << c.model << " " << c.code << " factory " << c.factory;

    // Without a fallback type, factory mode changes nothing for an unmatched model.
    const qp::DeviceTypeTable noFallback{rows};
    EXPECT_EQ(qp::DeviceTypeOf(noFallback, 3001, "", true), 0);
}

constexpr std::uint8_t kSentinel = 0x3C;

OpParms Sentinels() {
    OpParms r;
    std::fill(r.MutableBytes().begin(), r.MutableBytes().end(), kSentinel);
    return r;
}

// Written for every type that has defaults, independent of the columns.
const qp::FieldValue kEvery[] = {{OpParms::kLcdContrast, FieldWidth::Long, 0x01020304}};
// CprTime has two columns, one for each option-A case, so a call writes only one of them.
const qp::DefaultsColumn kColumns[] = {
    {OpParms::kMaxShocks, FieldWidth::Word},
    {OpParms::kCprTime, FieldWidth::Word, OptionACase::Without},
    {OpParms::kCprTime, FieldWidth::Word, OptionACase::With},
    {OpParms::kManualButton, FieldWidth::Byte},
};
// Cells run row by row, one per column, type 1 first. kKept leaves that field unwritten, so type 2
// without option A keeps the sentinel in CprTime.
const qp::DefaultValue kCells[] = {
    7, 60, 120, 1,          // type 1
    8, qp::kKept, 90, 2,    // type 2
};
// Model texts by type, from type 1; ApplyTypeDefaults returns the text and does not write it.
const std::string_view kModels[] = {"111", "222"};

TEST(TypeDefaultsTable, EachTypeWritesItsRowByOptionA) {
    const qp::TypeDefaultsTable table{kEvery, kColumns, kCells, kModels};
    struct Case {
        int type;
        bool optionA;
        std::uint16_t maxShocks, cprTime;
        std::uint8_t manual;
        const char* model;
    };
    // Two sentinel bytes read as one word: 0x3C × 0x101 = 0x3C3C.
    const std::uint16_t kept = kSentinel * 0x101;
    for (const Case& c : {Case{1, false, 7, 60, 1, "111"}, Case{1, true, 7, 120, 1, "111"},
                          Case{2, false, 8, kept, 2, "222"}, Case{2, true, 8, 90, 2, "222"}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " A " << c.optionA);
        OpParms r = Sentinels();
        const auto model = qp::ApplyTypeDefaults(r, table, c.type, c.optionA);
        ASSERT_TRUE(model);
        EXPECT_EQ(*model, c.model);
        EXPECT_EQ(r.U32(OpParms::kLcdContrast), 0x01020304u);
        EXPECT_EQ(r.U16(OpParms::kMaxShocks), c.maxShocks);
        EXPECT_EQ(r.U16(OpParms::kCprTime), c.cprTime);
        EXPECT_EQ(r.U8(OpParms::kManualButton), c.manual);
        // A Byte-width column writes only its own byte, so the companion next to it keeps the
        // sentinel.
        EXPECT_EQ(r.U8(OpParms::kManualButtonCompanion), kSentinel) << "a byte column writes one byte";
        // The model text is the caller's to write.
        EXPECT_EQ(r.U8(OpParms::kModelField), kSentinel);
    }
}

TEST(TypeDefaultsTable, ATypeWithoutARowWritesNothing) {
    const qp::TypeDefaultsTable table{kEvery, kColumns, kCells, kModels};
    // More model texts than rows of cells: the type past the cells has no defaults.
    const std::string_view threeModels[] = {"111", "222", "333"};
    // Three model texts but cells for only two types: type 3 gets no defaults here either.
    const qp::TypeDefaultsTable cutShort{kEvery, kColumns, kCells, threeModels};
    for (auto [t, type] : {std::pair{&table, 0}, {&table, -1}, {&table, 3}, {&cutShort, 3}}) {
        OpParms r = Sentinels();
        EXPECT_FALSE(qp::ApplyTypeDefaults(r, *t, type, false)) << type;
        // A refused type must leave every byte as it was.
        EXPECT_EQ(r, Sentinels()) << type;
    }
}

}  // namespace
