// The stock count's rules and its table model, without a server: what a line shows, what a scan
// finds, which lines each filter keeps, the totals and what applying sends; and the same over a
// count of a hundred thousand lines.
#include <gtest/gtest.h>

#include <QColor>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <set>

#include "app/warehouse/inventory_count.h"
#include "app/warehouse/inventory_fact_delegate.h"
#include "app/warehouse/inventory_model.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The id is stored as text, while count lines give it back as a number. A missing barcode becomes
// an empty string, and the unit keeps the default of Product unless a test sets it.
Product product(std::int64_t id, const std::string& name, const std::string& sku, double stock,
                std::optional<std::string> barcode = std::nullopt, double purchase_price = 0) {
    Product p;
    p.id = QString::number(id);
    p.name = QString::fromStdString(name);
    p.sku = QString::fromStdString(sku);
    p.stock = stock;
    p.barcode = QString::fromStdString(barcode.value_or(""));
    p.purchase_price = purchase_price;
    return p;
}

// at() throws when a key is absent, so a payload without "lines" fails the test instead of passing
// as an empty list. The order of the lines is kept.
std::vector<std::int64_t> ids_of(const nlohmann::json& payload) {
    std::vector<std::int64_t> out;
    for (const auto& line : payload.at("lines")) {
        out.push_back(line.at("product_id").get<std::int64_t>());
    }
    return out;
}

