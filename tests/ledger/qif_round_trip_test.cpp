// The QIF export read back by the statement import's QIF reader gives the
// items that were exported: date, signed amount, number, payee, memo and
// category name, voided items left out.
#include <gtest/gtest.h>

#include "ledger/export_text.h"
#include "statements/qif_reader.h"
#include "tests/ledger/fixture.h"

namespace {

TEST(Export, QifReadsBackThroughTheImport) {
    const Register reg = MakeRegister(933.00, EveryKindOfItem());
    const CategoryNames names = FixtureCategories();
    Statement statement;
    ReadError error;
    ASSERT_TRUE(ReadQif(QifText(reg, names), DateOrder::kUnknown, &statement, &error)) << error.message;

    std::vector<const LedgerItem*> exported;
    for (const RegisterLine& line : reg.lines)
        if (!line.item.voided) exported.push_back(&line.item);
    ASSERT_EQ(statement.lines.size(), exported.size());
    for (std::size_t i = 0; i < exported.size(); ++i) {
        const LedgerItem& item = *exported[i];
        const StatementLine& line = statement.lines[i];
        SCOPED_TRACE(item.number);
        const ItemDate date = WithinItsMonth(*item.date);
        EXPECT_EQ(line.date, (CalendarDate{date.year, date.month, date.day}));
        EXPECT_EQ(line.cents, Effect(item));
        EXPECT_EQ(line.checkNumber, item.number);
        EXPECT_EQ(line.payee, Utf8Text(item.payee));
        EXPECT_EQ(line.memo, Utf8Text(item.memo));
        EXPECT_EQ(line.category, Utf8Text(CategoryName(names, item.category)));
    }
}

}  // namespace
