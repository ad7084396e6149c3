// The inventory tab against a real server: a count starts from the products the database holds,
// scans and typed facts show at once, and applying it changes the stock in the database.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include "app/api/app_events.h"
#include "app/served_app_test.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/inventory_fact_delegate.h"
#include "app/warehouse/inventory_model.h"
#include "app/warehouse/warehouse_inventory_view.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Products are written straight into the database, the view loads them through the server, and a
// test then drives the widgets by object name and reads back the model or the stock. Products and
// accounts therefore have to exist before started() is called. Two numberings are in play:
// line_of() turns a product id into a position in the count, and the model's row_of() turns that
// position into a shown row, which is empty while the filter hides the line.
class InventoryViewTest : public ServedAppTest {
protected:
    // An empty barcode goes in as NULL rather than as an empty string, so products without one do
    // not share a barcode value. The returned id is what the line and cell helpers take.
    std::int64_t add_product(const std::string& name, const std::string& sku, double stock,
                             const std::string& barcode = "", double purchase_price = 0) {
        db().run(
            "INSERT INTO products (sku, name, stock, barcode, purchase_price) VALUES (?, ?, ?, "
            "?, ?)",
            sku, name, stock, barcode.empty() ? std::optional<std::string>() : barcode,
            purchase_price);
        return db().last_insert_id();
    }
    // An id with no product makes value() throw, so a wrong id fails the test instead of passing
    // for a stock of zero.
    double stock(std::int64_t id) {
        return db().scalar_real("SELECT stock FROM products WHERE id = ?", id).value();
    }
    // A query without a result gives -1, which no COUNT can return.
    std::int64_t count(const std::string& sql) { return db().scalar_int(sql).value_or(-1); }