TEST(InventoryCountTest, DifferenceTexts) {
    // At most three decimals are shown and trailing zeros are dropped, so 2.0004 reads "+2" while
    // 0.125 keeps all its digits. A difference that rounds to nothing carries no sign: -0.00009 is
    // "0", not "-0".
    const struct {
        double difference;
        const char* text;
    } cases[] = {
        {0, "0"},      {0.00009, "0"},   {-0.00009, "0"}, {3, "+3"},       {-2, "-2"},
        {1.5, "+1.5"}, {-0.25, "-0.25"}, {2.0004, "+2"},  {-7.0003, "-7"}, {0.125, "+0.125"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(difference_text(c.difference), QString::fromUtf8(c.text)) << c.difference;
    }
}

TEST(InventoryCountTest, StartMakesOneLinePerGoodsProduct) {
    auto service = product(3, "Доставка", "SRV", 0);
    service.is_service = true;
    auto nameless = product(2, "", "N", 4.5);
    nameless.unit = "";
    auto weighed = product(1, "Сыр", "CH", 2.25, "4600000000011", 310);
    weighed.unit = "кг";
    const std::vector<Product> products{weighed, service, nameless};

    InventoryCount from_book;
    from_book.start(products, InvStartMode::from_book);
    ASSERT_EQ(from_book.size(), 2u);
    const InvLine& cheese = from_book.lines()[0];
    EXPECT_EQ(cheese.product_id, 1);
    EXPECT_EQ(cheese.name, QStringLiteral("Сыр"));
    EXPECT_EQ(cheese.barcode, QStringLiteral("4600000000011"));
    EXPECT_EQ(cheese.unit, QStringLiteral("кг"));
    EXPECT_DOUBLE_EQ(cheese.book, 2.25);
    EXPECT_DOUBLE_EQ(cheese.counted, 2.25);
    EXPECT_DOUBLE_EQ(cheese.purchase_price, 310);
    EXPECT_FALSE(cheese.touched);
    // An empty name and an empty unit are replaced by default words, so such a line still has
    // something to show.
    EXPECT_EQ(from_book.lines()[1].name, QStringLiteral("Товар"));
    EXPECT_EQ(from_book.lines()[1].unit, QStringLiteral("шт"));
    EXPECT_EQ(from_book.stats().differing, 0);

    InventoryCount from_zero;
    from_zero.start(products, InvStartMode::from_zero);
    EXPECT_DOUBLE_EQ(from_zero.lines()[0].counted, 0);
    EXPECT_DOUBLE_EQ(from_zero.lines()[1].book, 4.5);
    const InvStats stats = from_zero.stats();
    // Both lines differ though nobody has counted anything: starting from zero sets the counted
    // values without marking the lines as touched. The shortage is a quantity, not money: 2.25 +
    // 4.5 = 6.75.
    EXPECT_EQ(stats.differing, 2);
    EXPECT_EQ(stats.touched, 0);
    EXPECT_DOUBLE_EQ(stats.shortage, 6.75);
    EXPECT_EQ(stats_text(stats), QStringLiteral("Товаров: 2 · изменено: 0 · расхождений: 2 · "
                                                "излишек: 0 · недостача: 6.75"));
}

TEST(InventoryCountTest, ScanFindsExactCodeBeforeAnyPartialMatch) {
    InventoryCount count;
    count.start(
        {product(1, "Адаптер AB12", "A-1", 1, "111"), product(2, "Батарея", "ab12", 1, "222"),
         product(3, "Кабель USB", "K-7", 1, "4600000000028"),
         product(4, "Кабель HDMI", "K-8", 1, "777")},
        InvStartMode::from_book);
    // The expected value is the index of the line, one less than the product id here. Empty text
    // has to be turned away before any partial match, since every name contains it.
    const struct {
        const char* text;
        std::optional<std::size_t> line;
    } cases[] = {
        {"AB12", 1},           // the SKU equals it, though an earlier name contains it
        {"4600000000028", 2},  // the barcode
        {"k-8", 3},            // the SKU without regard to case
        {"кабель", 2},         // the first name that contains it, Cyrillic folded
        {"КАБЕЛЬ HDMI", 3},
        {"00000000", 2},  // part of a barcode
        {"a-", 0},        // part of a SKU
        {"Чайник", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(count.find(QString::fromUtf8(c.text)), c.line) << c.text;
    }
}

// Four lines of a count started from zero, one of each kind: nothing booked and nothing counted,
// booked but not counted yet, counted at its book value, counted differently.
class InventoryFilterTest : public ::testing::Test {
protected:
    InventoryFilterTest() {
        m_count.start({product(1, "Пусто", "S1", 0), product(2, "Не посчитан", "S2", 5),
                       product(3, "Сошёлся", "S3", 5), product(4, "Расхождение", "S4", 5)},
                      InvStartMode::from_zero);
        // Lines are addressed by index, so this is product 3. Its count equals the book value: the
        // line becomes touched without differing. The next call gives product 4 a surplus of 2.
        m_count.set_counted(2, 5);
        m_count.set_counted(3, 7);
    }
    std::vector<std::int64_t> shown(InvFilter filter) const {
        std::vector<std::int64_t> out;
        for (const InvLine& line : m_count.lines()) {
            if (line_shown(line, filter)) {
                out.push_back(line.product_id);
            }
        }
        return out;
    }
    InventoryCount m_count;
};

TEST_F(InventoryFilterTest, EachFilterKeepsItsLines) {
    const struct {
        InvFilter filter;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {InvFilter::all, {1, 2, 3, 4}},
        {InvFilter::diff, {2, 4}},
        {InvFilter::touched, {3, 4}},
        {InvFilter::same, {1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.filter), c.ids) << static_cast<int>(c.filter);
    }
}

TEST_F(InventoryFilterTest, FillFromBookAndZeroing) {
    m_count.fill_from_book();
    InvStats stats = m_count.stats();
    EXPECT_EQ(stats.touched, 0);
    EXPECT_EQ(stats.differing, 0);
    EXPECT_EQ(shown(InvFilter::same), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_FALSE(m_count.any_touched());

    // Zeroing counts as counting: all four lines become touched, even the first, whose book value
    // is 0 already. Only the other three differ, and the shortage is 5 + 5 + 5 = 15.
    m_count.zero_all();
    stats = m_count.stats();
    EXPECT_EQ(stats.touched, 4);
    EXPECT_EQ(stats.differing, 3);
    EXPECT_DOUBLE_EQ(stats.shortage, 15);
    EXPECT_DOUBLE_EQ(stats.surplus, 0);
    for (const InvLine& line : m_count.lines()) {
        EXPECT_DOUBLE_EQ(line.counted, 0);
    }
}

TEST(InventoryCountTest, WholeFieldsUntilAFractionIsCounted) {
    InventoryCount count;
    count.start({product(1, "Штучный", "W", 4), product(2, "Весовой", "F", 1.5)},
                InvStartMode::from_book);
    // The first line starts whole at 4 and the second starts with a fraction, because its book
    // value of 1.5 is also its counted value.
    EXPECT_TRUE(line_whole(count.lines()[0]));
    EXPECT_FALSE(line_whole(count.lines()[1]));
    // 3.0004 is 3.000 to three decimals, so the line still passes as whole; 2.5 does not.
    count.set_counted(0, 3.0004);
    EXPECT_TRUE(line_whole(count.lines()[0]));
    count.set_counted(0, 2.5);
    EXPECT_FALSE(line_whole(count.lines()[0]));
}

TEST(InventoryCountTest, SurplusCostAndApplyPayload) {
    InventoryCount count;
    count.start({product(1, "Излишек", "A", 2, std::nullopt, 150),
                 product(2, "Недостача", "B", 10, std::nullopt, 80),
                 product(3, "Не тронут", "C", 3, std::nullopt, 40),
                 product(4, "Подтверждён", "D", 6, std::nullopt, 25)},
                InvStartMode::from_book);
    count.set_counted(0, 4.5);
    count.set_counted(1, 7);
    // The count confirms the book value of 6. The difference is zero, but the line is touched and
    // therefore goes into the payload.
    count.set_counted(3, 6);
    // Only surpluses cost: 2.5 × 150.
    EXPECT_DOUBLE_EQ(count.surplus_cost(), 375);

    // A note of spaces alone is trimmed to nothing, and its key is then left out, as is the
    // account's when none is given.
    const nlohmann::json bare = count.apply_payload(std::nullopt, QStringLiteral("   "));
    // Product 3 was never touched and is not sent. The others carry the counted quantity itself,
    // 4.5 and 7, not the difference from the book.
    EXPECT_EQ(ids_of(bare), (std::vector<std::int64_t>{1, 2, 4}));
    EXPECT_DOUBLE_EQ(bare["lines"][0]["counted_qty"].get<double>(), 4.5);
    EXPECT_DOUBLE_EQ(bare["lines"][1]["counted_qty"].get<double>(), 7);
    EXPECT_FALSE(bare.contains("account_id"));
    EXPECT_FALSE(bare.contains("note"));

    const nlohmann::json full = count.apply_payload(42, QStringLiteral("  склад 2 "));
    EXPECT_EQ(full["account_id"].get<std::int64_t>(), 42);
    EXPECT_EQ(full["note"].get<std::string>(), "склад 2");

    // No line is touched after this, so the payload has no lines; the "lines" array itself is
    // still there, or ids_of() would throw.
    count.fill_from_book();
    EXPECT_DOUBLE_EQ(count.surplus_cost(), 0);
    EXPECT_TRUE(ids_of(count.apply_payload(std::nullopt, {})).empty());
}

TEST(InventoryModelTest, EditChangesItsRowAndTheTotalsAtOnce) {
    InventoryModel model;
    model.start({product(1, "Мыло", "", 4), product(2, "Губка", "G", 2)}, InvStartMode::from_book);
    // Nothing is touched or differs yet, so this filter keeps both rows.
    model.set_filter(InvFilter::same);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, InventoryModel::sku_column).data().toString(), QStringLiteral("—"));
    EXPECT_FALSE(model.flags(model.index(0, InventoryModel::name_column)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, InventoryModel::fact_column)) & Qt::ItemIsEditable);

    // The spy starts after the model is filled and filtered, so it counts only the signals of the
    // edits below.
    QSignalSpy totals(&model, &InventoryModel::counts_changed);
    const QModelIndex fact = model.index(0, InventoryModel::fact_column);
    // Both indexes are used across several edits. That works because setData() leaves the rows in
    // place; after set_filter() rows may move, and the test asks for new indexes.
    const QModelIndex difference = model.index(0, InventoryModel::difference_column);
    ASSERT_TRUE(model.setData(fact, 6.0));
    EXPECT_EQ(totals.count(), 1);
    EXPECT_EQ(difference.data().toString(), QStringLiteral("+2"));
    EXPECT_EQ(difference.data(Qt::ForegroundRole).value<QColor>(), QColor("#22A06B"));
    // The edited row stays until the next redraw, though "Без изменений" no longer covers it.
    EXPECT_EQ(model.rowCount(), 2);

    ASSERT_TRUE(model.setData(fact, 3.0));
    EXPECT_EQ(difference.data().toString(), QStringLiteral("-1"));
    EXPECT_EQ(difference.data(Qt::ForegroundRole).value<QColor>(), QColor("#E15252"));
    // Back at the book value the difference is 0, but the line stays touched. That gives it the
    // grey colour, where an untouched line returns no colour at all.
    ASSERT_TRUE(model.setData(fact, 4.0));
    EXPECT_EQ(difference.data().toString(), QStringLiteral("0"));
    EXPECT_EQ(difference.data(Qt::ForegroundRole).value<QColor>(), QColor("#6B7280"));
    // An untouched line with nothing to show keeps the table's own colour.
    EXPECT_FALSE(
        model.index(1, InventoryModel::difference_column).data(Qt::ForegroundRole).isValid());
    // A count below zero is refused, and setData() reports that by returning false.
    EXPECT_FALSE(model.setData(fact, -1.0));

    // Setting the filter already in use must still choose the rows anew. Мыло leaves although its
    // count equals the book again, because it has been touched.
    model.set_filter(InvFilter::same);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, InventoryModel::name_column).data().toString(),
              QStringLiteral("Губка"));
}

