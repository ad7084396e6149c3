// Importing a product file from the warehouse page against a real server: the columns guessed
// from the header, every bad row listed with nothing written, a good file written whole with
// its categories and its stock paid for, and known articles updated or skipped.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/api/product_cache.h"
#include "app/served_app_test.h"
#include "app/warehouse/product_import_dialog.h"
#include "app/warehouse/warehouse_panel.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class ProductImportDialogTest : public ServedAppTest {
protected:
    ProductImportDialogTest() {
        m_cash = service().money().create_account({"Касса", "cash", 5000}).id;
    }
    std::int64_t count(const char* table) {
        return db().scalar_int(std::string("SELECT COUNT(*) FROM ") + table).value();
    }
    double balance() {
        return db().scalar_real("SELECT balance FROM accounts WHERE id = ?", m_cash).value();
    }
    QString csv(const char* name, const QByteArray& text) {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    std::unique_ptr<ProductImportDialog> dialog() {
        return std::make_unique<ProductImportDialog>(service().money().list_accounts());
    }
    static void press(const QDialog& dialog, const char* name) {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void choose_account(const QDialog& dialog, std::int64_t id) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("importAccount"));
        combo->setCurrentIndex(combo->findData(QVariant::fromValue<qint64>(id)));
        ASSERT_GE(combo->currentIndex(), 0);
    }

    std::int64_t m_cash = 0;
    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
};

const QByteArray kHeader = "Наименование;Артикул;Категория;Цена закупки;Цена продажи;Остаток\n";

TEST_F(ProductImportDialogTest, ABadRowInTheMiddleWritesNothingThenTheFixedFileGoesInWhole) {
    auto form = dialog();
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("importStart"))->isEnabled());
    form->load_file(csv("bad.csv", kHeader + "Чай зелёный;T-1;Напитки / Чай;40;60;10\n"
                                             "Без артикула;;Напитки;1;2;3\n"
                                             "Кофе;K-1;Напитки;100;150;2\n"));
    EXPECT_EQ(form->column_combo(ImportField::name)->currentText(), "A · Наименование");
    EXPECT_EQ(form->column_combo(ImportField::stock)->currentText(), "F · Остаток");
    EXPECT_EQ(form->column_combo(ImportField::barcode)->currentText(), "— не загружать —");
    EXPECT_EQ(form->findChild<QTableView*>(QStringLiteral("importPreview"))->model()->rowCount(),
              3);
    choose_account(*form, m_cash);

    press(*form, "importStart");
    EXPECT_EQ(form->problems(), QStringList{"Строка 3: Укажите артикул"});
    EXPECT_EQ(form->result(), QDialog::Rejected) << "the form stays open";
    EXPECT_FALSE(form->imported());
    EXPECT_EQ(count("products"), 0);
    EXPECT_EQ(count("categories"), 0);
    EXPECT_EQ(balance(), 5000);

    form->load_file(csv("fixed.csv", kHeader + "Чай зелёный;T-1;Напитки / Чай;40;60;10\n"
                                               "Сахар;S-1;Напитки;1;2;3\n"
                                               "Кофе;K-1;Напитки;100;150;2\n"));
    EXPECT_TRUE(form->problems().isEmpty());
    // Checked whole first; declining what it will do writes nothing.
    m_prompts.answer(StandardButton::No);
    press(*form, "importStart");
    EXPECT_EQ(m_prompts.messages().back().text,
              "Будет добавлено 3, обновлено 0, пропущено 0, новых категорий 2.\n"
              "Записать товары на склад?");
    EXPECT_EQ(count("products"), 0);
    EXPECT_EQ(count("categories"), 0);
    EXPECT_EQ(form->result(), QDialog::Rejected);

    m_prompts.answer(StandardButton::Yes);
    press(*form, "importStart");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_TRUE(form->imported());
    EXPECT_EQ(import_result_text(*form->imported()),
              "Импорт завершён: добавлено 3, обновлено 0, пропущено 0, новых категорий 2.");
    EXPECT_EQ(count("products"), 3);
    EXPECT_EQ(balance(), 5000 - 400 - 3 - 200);
    EXPECT_EQ(db().scalar_text("SELECT c.name FROM products p JOIN categories c ON c.id = "
                               "p.category_id WHERE p.sku = 'T-1'"),
              "Чай");
}