    // A view with a count begun in the given mode.
    std::unique_ptr<WarehouseInventoryView> started(InvStartMode mode = InvStartMode::from_book) {
        auto view = std::make_unique<WarehouseInventoryView>();
        view->resize(1100, 700);
        // isVisible() stays false for children of a window that was never shown, so the idle card
        // and the count screen can be told apart only after this call.
        view->show();
        auto* combo = child<QComboBox>(*view, "invStartMode");
        // The mode is looked up by the integer kept as item data, not by position or caption, so
        // reordering or renaming the entries does not affect the tests.
        combo->setCurrentIndex(combo->findData(static_cast<int>(mode)));
        child<QPushButton>(*view, "invStartBtn")->click();
        EXPECT_TRUE(view->counting());
        return view;
    }
    // The search goes through nested children and matches both type and object name. A miss is
    // reported with the name, and null is still returned, because ASSERT_NE cannot be used in a
    // function that returns a value.
    template <class W>
    static W* child(const QWidget& view, const char* name) {
        W* out = view.findChild<W*>(QLatin1String(name));
        EXPECT_NE(out, nullptr) << name;
        return out;
    }
    // The scan goes through the button, the path a user takes, so clearing the field, selecting
    // its text and moving the current row are exercised along with the count.
    static void scan(WarehouseInventoryView& view, const QString& text) {
        child<QLineEdit>(view, "invScanField")->setText(text);
        child<QPushButton>(view, "invScanBtn")->click();
    }
    static void choose_filter(WarehouseInventoryView& view, InvFilter filter) {
        auto* combo = child<QComboBox>(view, "invFilter");
        combo->setCurrentIndex(combo->findData(static_cast<int>(filter)));
    }
    static void choose_account(WarehouseInventoryView& view, std::int64_t id) {
        auto* combo = child<QComboBox>(view, "invAccount");
        // The lookup value is built explicitly as qint64: where std::int64_t is long, it is a
        // different type from qint64, and the variant should hold the type Qt itself uses for
        // 64-bit ids.
        const int index = combo->findData(QVariant::fromValue<qint64>(id));
        // A failed ASSERT leaves only this helper; the calling test carries on with the account
        // that was selected before.
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
    }
    // The fact field of a shown row, opened as a click opens it, with `value` typed into it.
    static void type_fact(WarehouseInventoryView& view, std::int64_t product_id, double value) {
        InventoryModel* model = view.model();
        // The editor opens on a shown row, so the product's line has to pass the current filter. A
        // hidden line has no row and stops the helper here.
        const std::optional<int> row = model->row_of(line_of(*model, product_id));
        ASSERT_TRUE(row.has_value());
        const QModelIndex cell = model->index(*row, InventoryModel::fact_column);
        view.table()->setCurrentIndex(cell);
        view.table()->edit(cell);
        // indexWidget() returns the editor open on the cell, and the cast gives null both when no
        // editor opened and when it is not the fact field.
        auto* field = qobject_cast<FactSpinBox*>(view.table()->indexWidget(cell));
        ASSERT_NE(field, nullptr);
        field->setValue(value);
        // Moving to another cell closes the field.
        view.table()->setCurrentIndex(model->index(*row, InventoryModel::name_column));
        // The field has to be gone before the helper returns, so that the checks which follow read
        // the model and not a value still being edited.
        EXPECT_EQ(view.table()->indexWidget(cell), nullptr);
    }
    // Lines are searched by product id because their order is the server's and not the order of
    // insertion. When nothing matches, the failure is recorded and 0 is returned, so whatever the
    // caller reads next belongs to the first line and means nothing.
    static std::size_t line_of(const InventoryModel& model, std::int64_t product_id) {
        const auto& lines = model.count().lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].product_id == product_id) {
                return i;
            }
        }
        ADD_FAILURE() << "no line for product " << product_id;
        return 0;
    }
    // The reference points into the model's own count, so it is meant to be read at once, not kept
    // across another scan or a new session.
    static const InvLine& line(const WarehouseInventoryView& view, std::int64_t product_id) {
        return view.model()->count().lines()[line_of(*view.model(), product_id)];
    }
    // A line the filter hides reads as "hidden", so an expected number can never match it by
    // accident.
    static QString cell(const WarehouseInventoryView& view, std::int64_t product_id, int column) {
        const auto row = view.model()->row_of(line_of(*view.model(), product_id));
        return row ? view.model()->index(*row, column).data().toString() : QStringLiteral("hidden");
    }
    static QString stats(const WarehouseInventoryView& view) {
        return child<QLabel>(view, "invStats")->text();
    }
};

