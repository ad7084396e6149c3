#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/api/app_events.h"
#include "app/app_test_support.h"
#include "app/catalog/category_test_data.h"
#include "app/catalog/category_tree_combo.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/category_actions.h"
#include "app/warehouse/category_card.h"
#include "app/warehouse/category_name_dialog.h"
#include "app/warehouse/move_category_dialog.h"
#include "app/warehouse/warehouse_categories_view.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Collects the texts of all widgets of type T below root, at any depth, whose style class is
// exactly the given one. They come in the order of the child tree and not by position in the
// layout, and the expected lists in the tests depend on that order.
template <class T>
QStringList texts_of_class(const QWidget* root, const char* style) {
    QStringList out;
    for (T* widget : root->findChildren<T*>()) {
        if (style_class(widget) == QLatin1String(style)) {
            out << widget->text();
        }
    }
    return out;
}

// The action buttons of one category, in their order: move, up, add, rename, delete.
QList<QToolButton*> actions_of(const QWidget& root, std::int64_t id) {
    for (WhCategoryActions* actions : root.findChildren<WhCategoryActions*>()) {
        if (actions->category_id() == id) {
            return actions->findChildren<QToolButton*>();
        }
    }
    // The ASSERT macros need a function returning void, so an unknown id is recorded as a failure
    // and an empty list goes back.
    ADD_FAILURE() << "no actions for category " << id;
    return {};
}

// Used as plain indexes into the list from actions_of, so the order here must follow the order of
// the buttons.
enum Action { kMove, kUp, kAdd, kRename, kDelete };

// Products 10..14 in categories 1, 3, 3 (a service), 4 and 5.
std::vector<CategoryProduct> shop_products() {
    // The arguments run id, category, stock, purchase price, and whether it is a service. The
    // figures expected on the cards are worked out from these numbers.
    return {product(10, 1, 2, 100), product(11, 3, 1, 40000), product(12, 3, 0, 0, true),
            product(13, 4, 3, 15000), product(14, 5, 10, 50)};
}

// A step that types a name into the name dialog and saves it as the user would.
ScriptedDialogs::Step type_name(QString name, QString* seen_title = nullptr,
                                QString* seen_name = nullptr) {
    // The step runs later, when the dialog opens, so it keeps its own copy of the name. The two
    // pointers are only borrowed: the strings behind them must still exist by then. A dialog of
    // another type makes the cast throw.
    return [name = std::move(name), seen_title, seen_name](QDialog& dialog) {
        auto& named = dynamic_cast<CategoryNameDialog&>(dialog);
        if (seen_title) {
            *seen_title = named.windowTitle();
        }
        // Read before the text is replaced below, so it holds what the dialog was opened with.
        if (seen_name) {
            *seen_name = named.field()->text();
        }
        named.field()->setText(name);
        // Saving goes through the button so that the dialog's own handling of the name runs. The
        // result is whatever that click left, which stays Rejected if the dialog did not accept.
        QTest::mouseClick(named.findChild<QPushButton*>("categoryNameSaveBtn"), Qt::LeftButton);
        return named.result();
    };
}

