// Scale labels, typed quantities and scans typed into the wrong field.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/terminal/receipt.h"
#include "app/terminal/scale_barcode.h"
#include "app/terminal/scan_burst_filter.h"

namespace vendello::test {
namespace {

using namespace vendello::app;
using Carries = ScalePrefixRule::Carries;

TEST(ScaleBarcodeTest, LabelsReadByTheirPrefixRule) {
    // Entries are separated by semicolons and read as prefix=quantity:digits of the product code.
    // "bad" has no such form and "volume" is not a known quantity; both are skipped without
    // spoiling the valid ones. In prefixes, the index is the second digit of the prefix, so 29 is
    // entry 9.
    const ScaleRules rules = ScaleRules::from_setting("21=price:5; 22=weight:6;bad;29=volume:5");
    struct Case {
        const char* code;
        bool read;
        const char* product;
        Carries carries;
        double value;
    };
    // The first label splits into 20, 00123, 01255 and the check digit 1, giving 1255 grams or
    // 1.255 kg. With a six-digit code the value keeps four digits: 22, 012340, 1255, then 7. The
    // price label holds 25000 kopecks, which is 250 ₽.
    const Case cases[] = {
        {"2000123012551", true, "00123", Carries::weight, 1.255},   // default: grams, 5 digits
        {"2100123250004", true, "00123", Carries::price, 250.00},   // kopecks
        {"2201234012557", true, "012340", Carries::weight, 1.255},  // 6-digit code
        {"2000123012552", false, "", Carries::weight, 0},           // wrong check digit
        {"4601234567893", false, "", Carries::weight, 0},           // not a scale prefix
        {"200012301255", false, "", Carries::weight, 0},            // 12 digits
        {"20001230125a1", false, "", Carries::weight, 0},
    };
    for (const Case& c : cases) {
        const auto read = parse_scale_barcode(QString::fromLatin1(c.code), rules);
        ASSERT_EQ(read.has_value(), c.read) << c.code;
        if (read) {
            EXPECT_EQ(read->product_code, QString::fromLatin1(c.product)) << c.code;
            EXPECT_EQ(read->carries, c.carries) << c.code;
            EXPECT_DOUBLE_EQ(read->value, c.value) << c.code;
        }
    }
    // The malformed and unknown entries left their prefixes at the default.
    EXPECT_EQ(rules.prefixes[9].carries, Carries::weight);
    // Compared with its own output and not with the input text, because the skipped entries do not
    // come back.
    EXPECT_EQ(ScaleRules::from_setting(rules.to_setting()).to_setting(), rules.to_setting());
}

TEST(ScaleBarcodeTest, QuantityInTheProductsUnit) {
    const ScaleCode weight{QStringLiteral("1"), Carries::weight, 1.255};
    const ScaleCode price{QStringLiteral("1"), Carries::price, 250};
    EXPECT_EQ(scale_quantity(weight, QStringLiteral("кг"), 900), 1.255);
    // The value is in kilograms, so a product sold in grams gets it times a thousand. The price
    // plays no part for a weight label.
    EXPECT_EQ(scale_quantity(weight, QStringLiteral("г"), 0.9), 1255);
    EXPECT_EQ(scale_quantity(price, QStringLiteral("кг"), 600), 0.417);  // 250 / 600
    // A price label needs the product's price as a divisor; at zero there is no quantity. A weight
    // of zero is refused in the same way below.
    EXPECT_EQ(scale_quantity(price, QStringLiteral("кг"), 0), std::nullopt);
    EXPECT_EQ(scale_quantity({QStringLiteral("1"), Carries::weight, 0}, QStringLiteral("кг"), 1),
              std::nullopt);
}

TEST(ReceiptQuantityTest, WeighedUnitsTakeThreeDecimalsOthersWholeNumbers) {
    struct Case {
        const char* text;
        const char* unit;
        std::optional<double> qty;
    };
    // Comma and point both work as the decimal mark, and the case of the unit does not matter.
    // Weighed units keep three decimals, so 0.0001 becomes zero and is refused like "0". Pieces
    // must be whole, which rules out 1.5.
    const Case cases[] = {
        {"1,255", "кг", 1.255}, {"0.1234", "кг", 0.123}, {" 2 ", "л", 2},   {"1.5", "шт", {}},
        {"3", "шт", 3},         {"0", "кг", {}},         {"-1", "шт", {}},  {"abc", "кг", {}},
        {"0.0001", "г", {}},    {"", "шт", {}},          {"1.5", "М", 1.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_quantity(QString::fromUtf8(c.text), QString::fromUtf8(c.unit)), c.qty)
            << c.text << " " << c.unit;
    }
    EXPECT_EQ(quantity_text(3), "3");
    EXPECT_EQ(quantity_text(0.125), "0.125");
    EXPECT_EQ(quantity_text(1.5), "1.5");
    EXPECT_EQ(quantity_text(100), "100");

    Product cheese;
    cheese.id = QStringLiteral("5");
    cheese.price = 800;
    Receipt receipt;
    // Adding the same product twice extends its line: 0.255 + 0.5 = 0.755, and 0.755 × 800 = 604.
    receipt.add(cheese, 0.255);
    receipt.add(cheese, 0.5);
    EXPECT_DOUBLE_EQ(receipt.items[0].qty, 0.755);
    EXPECT_DOUBLE_EQ(receipt.goods_total(), 604);
    // The id is created on the first call and repeated until the receipt changes; set_qty clears
    // it.
    const QString key = receipt.sale_request_id();
    EXPECT_EQ(receipt.sale_request_id(), key);
    EXPECT_TRUE(receipt.set_qty(QStringLiteral("5"), 2));
    EXPECT_TRUE(receipt.request_id.isEmpty());
    // A zero quantity and a product not on the receipt are both refused.
    EXPECT_FALSE(receipt.set_qty(QStringLiteral("5"), 0));
    EXPECT_FALSE(receipt.set_qty(QStringLiteral("6"), 1));
}

// A scanner types far faster than a person and ends with Enter: its code is taken from whatever
// field had the focus, which keeps its own text. A person's typing is left alone.
TEST(ScanBurstFilterTest, FastBurstsAreScansAndTheFieldKeepsItsText) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* scan = new QLineEdit(&window);
    auto* search = new QLineEdit(&window);
    layout->addWidget(scan);
    layout->addWidget(search);
    window.show();
    QApplication::setActiveWindow(&window);
    search->setText(QStringLiteral("ча"));
    search->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The filter reads this variable as its clock, so the gaps between keys do not depend on the
    // speed of the machine.
    qint64 now = 0;
    ScanBurstFilter filter(&window, scan);
    filter.set_clock([&now] { return now; });
    QSignalSpy scanned(&filter, &ScanBurstFilter::code_scanned);
    QSignalSpy entered(search, &QLineEdit::returnPressed);
    // Advances the clock before each key, Enter included, so the entire burst has one even rhythm.
    const auto type = [&](const QString& text, int gap_ms) {
        for (const QChar c : text) {
            now += gap_ms;
            QTest::keyClick(search, c.toLatin1());
        }
        now += gap_ms;
        QTest::keyClick(search, Qt::Key_Return);
    };