// Four products are inserted but two lines are expected: the service and the inactive product are
// not counted. The two goods go in as "Батарейка", then "Аккумулятор", so the order by name is the
// reverse of insertion and the check on row 0 can tell them apart.
TEST_F(InventoryViewTest, StartsFromTheGoodsTheDatabaseHolds) {
    add_product("Батарейка", "B1", 7, "4600000000011");
    add_product("Аккумулятор", "A1", 2.5);
    db().run("INSERT INTO products (sku, name, stock, is_service) VALUES ('S', 'Ремонт', 0, 1)");
    db().run("INSERT INTO products (sku, name, stock, is_active) VALUES ('X', 'Старый', 3, 0)");
    auto view = started();

    EXPECT_FALSE(child<QWidget>(*view, "invIdleCard")->isVisible());
    EXPECT_TRUE(child<QWidget>(*view, "invCountScreen")->isVisible());
    ASSERT_EQ(view->model()->rowCount(), 2);
    // In the server's order, by name.
    EXPECT_EQ(view->model()->index(0, InventoryModel::name_column).data().toString(),
              QStringLiteral("Аккумулятор"));
    EXPECT_EQ(view->model()->index(0, InventoryModel::book_column).data().toString(),
              QStringLiteral("2.5"));
    // A line with a fractional stock shows its fact with three decimals, 2.500, while the book
    // column keeps the short 2.5. The whole line below shows a plain 7.
    EXPECT_EQ(view->model()->index(0, InventoryModel::fact_column).data().toString(),
              QStringLiteral("2.500"));
    EXPECT_EQ(view->model()->index(1, InventoryModel::fact_column).data().toString(),
              QStringLiteral("7"));
    // A count begun from the book starts with each fact equal to its stock, so nothing is changed
    // and nothing differs yet.
    EXPECT_EQ(stats(*view), QStringLiteral("Товаров: 2 · изменено: 0 · расхождений: 0 · "
                                           "излишек: 0 · недостача: 0"));
    EXPECT_EQ(view->table()->verticalHeader()->defaultSectionSize(), 48);
    EXPECT_EQ(style_class(view->table()), QStringLiteral("whTable"));
    EXPECT_EQ(style_class(child<QWidget>(*view, "invFooter")), QStringLiteral("opsGroupCard"));
    EXPECT_EQ(style_class(child<QWidget>(*view, "invApplyBtn")), QStringLiteral("primaryBtn"));
    EXPECT_EQ(style_class(child<QWidget>(*view, "invFillBtn")), QStringLiteral("whSoftBtn"));
    // Screen readers announce these inputs by their accessible names, so none may be empty; the
    // streamed name tells which one failed.
    for (const char* name : {"invScanField", "invFilter", "invAccount", "invComment"}) {
        EXPECT_FALSE(child<QWidget>(*view, name)->accessibleName().isEmpty()) << name;
    }
}

// Two ways for a start to fail: an empty database and a server that cannot be reached. Each must
// give exactly one message and leave the view without a count.
TEST_F(InventoryViewTest, NothingToCountOrNoServerStaysIdle) {
    {
        // The inner block ends this set of scripted answers before the next one is made, so the
        // second half counts its messages from zero.
        ScriptedPrompts prompts;
        // Answers are queued before the action, because the message box appears inside
        // start_session() and needs its reply there.
        prompts.answer(StandardButton::Ok);
        auto view = std::make_unique<WarehouseInventoryView>();
        view->start_session();
        EXPECT_FALSE(view->counting());
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Инвентаризация"));
        EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Нет товаров для пересчёта."));
    }
    add_product("Батарейка", "B1", 7);
    // The product is in the database, but the client now points at a port nobody listens on, so
    // the failure comes from the connection and not from an empty list.
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    auto view = std::make_unique<WarehouseInventoryView>();
    view->start_session();
    EXPECT_FALSE(view->counting());
    ASSERT_EQ(prompts.messages().size(), 1u);
    // Only the beginning is compared, since the text after the line break describes the connection
    // error and may vary.
    EXPECT_TRUE(
        prompts.messages()[0].text.startsWith(QStringLiteral("Не удалось загрузить товары:\n")));
}

// Both lines start at 0. Three scans bring the cable to 3 against a book of 5, a difference of -2,
// and the charger stays at 0 against 2. That makes one changed line but two that differ, with a
// shortage of 2 + 2 = 4.
TEST_F(InventoryViewTest, ScanningFromZeroCountsEachScan) {
    const auto cable = add_product("Кабель", "K1", 5, "4600000000028");
    add_product("Зарядка", "Z1", 2, "4600000000035");
    auto view = started(InvStartMode::from_zero);
    for (int i = 0; i < 3; ++i) {
        scan(*view, QStringLiteral("4600000000028"));
    }
    EXPECT_DOUBLE_EQ(line(*view, cable).counted, 3);
    EXPECT_TRUE(line(*view, cable).touched);
    EXPECT_EQ(cell(*view, cable, InventoryModel::fact_column), QStringLiteral("3"));
    EXPECT_EQ(cell(*view, cable, InventoryModel::difference_column), QStringLiteral("-2"));
    // The field is emptied after a hit so that the next code does not get appended to this one.
    EXPECT_TRUE(child<QLineEdit>(*view, "invScanField")->text().isEmpty());
    EXPECT_EQ(view->table()->currentIndex().row(),
              view->model()->row_of(line_of(*view->model(), cable)));
    EXPECT_EQ(stats(*view), QStringLiteral("Товаров: 2 · изменено: 1 · расхождений: 2 · "
                                           "излишек: 0 · недостача: 4"));
}