// Starts each test with the electronics tree, which has the top-level categories 1 and 5, and with
// the products above. Nothing here answers the changed signal, so the view keeps its data after an
// action unless a test replaces it.
class WarehouseCategoriesViewTest : public AppTest {
protected:
    WarehouseCategoriesViewTest()
        : m_changed(&m_view, &WarehouseCategoriesView::changed),
          m_products_changed(&app_events(), &AppEvents::products_changed) {
        // Requests have to go to the recording server before a test makes its first click.
        use_api(m_server.url());
        m_view.set_data(electronics(), shop_products());
    }
    // Old cards go at the next turn of the event loop; tests that count cards let them go.
    void set_data(std::vector<backend::CategoryOut> categories,
                  std::vector<CategoryProduct> products) {
        m_view.set_data(std::move(categories), std::move(products));
        // A test runs no event loop of its own, so the pending deletions are carried out by hand,
        // for all receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The writes the view sent. Other listeners of the product-change announcement may read
    // from the server too; those reads are not the view's.
    std::vector<SeenRequest> writes() const {
        std::vector<SeenRequest> out;
        for (const SeenRequest& request : m_server.seen()) {
            if (request.method != "GET") {
                out.push_back(request);
            }
        }
        return out;
    }

    // The order of these members matters. The spies attach to the view when they are built, so the
    // view comes before them, and the server comes first so that it outlives the view.
    RecordingServer m_server;
    WarehouseCategoriesView m_view;
    QSignalSpy m_changed;
    QSignalSpy m_products_changed;
};

// Category 6 names a parent that does not exist and is shown at the top level instead of being
// lost. The subcategory figure counts direct children only, 2 for Электроника although three
// categories lie below it. Products and stock value cover the whole branch: 2 × 100 + 1 × 40000 +
// 3 × 15000 = 85 200.
TEST_F(WarehouseCategoriesViewTest, ACardPerTopLevelCategoryWithItsFigures) {
    set_data({category(1, "Электроника", std::nullopt, 1), category(2, "Компьютеры", 1),
              category(3, "Ноутбуки", 2), category(4, "Телефоны", 1),
              category(5, "Еда", std::nullopt, 2), category(6, "Сироты", 404)},
             shop_products());
    const auto cards = m_view.findChildren<WhCategoryColumn*>();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(
        texts_of_class<QLabel>(m_view.findChild<QWidget*>("whCategoriesHost"), "whCategoryTitle"),
        (QStringList{"Сироты", "Электроника", "Еда"}));
    EXPECT_EQ(texts_of_class<QLabel>(cards[1], "whCategorySlug"), QStringList{"vendello:1"});
    // Three products below Электроника (the service is not one), their stock at purchase price.
    EXPECT_EQ(texts_of_class<QLabel>(cards[1], "whCategoryStatValue"),
              (QStringList{"2", "3", "85 200 ₽"}));
    EXPECT_EQ(texts_of_class<QLabel>(cards[1], "whCategoryStatLabel"),
              (QStringList{"Подкат.", "Товары", "Сумма"}));
    // A category without children counts just its own product: 10 × 50 = 500.
    EXPECT_EQ(texts_of_class<QLabel>(cards[2], "whCategoryStatValue"),
              (QStringList{"0", "1", "500 ₽"}));
    // Blocks show their own direct count; deeper ones are marked.
    EXPECT_EQ(texts_of_class<QLabel>(cards[1], "whSubCatTitle"),
              (QStringList{"Компьютеры (0)", "Телефоны (1)"}));
    // Category 3 holds two products, but the service is left out of the count here as well.
    EXPECT_EQ(texts_of_class<QLabel>(cards[1], "whSubCatTitleNested"),
              QStringList{"↳ Ноутбуки (1)"});
    EXPECT_EQ(texts_of_class<QLabel>(cards[2], "whSubCatTitle"), QStringList{});
}

TEST_F(WarehouseCategoriesViewTest, CardsFillRowsOfSixAndTheEmptyTextSpansThem) {
    std::vector<backend::CategoryOut> many;
    for (int i = 1; i <= 8; ++i) {
        many.push_back(category(i, "Категория " + std::to_string(i), std::nullopt, i));
    }
    set_data(many, {});
    auto* grid =
        qobject_cast<QGridLayout*>(m_view.findChild<QWidget*>("whCategoriesHost")->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing(), 12);
    const auto cards = m_view.findChildren<WhCategoryColumn*>();
    ASSERT_EQ(cards.size(), 8);
    int row = 0, column = 0, span_r = 0, span_c = 0;
    // The eighth card has index 7: 7 / 6 gives row 1 and 7 % 6 gives column 1.
    grid->getItemPosition(grid->indexOf(cards[7]), &row, &column, &span_r, &span_c);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 1));
    const auto actions = actions_of(m_view, 8);
    ASSERT_EQ(actions.size(), 5);
    QStringList glyphs, tips;
    for (QToolButton* button : actions) {
        glyphs << button->text();
        tips << button->toolTip();
        EXPECT_EQ(button->size(), QSize(26, 26));
    }
    EXPECT_EQ(glyphs, (QStringList{"⇄", "↕", "+", "✎", "×"}));
    EXPECT_EQ(tips, (QStringList{"Перенести товары", "Изменить порядок", "Добавить подкатегорию",
                                 "Редактировать", "Удалить"}));
    EXPECT_EQ(style_class(actions[4]), "whActDanger");
    // Glyphs and tips are the same on every card, so the accessible name adds the category to tell
    // the buttons apart.
    EXPECT_EQ(actions[0]->accessibleName(), "Перенести товары «Категория 8»");

    // Goes through the fixture's helper so that the old cards are really gone before they are
    // counted.
    set_data({}, {});
    EXPECT_TRUE(m_view.findChildren<WhCategoryColumn*>().isEmpty());
    auto* empty = m_view.findChild<QLabel*>("whEmptyTab");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "Категорий пока нет. Нажмите «+ Категория».");
    // The grid pointer was taken before the view was emptied, so the view has to keep the same
    // layout when it rebuilds its cards.
    grid->getItemPosition(grid->indexOf(empty), &row, &column, &span_r, &span_c);
    EXPECT_EQ(span_c, 6);
}