TEST(InventoryModelTest, FractionOnAWholeLineTakesDecimalsAtTheNextRedraw) {
    InventoryModel model;
    model.start({product(1, "Гвозди", "N", 4)}, InvStartMode::from_book);
    // A lambda asks for the index each time, since the set_filter() call below rebuilds the rows
    // and an index taken earlier should not be relied on.
    const auto fact = [&model] { return model.index(0, InventoryModel::fact_column); };
    EXPECT_FALSE(fact().data(InventoryModel::kFractionalRole).toBool());
    EXPECT_EQ(fact().data().toString(), QStringLiteral("4"));

    ASSERT_TRUE(model.setData(fact(), 2.5));
    // The value has changed but the row still reports itself as whole, so the text is "2.5"
    // without padded decimals until the redraw.
    EXPECT_FALSE(fact().data(InventoryModel::kFractionalRole).toBool());
    EXPECT_EQ(fact().data().toString(), QStringLiteral("2.5"));

    // The same filter set again serves as the redraw: the line is now judged by its count of 2.5,
    // and the text takes three decimals, while the edit role keeps giving the plain number.
    model.set_filter(InvFilter::all);
    EXPECT_TRUE(fact().data(InventoryModel::kFractionalRole).toBool());
    EXPECT_EQ(fact().data().toString(), QStringLiteral("2.500"));
    EXPECT_DOUBLE_EQ(fact().data(Qt::EditRole).toDouble(), 2.5);
}