    // Thirteen keys 8 ms apart count as a scan. The filter takes the characters back out of the
    // field and also withholds Enter, so returnPressed stays silent.
    type(QStringLiteral("4601234567893"), 8);
    ASSERT_EQ(scanned.count(), 1);
    EXPECT_EQ(scanned.at(0).at(0).toString(), "4601234567893");
    EXPECT_EQ(search->text(), QStringLiteral("ча"));
    EXPECT_EQ(entered.count(), 0);

    type(QStringLiteral("tea"), 120);  // a person
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_EQ(search->text(), QStringLiteral("чаtea"));
    EXPECT_EQ(entered.count(), 1);

    type(QStringLiteral("abc"), 5);  // too short for a code
    EXPECT_EQ(scanned.count(), 1);

    // In the barcode field the field itself handles the scan.
    scan->setFocus();
    // A long pause keeps these keys from being counted with the previous burst.
    now += 1000;
    for (const char c : std::string("12345")) {
        now += 5;
        QTest::keyClick(scan, c);
    }
    QTest::keyClick(scan, Qt::Key_Return);
    EXPECT_EQ(scanned.count(), 1);
    EXPECT_EQ(scan->text(), "12345");

    // When the check says no, the filter stays out of the way, even for keys 5 ms apart.
    filter.set_active_check([] { return false; });
    search->setFocus();
    type(QStringLiteral("98765432"), 5);
    EXPECT_EQ(scanned.count(), 1);
}

}  // namespace
}  // namespace vendello::test
