// The suppliers tab against a real server: creating, editing and deleting a supplier go through
// to the database, and the search finds suppliers by their note too.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/served_app_test.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "app/warehouse/supplier_dialog.h"
#include "app/warehouse/supplier_table_model.h"
#include "app/warehouse/warehouse_suppliers_view.h"
#include "backend/catalog/supply_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class SupplierViewTest : public ServedAppTest {
protected:
    SupplierViewTest() {
        m_view.resize(900, 500);
        QObject::connect(&m_view, &WarehouseSuppliersView::changed, [this] { ++m_changes; });
    }
    std::int64_t supplier(const std::string& name, std::optional<std::string> note = {}) {
        return service().supplies().create_supplier({name, {}, {}, {}, note}).id;
    }
    // A row's cells left to right, the actions column left out.
    QStringList cells(int row) const {
        QStringList out;
        for (int c = 0; c < SupplierTableModel::actions; ++c) {
            out << m_view.model()->index(row, c).data().toString();
        }
        return out;
    }
    QLabel* empty_text() const {
        return m_view.findChild<QLabel*>(QStringLiteral("supplierEmpty"));
    }
    QTableView* table() const {
        return m_view.findChild<QTableView*>(QStringLiteral("supplierTable"));
    }
    void search(const QString& text) {
        m_view.findChild<QLineEdit*>(QStringLiteral("suppliersSearch"))->setText(text);
    }

    WarehouseSuppliersView m_view;
    int m_changes = 0;
};

TEST_F(SupplierViewTest, CreateEditAndDeleteGoThroughToTheDatabase) {
    m_view.refresh();
    EXPECT_TRUE(table()->isHidden());
    EXPECT_EQ(empty_text()->text(),
              QStringLiteral("Поставщиков пока нет. Нажмите «+ Добавить поставщика»."));

    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([&prompts](QDialog& dialog) {
        auto& form = dynamic_cast<SupplierDialog&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Новый поставщик"));
        prompts.answer(StandardButton::Ok);
        form.name_field()->setText(QStringLiteral("   "));
        form.try_accept();
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        form.name_field()->setText(QStringLiteral(" ООО Север "));
        form.contact_field()->setText(QStringLiteral("Иван"));
        form.phone_field()->setText(QStringLiteral("+7 926 000"));
        form.try_accept();
        return dialog.result();
    });
    m_view.create_supplier();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Поставщик"));
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Укажите название."));
    EXPECT_EQ(m_changes, 1);
    ASSERT_EQ(m_view.model()->rowCount(), 1);
    EXPECT_FALSE(table()->isHidden());
    EXPECT_EQ(cells(0), (QStringList{"ООО Север", "Иван", "+7 926 000", "—", "0"}));
    const std::int64_t id = m_view.suppliers().at(0).id;

    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<SupplierDialog&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Редактировать поставщика"));
        EXPECT_EQ(form.name_field()->text(), QStringLiteral("ООО Север"));
        EXPECT_EQ(form.contact_field()->text(), QStringLiteral("Иван"));
        form.contact_field()->clear();  // an edit can clear a field
        form.note_field()->setText(QStringLiteral("по вторникам"));
        form.try_accept();
        return dialog.result();
    });
    m_view.edit_supplier(id);
    EXPECT_EQ(m_changes, 2);
    auto row = db().query("SELECT name, contact_name, phone, note FROM suppliers");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "ООО Север");
    EXPECT_TRUE(row.is_null(1));
    EXPECT_EQ(row.text(2), "+7 926 000");
    EXPECT_EQ(row.text(3), "по вторникам");
    EXPECT_EQ(cells(0).value(1), QStringLiteral("—"));

    // "×" is painted in the actions cell of the row.
    m_view.show();
    QCoreApplication::processEvents();
    prompts.answer(StandardButton::Yes);
    const QRect cell = table()->visualRect(m_view.model()->index(0, SupplierTableModel::actions));
    const std::vector<QRect> rects = m_view.actions()->button_rects(cell, 0);
    ASSERT_EQ(rects.size(), 2u);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rects[1].center());
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Удалить поставщика"));
    EXPECT_EQ(prompts.messages()[1].text,
              QStringLiteral("Удалить «ООО Север»?\nСвязанные поставки останутся без поставщика."));
    EXPECT_TRUE(prompts.messages()[1].danger);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM suppliers").value(), 0);
    EXPECT_EQ(m_changes, 3);
    EXPECT_EQ(m_view.model()->rowCount(), 0);
}

TEST_F(SupplierViewTest, NoteOnlyMatchIsListedAlthoughTheServerSearchSkipsNotes) {
    supplier("Альфа", std::string("привозит КАБЕЛИ по средам"));
    supplier("Бета");
    supplier("Кабельный двор");
    m_view.refresh();
    ASSERT_EQ(m_view.model()->rowCount(), 3);

    search(QStringLiteral("  кабели "));
    ASSERT_EQ(m_view.model()->rowCount(), 1);
    EXPECT_EQ(cells(0).value(0), QStringLiteral("Альфа"));
    EXPECT_TRUE(service().supplies().list_suppliers("КАБЕЛИ").empty());

    search(QStringLiteral("кабел"));
    EXPECT_EQ(m_view.model()->rowCount(), 2);

    search(QStringLiteral("нет такого"));
    EXPECT_EQ(m_view.model()->rowCount(), 0);
    EXPECT_TRUE(table()->isHidden());
    EXPECT_EQ(empty_text()->text(), QStringLiteral("Ничего не найдено."));
    search(QString());
    EXPECT_EQ(m_view.model()->rowCount(), 3);
}

TEST_F(SupplierViewTest, RefusedCreateShowsTheServersReason) {
    supplier("Север");
    m_view.refresh();
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<SupplierDialog&>(dialog);
        form.name_field()->setText(QStringLiteral("Север"));
        form.try_accept();
        return dialog.result();
    });
    prompts.answer(StandardButton::Ok);
    m_view.create_supplier();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Поставщики"));
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Не удалось создать:\nПоставщик с таким названием уже есть"));
    EXPECT_EQ(m_changes, 0);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM suppliers").value(), 1);
}

}  // namespace
}  // namespace vendello::test