// The fact field in a table: opening and leaving it changes nothing (a book value of more than
// three decimals stays exact); what is typed counts at once; a comma reads as a point.
TEST(InventoryModelTest, FactFieldCountsOnlyWhatIsTyped) {
    InventoryModel model;
    model.start({product(1, "Сахар", "S", 1.23456), product(2, "Соль", "L", 7)},
                InvStartMode::from_book);
    QTableView table;
    table.setModel(&model);
    // The view does not take ownership of a column delegate; the table, given as its parent,
    // deletes it.
    table.setItemDelegateForColumn(InventoryModel::fact_column, new InventoryFactDelegate(&table));
    table.show();
    const QModelIndex sugar = model.index(0, InventoryModel::fact_column);
    const QModelIndex salt = model.index(1, InventoryModel::fact_column);

    table.setCurrentIndex(sugar);
    table.edit(sugar);
    // indexWidget() also returns an editor opened by edit(), which is how the test reaches the
    // field the delegate made. It gives null once the editor is closed.
    auto* field = qobject_cast<FactSpinBox*>(table.indexWidget(sugar));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->whole());
    // Moving to another cell commits and closes the open field. Were its text written back after
    // rounding to three decimals, the count would become 1.235 and the line touched.
    table.setCurrentIndex(salt);
    EXPECT_EQ(table.indexWidget(sugar), nullptr);
    EXPECT_DOUBLE_EQ(model.count().lines()[0].counted, 1.23456);
    EXPECT_FALSE(model.count().any_touched());

    table.edit(salt);
    field = qobject_cast<FactSpinBox*>(table.indexWidget(salt));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->whole());
    EXPECT_DOUBLE_EQ(field->singleStep(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    // Selects the "7" so that the typing replaces it rather than adding to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "5,25");
    // Read while the field is still open, with no Enter and no change of focus. A field that
    // opened as whole accepts decimals too, and 5.25 - 7 gives the -1.75 below.
    EXPECT_DOUBLE_EQ(model.count().lines()[1].counted, 5.25);
    EXPECT_TRUE(model.count().lines()[1].touched);
    EXPECT_EQ(model.index(1, InventoryModel::difference_column).data().toString(),
              QStringLiteral("-1.75"));
}

// A hundred thousand lines: every filter keeps exactly its lines, rows and lines map both ways,
// and a scan finds codes at the far end of the count.
TEST(InventoryModelTest, LargeCountFiltersAndScans) {
    constexpr int kLines = 100000;
    std::vector<Product> products;
    products.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        // Book values cycle from 0 to 9. The barcodes, 461000000 to 461099999, all have nine
        // digits, so no full barcode can be found inside another one.
        products.push_back(product(i + 1, "Товар " + std::to_string(i), "SKU-" + std::to_string(i),
                                   i % 10, "46" + std::to_string(1000000 + i)));
    }
    InventoryModel model;
    model.start(products, InvStartMode::from_book);
    ASSERT_EQ(model.rowCount(), kLines);

    // Every 7th line counted one more; every 11th touched back to its book value.
    std::set<std::size_t> differing;
    std::set<std::size_t> touched;
    // Nothing is filtered yet and edits do not move rows, so i serves both as the row and as the
    // line index.
    for (int i = 0; i < kLines; i += 7) {
        model.setData(model.index(i, InventoryModel::fact_column), double(i % 10 + 1));
        differing.insert(std::size_t(i));
        touched.insert(std::size_t(i));
    }
    for (int i = 0; i < kLines; i += 11) {
        model.setData(model.index(i, InventoryModel::fact_column), double(i % 10));
        differing.erase(std::size_t(i));
        touched.insert(std::size_t(i));
    }
    const InvStats stats = model.count().stats();
    EXPECT_EQ(stats.differing, int(differing.size()));
    EXPECT_EQ(stats.touched, int(touched.size()));
    // Each differing line is exactly one over its book value, so the surplus equals their number.
    EXPECT_DOUBLE_EQ(stats.surplus, double(differing.size()));

    // A std::set runs in ascending order, so this also requires the shown rows to keep the order
    // of the lines. A failed ASSERT leaves only the lambda, at the first mismatch, and the test
    // goes on.
    const auto rows_are = [&model](const std::set<std::size_t>& lines) {
        ASSERT_EQ(model.rowCount(), int(lines.size()));
        int row = 0;
        for (const std::size_t line : lines) {
            ASSERT_EQ(model.line_at(row), line);
            ASSERT_EQ(model.row_of(line), row);
            ++row;
        }
    };
    model.set_filter(InvFilter::diff);
    rows_are(differing);
    EXPECT_FALSE(model.row_of(11).has_value());
    model.set_filter(InvFilter::touched);
    rows_are(touched);
    std::set<std::size_t> same;
    // Leaving out the touched lines is enough, because every differing line is also in the touched
    // set.
    for (std::size_t i = 0; i < std::size_t(kLines); ++i) {
        if (!touched.count(i)) {
            same.insert(i);
        }
    }
    model.set_filter(InvFilter::same);
    rows_are(same);

    EXPECT_EQ(model.count().find(QStringLiteral("461099999")), std::size_t(99999));
    EXPECT_EQ(model.count().find(QStringLiteral("sku-99998")), std::size_t(99998));
    // "Товар 9999" is also the start of "Товар 99990" … but the first name holding it wins.
    EXPECT_EQ(model.count().find(QStringLiteral("товар 9999")), std::size_t(9999));
    // The last SKU is SKU-99999, so this text is neither equal to a code nor part of one.
    EXPECT_EQ(model.count().find(QStringLiteral("SKU-100000")), std::nullopt);

    // A scan of a line hidden by the filter counts it; it shows once it differs.
    const std::size_t hidden = 99999;
    model.set_filter(InvFilter::diff);
    ASSERT_FALSE(model.row_of(hidden).has_value());
    // Unlike setData(), which leaves the shown rows alone until the next redraw, this brings the
    // line into the filtered rows at once. The count becomes 10 against 9, hence "+1".
    model.add_one(hidden);
    ASSERT_TRUE(model.row_of(hidden).has_value());
    EXPECT_EQ(
        model.index(*model.row_of(hidden), InventoryModel::difference_column).data().toString(),
        QStringLiteral("+1"));
}

}  // namespace
}  // namespace vendello::test