// "Адаптер AB12" comes first by name and contains the scanned text, but the battery's SKU is equal
// to it once case is ignored. The exact SKU must win, so the battery goes from 1 to 2 and the
// adapter stays untouched.
TEST_F(InventoryViewTest, ExactSkuBeatsAnEarlierNameAndUnknownTextIsReported) {
    const auto adapter = add_product("Адаптер AB12", "A-1", 1);
    const auto battery = add_product("Батарея", "ab12", 1);
    auto view = started();
    scan(*view, QStringLiteral("AB12"));
    EXPECT_DOUBLE_EQ(line(*view, battery).counted, 2);
    EXPECT_DOUBLE_EQ(line(*view, adapter).counted, 1);
    EXPECT_FALSE(line(*view, adapter).touched);

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    scan(*view, QStringLiteral("Чайник"));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Товар не найден: «Чайник»"));
    auto* field = child<QLineEdit>(*view, "invScanField");
    EXPECT_EQ(field->text(), QStringLiteral("Чайник"));
    // Text that matched nothing stays in the field, fully selected, so it can be read and the next
    // scan replaces it.
    EXPECT_EQ(field->selectedText(), QStringLiteral("Чайник"));
    // The failed scan must not touch a line; the one counted here is the battery from the first
    // scan.
    EXPECT_EQ(view->model()->count().stats().touched, 1);
}

// Counting from zero makes both lines differ at first, 0 against 1 and 0 against 5, so the filter
// for differences shows both.
TEST_F(InventoryViewTest, ScanningALineTheFilterHidesShowsAllGoods) {
    const auto single = add_product("Ёлка", "E1", 1, "111");
    const auto many = add_product("Шар", "B5", 5, "555");
    auto view = started(InvStartMode::from_zero);
    choose_filter(*view, InvFilter::diff);
    ASSERT_EQ(view->model()->rowCount(), 2);
    // One scan brings the fir tree to its book value, so "Только расхождения" hides it.
    scan(*view, QStringLiteral("111"));
    EXPECT_EQ(child<QComboBox>(*view, "invFilter")->currentText(), QStringLiteral("Все товары"));
    // The combo box and the model are checked separately, because the filter is reset by the view
    // and the two have to stay in step.
    EXPECT_EQ(view->model()->filter(), InvFilter::all);
    EXPECT_EQ(view->model()->rowCount(), 2);
    const QModelIndex current = view->table()->currentIndex();
    EXPECT_EQ(current.row(), view->model()->row_of(line_of(*view->model(), single)));
    EXPECT_EQ(cell(*view, single, InventoryModel::difference_column), QStringLiteral("0"));

    // A scanned line the filter still shows leaves the filter alone.
    choose_filter(*view, InvFilter::touched);
    // The ball is hidden until this scan, as only the fir tree has been touched. The scan itself
    // makes the ball a touched line, so it appears and the filter has no reason to change.
    scan(*view, QStringLiteral("555"));
    EXPECT_EQ(view->model()->filter(), InvFilter::touched);
    EXPECT_EQ(cell(*view, many, InventoryModel::fact_column), QStringLiteral("1"));
}