// Unlike the figures on the cards, a move includes services: category 1 sends product 12 too,
// which makes four. The source is missing from the targets and its children rise to the top level,
// so moving from 2 offers Ноутбуки beside Электроника and Еда.
TEST_F(WarehouseCategoriesViewTest, MovingProductsTakesEverySubcategoryAndOffersThemAsTargets) {
    struct Case {
        const char* name;
        std::int64_t source;
        std::optional<std::int64_t> target;
        std::vector<std::int64_t> ids;
        QStringList targets;
    };
    const std::vector<Case> cases{
        {"a top category with subcategories",
         1,
         3,
         {10, 11, 12, 13},
         {"Компьютеры", "Телефоны", "Еда"}},
        {"a middle category to no category",
         2,
         std::nullopt,
         {11, 12},
         {"Ноутбуки", "Электроника", "Еда"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server and the spies outlive a round, so the counts of one below hold only after
        // clearing.
        m_server.clear_seen();
        m_changed.clear();
        m_products_changed.clear();
        m_server.reply("POST /api/products/move-category", {200, R"({"moved": 4})"});
        QStringList offered;
        QString hint;
        ScriptedDialogs dialogs;
        dialogs.then([&](QDialog& dialog) {
            auto& move = dynamic_cast<MoveCategoryDialog&>(dialog);
            // Only the top level of the tree is listed. Ноутбуки is a valid target in the first
            // case although it is not in this list, as it sits below Компьютеры.
            for (const CategoryNode& node : move.picker()->choice().tree()) {
                offered << node.name;
            }
            hint = move.findChild<QLabel*>("moveCategoryHint")->text();
            move.picker()->set_category_id(c.target);
            return int(QDialog::Accepted);
        });
        // The step queued above runs inside this click, so offered and hint are filled when it
        // returns.
        QTest::mouseClick(actions_of(m_view, c.source)[kMove], Qt::LeftButton);
        EXPECT_EQ(offered, c.targets);
        EXPECT_EQ(hint, QStringLiteral("Будет перенесено товаров: %1").arg(c.ids.size()));
        const std::vector<SeenRequest> sent = writes();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, "/api/products/move-category");
        const nlohmann::json body = nlohmann::json::parse(sent[0].body);
        EXPECT_EQ(body["product_ids"].get<std::vector<std::int64_t>>(), c.ids);
        // Choosing no category is compared with JSON null.
        EXPECT_EQ(body["category_id"], c.target ? nlohmann::json(*c.target) : nlohmann::json());
        EXPECT_EQ(m_changed.count(), 1);
        EXPECT_EQ(m_products_changed.count(), 1);
    }
    // A rejected dialog still has its title recorded, but must send no request.
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog&) { return int(QDialog::Rejected); });
    m_server.clear_seen();
    QTest::mouseClick(actions_of(m_view, 4)[kMove], Qt::LeftButton);
    EXPECT_EQ(dialogs.titles(), std::vector<QString>{"Перенести товары «Телефоны»"});
    EXPECT_TRUE(writes().empty());
}

// The only product is in category 5, so category 2 and its subcategory have none. The view then
// shows a message in place of the move dialog.
TEST_F(WarehouseCategoriesViewTest, NothingToMoveIsSaid) {
    set_data(electronics(), {product(1, 5, 1, 1)});
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    QTest::mouseClick(actions_of(m_view, 2)[kMove], Qt::LeftButton);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Категории");
    EXPECT_EQ(prompts.messages()[0].text, "В этой категории нет товаров.");
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(m_changed.count(), 0);
}

