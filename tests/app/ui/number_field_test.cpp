// Every number field of the window reads a decimal comma as the point and refuses what it
// cannot read, typed key by key as a cashier would.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

#include "app/served_app_test.h"
#include "app/ui/number_field.h"
#include "app/ui/number_text.h"
#include "app/warehouse/inventory_fact_delegate.h"
#include "app/warehouse/kit_dialog.h"
#include "app/warehouse/order_supply_dialog.h"
#include "app/warehouse/price_tag_dialog.h"
#include "app/warehouse/product_dialog.h"
#include "app/warehouse/warehouse_dialog_fields.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(ParseNumberTest, ReadsCommaAndPointAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"99,90", 99.9},
        {"99.90", 99.9},
        {" 12,5 ", 12.5},
        {"85,5", 85.5},
        {"2,5", 2.5},
        {"7", 7.0},
        {",5", 0.5},
        {"3,", 3.0},
        {"-4,25", -4.25},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.2,3", std::nullopt},
        {"12 5", std::nullopt},
        {"1e3", std::nullopt},
        {"12р", std::nullopt},
        {",", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_number(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

class NumberFieldsTest : public ServedAppTest {
protected:
    backend::ProductOut product() {
        backend::ProductCreate in;
        in.sku = "TAG-1";
        in.name = "Чай";
        in.purchase_price = 40;
        in.sale_price = 60;
        const auto id = service().catalog().create_product(in).id;
        return service().catalog().get_product(id).value();
    }
    // Types `text` over the field's whole text and leaves it, as Tab would.
    static void type_over(QDoubleSpinBox* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
        field->interpretText();
    }
};

TEST_F(NumberFieldsTest, EveryFieldReadsACommaAndRefusesWhatItCannotRead) {
    const backend::ProductOut item = product();
    AddProductDialog create({}, {}, {}, std::nullopt);
    PriceTagDialog tag(item);
    OrderSupplyDialog supply({}, {}, {});
    KitDialog kit;
    FactSpinBox fact;
    fact.set_whole(false);
    struct Case {
        const char* field;
        QDoubleSpinBox* spin;
        const char* typed;
        double read;
    };
    const Case cases[] = {
        {"Новый товар: Закупка", create.purchase_field(), "99,90", 99.9},
        {"Новый товар: Продажа", create.sale_field(), "12,5", 12.5},
        {"Ценник: цена", tag.price_field(), "85,5", 85.5},
        {"Закупка: количество", supply.qty_field(), "2,5", 2.5},
        {"Закупка: цена закупки", supply.purchase_field(), "10,25", 10.25},
        {"Закупка: цена продажи", supply.sale_field(), "19,9", 19.9},
        {"Комплект: продажа", kit.sale_field(), "150,5", 150.5},
        {"Инвентаризация: факт", &fact, "3,25", 3.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        type_over(c.spin, QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(c.spin->value(), c.read);
        // A second comma, a letter or a blank inside is refused, key by key, with a tip.
        QToolTip::hideText();
        QTest::keyClicks(c.spin, QStringLiteral(",x 1"));
        c.spin->interpretText();
        EXPECT_DOUBLE_EQ(c.spin->value(), c.read);
        EXPECT_EQ(QToolTip::text(), refused_number_tip());
    }
}

TEST_F(NumberFieldsTest, CountFieldsRefuseAFractionInsteadOfReadingItAsTens) {
    KitDialog kit;
    QSpinBox* count = make_count_field(1, 1000, QStringLiteral("шт"), nullptr);
    std::unique_ptr<QSpinBox> owned(count);
    for (QSpinBox* field : {kit.count_field(), count}) {
        ASSERT_NE(field, nullptr);
        field->setValue(1);
        field->selectAll();
        QToolTip::hideText();
        QTest::keyClicks(field, QStringLiteral("2,5"));
        field->interpretText();
        EXPECT_EQ(field->value(), 2);
        EXPECT_EQ(QToolTip::text(), refused_number_tip());
    }
}

}  // namespace
}  // namespace vendello::test