// The typed facts give 9 - 4 = +5 and 2 - 6 = -4. Surplus and shortage are summed apart and do not
// cancel out to 1.
TEST_F(InventoryViewTest, FillFromBookUndoesTypedFacts) {
    const auto a = add_product("Альфа", "A", 4);
    const auto b = add_product("Бета", "B", 6);
    add_product("Гамма", "C", 1);
    auto view = started();
    type_fact(*view, a, 9);
    type_fact(*view, b, 2);
    EXPECT_EQ(cell(*view, a, InventoryModel::difference_column), QStringLiteral("+5"));
    EXPECT_EQ(stats(*view), QStringLiteral("Товаров: 3 · изменено: 2 · расхождений: 2 · "
                                           "излишек: 5 · недостача: 4"));

    child<QPushButton>(*view, "invFillBtn")->click();
    // Filling from the book also clears the touched marks: the changed count returns to 0 along
    // with the differences.
    EXPECT_EQ(stats(*view), QStringLiteral("Товаров: 3 · изменено: 0 · расхождений: 0 · "
                                           "излишек: 0 · недостача: 0"));
    EXPECT_EQ(cell(*view, a, InventoryModel::fact_column), QStringLiteral("4"));
    EXPECT_EQ(cell(*view, b, InventoryModel::fact_column), QStringLiteral("6"));
}

// The first click is answered No and must leave the fact at 4; the second is answered Yes and
// zeroes it.
TEST_F(InventoryViewTest, ZeroingAsksFirst) {
    const auto a = add_product("Альфа", "A", 4);
    auto view = started();
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::No);
    prompts.answer(StandardButton::Yes);
    child<QPushButton>(*view, "invZeroBtn")->click();
    EXPECT_DOUBLE_EQ(line(*view, a).counted, 4);
    child<QPushButton>(*view, "invZeroBtn")->click();
    EXPECT_DOUBLE_EQ(line(*view, a).counted, 0);
    // A zeroed line counts as changed by the user, just like a typed one.
    EXPECT_TRUE(line(*view, a).touched);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Обнулить факт"));
    EXPECT_EQ(prompts.messages()[0].confirm_text, QStringLiteral("Обнулить"));
    EXPECT_TRUE(prompts.messages()[0].danger);
}

// The line starts whole, with a stock of 4, and typing 2.5 has to switch it to decimals. The
// change is checked in the stored fact, in the cell text and in the field when it is opened again.
TEST_F(InventoryViewTest, AFractionOnAWholeLineSwitchesItsFieldToDecimals) {
    const auto nails = add_product("Гвозди", "N", 4);
    add_product("Шурупы", "S", 3, "333");
    auto view = started();
    type_fact(*view, nails, 2.5);
    EXPECT_DOUBLE_EQ(line(*view, nails).counted, 2.5);

    // Scanning another product changes a different line, after which the typed fraction must still
    // be shown.
    scan(*view, QStringLiteral("333"));
    EXPECT_EQ(cell(*view, nails, InventoryModel::fact_column), QStringLiteral("2.500"));
    const auto row = view->model()->row_of(line_of(*view->model(), nails));
    const QModelIndex fact = view->model()->index(*row, InventoryModel::fact_column);
    view->table()->setCurrentIndex(fact);
    // The field is opened afresh, since its step and decimals are examined as they are set up for
    // a line that is now fractional.
    view->table()->edit(fact);
    auto* field = qobject_cast<FactSpinBox*>(view->table()->indexWidget(fact));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->whole());
    EXPECT_DOUBLE_EQ(field->singleStep(), 0.1);
    EXPECT_EQ(field->text(), QStringLiteral("2.500"));
    EXPECT_EQ(field->buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_DOUBLE_EQ(field->maximum(), 1000000);
}