// Each case keeps its click apart from its script, because the answers must be queued first. The
// loop then expects exactly one write and one emission of each signal, whatever the action was.
TEST_F(WarehouseCategoriesViewTest, EachActionSendsItsRequest) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void(ScriptedDialogs&, ScriptedPrompts&)> script;
        std::string method;
        std::string path;
        nlohmann::json body;  // null: no body
        std::multimap<std::string, std::string> query;
    };
    // Filled by the dialog steps through pointers, so both must outlive the cases below.
    QString title, prefilled;
    // The direction of a reorder travels in the query and the request has no body. Names are
    // trimmed on the way: "  Планшеты " is sent as "Планшеты". A new top-level category sends
    // parent_id as null.
    const std::vector<Case> cases{
        {"move up",
         [&] { QTest::mouseClick(actions_of(m_view, 4)[kUp], Qt::LeftButton); },
         [](ScriptedDialogs&, ScriptedPrompts&) {},
         "POST",
         "/api/categories/4/reorder",
         nullptr,
         {{"direction", "up"}}},
        {"add a subcategory",
         [&] { QTest::mouseClick(actions_of(m_view, 2)[kAdd], Qt::LeftButton); },
         [&](ScriptedDialogs& d, ScriptedPrompts&) { d.then(type_name("  Планшеты ", &title)); },
         "POST",
         "/api/categories",
         {{"name", "Планшеты"}, {"parent_id", 2}},
         {}},
        {"rename",
         [&] { QTest::mouseClick(actions_of(m_view, 3)[kRename], Qt::LeftButton); },
         [&](ScriptedDialogs& d, ScriptedPrompts&) {
             d.then(type_name("Ультрабуки", &title, &prefilled));
         },
         "PATCH",
         "/api/categories/3",
         {{"name", "Ультрабуки"}},
         {}},
        {"delete",
         [&] { QTest::mouseClick(actions_of(m_view, 5)[kDelete], Qt::LeftButton); },
         [](ScriptedDialogs&, ScriptedPrompts& p) { p.answer(StandardButton::Yes); },
         "DELETE",
         "/api/categories/5",
         nullptr,
         {}},
        {"new top-level category",
         [&] { m_view.create_root_category(); },
         [&](ScriptedDialogs& d, ScriptedPrompts&) { d.then(type_name("Сад", &title)); },
         "POST",
         "/api/categories",
         {{"name", "Сад"}, {"parent_id", nullptr}},
         {}},
    };
    // Holds only the cases that open the name dialog. The others have no title to compare.
    const std::map<std::string, QString> titles{{"add a subcategory", "Новая подкатегория"},
                                                {"rename", "Редактировать категорию"},
                                                {"new top-level category", "Новая категория"}};
    // The view is given no new data between rounds, so the ids stay clickable even after the
    // delete case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.clear_seen();
        m_changed.clear();
        m_products_changed.clear();
        title.clear();
        {
            // Both live only in this block, so each case starts with fresh scripts.
            ScriptedDialogs dialogs;
            ScriptedPrompts prompts;
            c.script(dialogs, prompts);
            c.act();
        }
        const std::vector<SeenRequest> sent = writes();
        ASSERT_EQ(sent.size(), 1u);
        const SeenRequest& request = sent[0];
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.query, c.query);
        // An empty body is not valid JSON and parsing it would throw, so this case is checked
        // apart.
        if (c.body.is_null()) {
            EXPECT_TRUE(request.body.empty()) << request.body;
        } else {
            EXPECT_EQ(nlohmann::json::parse(request.body), c.body);
        }
        EXPECT_EQ(m_changed.count(), 1);
        EXPECT_EQ(m_products_changed.count(), 1);
        if (titles.contains(c.name)) {
            EXPECT_EQ(title, titles.at(c.name));
        }
    }
    // Only the rename step writes this, and it is not cleared in the loop, so it can be read at
    // the end.
    EXPECT_EQ(prefilled, "Ноутбуки");
}

// Category 1 has both subcategories and products, yet the view does not refuse by itself. It asks,
// with a reminder that they should be moved first.
TEST_F(WarehouseCategoriesViewTest, DeletingAsksFirstAndADeclineSendsNothing) {
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::No);
    QTest::mouseClick(actions_of(m_view, 1)[kDelete], Qt::LeftButton);
    ASSERT_EQ(prompts.messages().size(), 1u);
    const MessageRequest& asked = prompts.messages()[0];
    EXPECT_EQ(asked.form, MessageRequest::Form::confirm);
    EXPECT_EQ(asked.title, "Удалить категорию");
    EXPECT_EQ(asked.text,
              "Удалить «Электроника»?\nПодкатегории и товары должны быть перенесены заранее.");
    EXPECT_EQ(asked.confirm_text, "Удалить");
    EXPECT_TRUE(asked.danger);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(m_changed.count(), 0);
}