// Numbers that cannot be read and the server's refusals are listed together in one pass, in
// the file's order; a mapping without the article stops the import before it asks the server;
// a stock that costs money with no account is the server's refusal, shown.
TEST_F(ProductImportDialogTest, WhatStopsAnImportIsShown) {
    auto form = dialog();
    form->load_file(csv("numbers.csv", kHeader + "Чай;T-1;;40;сто;1\n"
                                                 "Без артикула;;;1;2;3\n"
                                                 "Кофе;K-1;;1;2;много\n"
                                                 "Сахар;S-1;;1;2;3\n"));
    choose_account(*form, m_cash);
    press(*form, "importStart");
    EXPECT_EQ(form->problems(),
              (QStringList{"Строка 2: Цена продажи: «сто» — не число", "Строка 3: Укажите артикул",
                           "Строка 4: Остаток: «много» — не число"}));
    EXPECT_EQ(count("products"), 0);

    form->load_file(csv("only_numbers.csv", kHeader + "Чай;T-1;;40;сто;1\n"));
    press(*form, "importStart");
    EXPECT_EQ(form->problems(), QStringList{"Строка 2: Цена продажи: «сто» — не число"});

    // No account to pay from.
    form = std::make_unique<ProductImportDialog>(std::vector<backend::AccountOut>{});
    form->load_file(csv("costs.csv", kHeader + "Чай;T-1;;40;60;1\n"));
    form->column_combo(ImportField::sku)->setCurrentIndex(0);
    m_prompts.answer(StandardButton::Ok);
    press(*form, "importStart");
    EXPECT_EQ(m_prompts.messages().back().text, "Укажите столбцы «Название» и «Артикул».");

    form->column_combo(ImportField::sku)->setCurrentIndex(2);
    m_prompts.answer(StandardButton::Ok);
    press(*form, "importStart");
    EXPECT_EQ(m_prompts.messages().back().text,
              "Не удалось импортировать:\nВыберите счёт для списания себестоимости");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(count("products"), 0);

    m_prompts.answer(StandardButton::Ok);
    form->load_file(m_dir.filePath(QStringLiteral("absent.xlsx")));
    EXPECT_EQ(m_prompts.messages().back().text,
              "Не удалось прочитать файл:\nНе удалось открыть файл");
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("importStart"))->isEnabled());
}

// The whole way from the page's button: a workbook chosen through the file prompt, a known
// article skipped, the new product in the terminal's cache afterwards.
TEST_F(ProductImportDialogTest, WarehouseButtonImportsAWorkbook) {
    backend::ProductCreate known;
    known.sku = "T-1";
    known.name = "Чай";
    known.sale_price = 60;
    service().catalog().create_product(known);
    product_cache().reload_now();

    const QByteArray book = m_dir.filePath(QStringLiteral("price.xlsx")).toUtf8();
    lxw_workbook* workbook = workbook_new(book.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const char* header[] = {"Название", "Артикул", "Цена продажи", "Штрихкод"};
    for (int c = 0; c < 4; ++c) {
        worksheet_write_string(sheet, 0, c, header[c], nullptr);
    }
    worksheet_write_string(sheet, 1, 0, "Чай новый", nullptr);
    worksheet_write_string(sheet, 1, 1, "t-1", nullptr);
    worksheet_write_number(sheet, 1, 2, 99, nullptr);
    worksheet_write_string(sheet, 2, 0, "Печенье", nullptr);
    worksheet_write_string(sheet, 2, 1, "P-7", nullptr);
    worksheet_write_number(sheet, 2, 2, 85.5, nullptr);
    worksheet_write_number(sheet, 2, 3, 4600123456789.0, nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    WarehousePanel page(QStringLiteral("warehouse"), QStringLiteral("Склад"));
    page.refresh();
    ScriptedDialogs dialogs;
    dialogs.then([&](QDialog& dialog) {
        m_prompts.answer_file(QString::fromUtf8(book));
        press(dialog, "importChooseFile");
        dialog.findChild<QRadioButton*>(QStringLiteral("importSkipExisting"))->click();
        press(dialog, "importStart");
        return dialog.result();
    });
    m_prompts.answer(StandardButton::Yes);
    m_prompts.answer(StandardButton::Ok);
    QPushButton* import = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Импорт из Excel")) {
            import = button;
        }
    }
    ASSERT_NE(import, nullptr);
    QTest::mouseClick(import, Qt::LeftButton);

    ASSERT_EQ(m_prompts.file_requests().size(), 1u);
    EXPECT_TRUE(m_prompts.file_requests()[0].filter.contains("*.xlsx"));
    EXPECT_EQ(m_prompts.messages().back().text,
              "Импорт завершён: добавлено 1, обновлено 0, пропущено 1, новых категорий 0.");
    EXPECT_EQ(db().scalar_text("SELECT name FROM products WHERE sku = 'T-1'"), "Чай");
    EXPECT_EQ(db().scalar_text("SELECT barcode FROM products WHERE sku = 'P-7'"), "4600123456789");
    bool cached = false;
    for (const Product& product : product_cache().products()) {
        cached = cached || (product.sku == QStringLiteral("P-7") && product.price == 85.5);
    }
    EXPECT_TRUE(cached) << "the terminal's cache followed the import";
}

}  // namespace
}  // namespace vendello::test