TEST_F(InventoryViewTest, CancelAsksOnlyWhenFactsWereChanged) {
    const auto a = add_product("Альфа", "A", 4, "444");
    auto view = started();
    // No answers are scripted for this first cancel: a count nobody changed closes without a
    // question.
    child<QPushButton>(*view, "invCancelBtn")->click();
    EXPECT_FALSE(view->counting());

    view = started();
    // One scan takes the fact from 4 to 5 and marks the line touched, which is what makes the next
    // cancel ask.
    scan(*view, QStringLiteral("444"));
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::No);
    prompts.answer(StandardButton::Yes);
    child<QPushButton>(*view, "invCancelBtn")->click();
    EXPECT_TRUE(view->counting());
    child<QPushButton>(*view, "invCancelBtn")->click();
    EXPECT_FALSE(view->counting());
    EXPECT_TRUE(child<QWidget>(*view, "invIdleCard")->isVisible());
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Отменить инвентаризацию"));
    EXPECT_EQ(prompts.messages()[0].cancel_text, QStringLiteral("Вернуться"));
    // Facts live in the view until they are applied, so a cancelled count leaves the stock in the
    // database as it was.
    EXPECT_DOUBLE_EQ(stock(a), 4);
}

// Counting 7 of 10 gives a shortage of 3. Nothing has to be paid for missing goods, so applying
// goes through with no account chosen, and the operation is recorded with no account and a zero
// amount.
TEST_F(InventoryViewTest, ApplyingOnlyShortagesNeedsNoAccount) {
    const auto a = add_product("Альфа", "A", 10, "", 100);
    const auto b = add_product("Бета", "B", 3, "", 50);
    auto view = started();
    type_fact(*view, a, 7);
    // Both spies have to be connected before the click, because they record only signals emitted
    // after their creation.
    QSignalSpy changed(view.get(), &WarehouseInventoryView::changed);
    QSignalSpy products_changed(&app_events(), &AppEvents::products_changed);

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Yes);
    // A successful apply shows two boxes in turn: the confirmation, answered Yes, and then the
    // result, answered Ok.
    prompts.answer(StandardButton::Ok);
    child<QPushButton>(*view, "invApplyBtn")->click();

    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Применить"));
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("Применить инвентаризацию?\n\nПозиций с расхождением: 1\n"
                             "Излишек: 0\nНедостача: 3"));
    EXPECT_EQ(prompts.messages()[1].text,
              QStringLiteral("Обновлено позиций: 1. Излишек: 0, недостача: 3."));
    EXPECT_DOUBLE_EQ(stock(a), 7);
    EXPECT_DOUBLE_EQ(stock(b), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM operations WHERE title = 'Инвентаризация · недостача' "
                    "AND account_id IS NULL AND amount = 0"),
              1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(products_changed.count(), 1);
    EXPECT_FALSE(view->counting());
    // Applying ends the session and empties the model, so the lines of a finished count cannot be
    // applied again.
    EXPECT_EQ(view->model()->rowCount(), 0);
}

// Two extra units at a purchase price of 150 cost 300, which is taken from the chosen account:
// 1000 - 300 = 700.
TEST_F(InventoryViewTest, ASurplusWithCostNeedsAnAccount) {
    const auto a = add_product("Альфа", "A", 2, "", 150);
    const auto cash = service().money().create_account({"Касса", "cash", 1000}).id;
    service().money().create_account({"Р/с", "bank", 0});
    auto view = started();
    type_fact(*view, a, 4);
    auto* accounts = child<QComboBox>(*view, "invAccount");
    // The list holds the two accounts plus a leading "not chosen" entry, which is selected until
    // the user picks one.
    ASSERT_EQ(accounts->count(), 3);
    EXPECT_EQ(accounts->itemText(0), QStringLiteral("Не выбран"));
    EXPECT_EQ(accounts->itemText(1), QStringLiteral("Касса (наличные)"));
    EXPECT_EQ(accounts->itemText(2), QStringLiteral("Р/с (безнал)"));

    {
        // Without an account the refusal is the only box: it comes before the confirmation, the
        // stock stays at 2 and the count goes on.
        ScriptedPrompts prompts;
        prompts.answer(StandardButton::Ok);
        child<QPushButton>(*view, "invApplyBtn")->click();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text,
                  QStringLiteral("Есть излишки с себестоимостью — выберите счёт для списания."));
        EXPECT_DOUBLE_EQ(stock(a), 2);
        EXPECT_TRUE(view->counting());
    }

    choose_account(*view, cash);
    // The spaces around the comment are there to be trimmed. The LIKE pattern below ends right
    // after "склад 2" and expects one space before it, so stray spaces would make the query find
    // nothing.
    child<QLineEdit>(*view, "invComment")->setText(QStringLiteral("  склад 2 "));
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    child<QPushButton>(*view, "invApplyBtn")->click();
    EXPECT_DOUBLE_EQ(stock(a), 4);
    EXPECT_DOUBLE_EQ(db().scalar_real("SELECT balance FROM accounts WHERE id = ?", cash).value(),
                     700);
    EXPECT_EQ(count("SELECT COUNT(*) FROM operations WHERE title = 'Инвентаризация · излишек' "
                    "AND amount = 300 AND detail LIKE '% · склад 2'"),
              1);
    EXPECT_FALSE(view->counting());
}