// One step is queued for each dialog, and they are used up in turn: the first by the rename, the
// second by the new category.
TEST_F(WarehouseCategoriesViewTest, ACancelledNameDialogSendsNothing) {
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog&) { return int(QDialog::Rejected); });
    dialogs.then([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(actions_of(m_view, 3)[kRename], Qt::LeftButton);
    m_view.create_root_category();
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(m_changed.count(), 0);
}

// Each action has its own first line in the warning, followed by the detail text from the server's
// reply. Category 5 is used for the move because it holds a product; without one the dialog would
// not open at all.
TEST_F(WarehouseCategoriesViewTest, AFailureIsShownWithItsActionAndChangesNothing) {
    struct Case {
        const char* name;
        std::string route;
        std::function<void(ScriptedDialogs&, ScriptedPrompts&)> script;
        Action action;
        std::int64_t id;
        QString line;
    };
    const std::vector<Case> cases{
        {"delete", "DELETE /api/categories/1",
         [](ScriptedDialogs&, ScriptedPrompts& p) { p.answer(StandardButton::Yes); }, kDelete, 1,
         "Не удалось удалить:"},
        {"move up", "POST /api/categories/4/reorder", [](ScriptedDialogs&, ScriptedPrompts&) {},
         kUp, 4, "Не удалось изменить порядок:"},
        {"add", "POST /api/categories",
         [](ScriptedDialogs& d, ScriptedPrompts&) { d.then(type_name("Дубль")); }, kAdd, 1,
         "Не удалось создать:"},
        {"rename", "PATCH /api/categories/2",
         [](ScriptedDialogs& d, ScriptedPrompts&) { d.then(type_name("Еда")); }, kRename, 2,
         "Не удалось сохранить:"},
        {"move", "POST /api/products/move-category",
         [](ScriptedDialogs& d, ScriptedPrompts&) {
             // Accepts without picking a target, which is enough for the request to be sent.
             d.then([](QDialog&) { return int(QDialog::Accepted); });
         },
         kMove, 5, "Не удалось перенести:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.reply(c.route, {400, R"({"detail": "Отказано сервером"})"});
        ScriptedDialogs dialogs;
        ScriptedPrompts prompts;
        c.script(dialogs, prompts);
        // Queued after the script's own answers. In the delete case Yes goes to the question and
        // this Ok to the warning that follows.
        prompts.answer(StandardButton::Ok);
        QTest::mouseClick(actions_of(m_view, c.id)[c.action], Qt::LeftButton);
        ASSERT_FALSE(prompts.messages().empty());
        // The last message is the warning. Deleting also leaves its question ahead of it in the
        // list.
        const MessageRequest& shown = prompts.messages().back();
        EXPECT_EQ(shown.title, "Категории");
        EXPECT_EQ(shown.kind, "warning");
        EXPECT_EQ(shown.text, c.line + "\nОтказано сервером");
        // The spies are never cleared in this loop, so zero here covers the earlier rounds too.
        EXPECT_EQ(m_changed.count(), 0);
        EXPECT_EQ(m_products_changed.count(), 0);
        // A host left disabled would keep the user from trying again, and the next round's click
        // would do nothing.
        EXPECT_TRUE(m_view.findChild<QWidget*>("whCategoriesHost")->isEnabled());
    }
}

TEST_F(WarehouseCategoriesViewTest, ACardRebuiltFromItsOwnClickIsSafe) {
    // The page answers `changed` by handing over new data at once, which replaces the card whose
    // button was clicked.
    QObject::connect(&m_view, &WarehouseCategoriesView::changed, &m_view,
                     [this] { m_view.set_data(electronics(), {}); });
    // The new data arrives while the handler of the clicked button is still running, so the old
    // card must outlast the call. That is why the slot calls the view directly: the fixture's
    // helper would carry out the deletions inside the click.
    QTest::mouseClick(actions_of(m_view, 4)[kUp], Qt::LeftButton);
    // Taking new data must not emit changed itself, or the slot above would call itself again and
    // again.
    EXPECT_EQ(m_changed.count(), 1);
    // Lets the replaced cards go, which leaves the two new ones to be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_view.findChildren<WhCategoryColumn*>().size(), 2);
}

}  // namespace
}  // namespace vendello::test
