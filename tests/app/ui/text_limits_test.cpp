// Name, code and text fields stop at the lengths the server accepts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/served_app_test.h"
#include "app/terminal/new_credit_client_dialog.h"
#include "app/warehouse/category_name_dialog.h"
#include "app/warehouse/kit_dialog.h"
#include "app/warehouse/product_dialog.h"
#include "app/warehouse/supplier_dialog.h"
#include "backend/wire/field_limits.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class TextLimitsTest : public ServedAppTest {};

TEST_F(TextLimitsTest, EveryNameCodeAndTextFieldHasItsLimit) {
    AddProductDialog product({}, {}, {}, std::nullopt);
    KitDialog kit;
    SupplierDialog supplier;
    CategoryNameDialog category(QStringLiteral("Новая категория"));
    NewCreditClientDialog client;
    struct Case {
        QDialog* dialog;
        const char* field;
        int limit;
    };
    const Case cases[] = {
        {&product, "productName", backend::kNameMaxChars},
        {&product, "productSku", backend::kCodeMaxChars},
        {&product, "productBarcode", backend::kCodeMaxChars},
        {&product, "productUnit", backend::kCodeMaxChars},
        {&supplier, "supplierName", backend::kNameMaxChars},
        {&supplier, "supplierPhone", backend::kCodeMaxChars},
        {&supplier, "supplierNote", backend::kTextMaxChars},
        {&client, "creditClientName", backend::kNameMaxChars},
        {&client, "creditClientPhone", backend::kCodeMaxChars},
    };
    for (const Case& c : cases) {
        const auto* field = c.dialog->findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->maxLength(), c.limit) << c.field;
    }
    EXPECT_EQ(kit.findChild<QLineEdit*>()->maxLength(), backend::kNameMaxChars);
    EXPECT_EQ(category.findChild<QLineEdit*>()->maxLength(), backend::kNameMaxChars);

    // A pasted note is cut at the limit.
    client.note_field()->setPlainText(QString(backend::kTextMaxChars + 500, QLatin1Char('x')));
    EXPECT_EQ(client.note_field()->toPlainText().size(), backend::kTextMaxChars);
}

}  // namespace
}  // namespace vendello::test