// Three lines take three paths: one counted at 6 against 5, one touched but back at its book value
// of 8, and one never touched.
TEST_F(InventoryViewTest, ApplySendsOnlyTouchedOrDifferingLines) {
    const auto counted = add_product("Альфа", "A", 5);
    const auto confirmed = add_product("Бета", "B", 8);
    const auto untouched = add_product("Гамма", "C", 9);
    auto view = started();
    type_fact(*view, counted, 6);
    type_fact(*view, confirmed, 3);
    // Typing 3 and then 8 leaves no difference but keeps the line touched, which marks it as
    // confirmed by hand and so worth sending.
    type_fact(*view, confirmed, 8);
    // A sale elsewhere while the count runs: the untouched line must not set it back.
    db().run("UPDATE products SET stock = 4 WHERE id = ?", untouched);

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    child<QPushButton>(*view, "invApplyBtn")->click();
    ASSERT_EQ(prompts.messages().size(), 2u);
    // One adjusted; the confirmed line was sent and found unchanged; the third was not sent.
    EXPECT_EQ(prompts.messages()[1].text,
              QStringLiteral("Обновлено позиций: 1. Излишек: 1, недостача: 0."));
    EXPECT_DOUBLE_EQ(stock(counted), 6);
    EXPECT_DOUBLE_EQ(stock(confirmed), 8);
    // Had the untouched line been sent with its fact of 9, this stock would have gone back from 4
    // to 9.
    EXPECT_DOUBLE_EQ(stock(untouched), 4);
}

// One extra unit costs 500 and the account holds 100, so the server refuses the apply after the
// user has confirmed it.
TEST_F(InventoryViewTest, NothingToApplyAndARefusedApplyKeepTheCount) {
    const auto a = add_product("Альфа", "A", 2, "", 500);
    const auto poor = service().money().create_account({"Касса", "cash", 100}).id;
    auto view = started();
    {
        ScriptedPrompts prompts;
        prompts.answer(StandardButton::Ok);
        // With no line touched or differing there is nothing to send, so one message appears and
        // no confirmation is asked.
        child<QPushButton>(*view, "invApplyBtn")->click();
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Расхождений нет."));
    }
    type_fact(*view, a, 3);
    choose_account(*view, poor);
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    QSignalSpy changed(view.get(), &WarehouseInventoryView::changed);
    child<QPushButton>(*view, "invApplyBtn")->click();
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(prompts.messages()[1].text.startsWith(
        QStringLiteral("Не удалось применить:\nНедостаточно средств на «Касса»")))
        << prompts.messages()[1].text.toStdString();
    // A refused apply must announce no change, and it keeps the count open with the typed 3, so
    // the user can pick another account without counting again.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(view->counting());
    EXPECT_DOUBLE_EQ(line(*view, a).counted, 3);
    EXPECT_DOUBLE_EQ(stock(a), 2);
}

}  // namespace
}  // namespace vendello::test
