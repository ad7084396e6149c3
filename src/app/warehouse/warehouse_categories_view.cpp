#include "app/warehouse/warehouse_categories_view.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/category_actions.h"
#include "app/warehouse/category_card.h"
#include "app/warehouse/category_name_dialog.h"
#include "app/warehouse/move_category_dialog.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Категории");

}  // namespace

WarehouseCategoriesView::WarehouseCategoriesView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("whCategoriesView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("whCategoriesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host follows the viewport's width, so with the horizontal bar off the equal column
    // stretches share what is there and only the height scrolls.
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);

    m_host = new QWidget(scroll);
    m_host->setObjectName(QStringLiteral("whCategoriesHost"));
    set_style_class(m_host, "whCategoriesHost");
    m_grid = new QGridLayout(m_host);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    m_grid->setAlignment(Qt::AlignTop);
    for (int column = 0; column < kColumns; ++column) {
        m_grid->setColumnStretch(column, 1);
    }
    scroll->setWidget(m_host);

    apply_theme();
    // The callback's flag is ignored because apply_theme asks is_dark() itself.
    subscribe(this, [this](bool) { apply_theme(); });
    // Needs m_host and m_grid, so it comes after both; with no data yet it shows the "no
    // categories" label.
    rebuild();
}

void WarehouseCategoriesView::apply_theme() {
    const bool dark = is_dark();
    setStyleSheet(
        QStringLiteral(
            "QWidget#whCategoriesHost { background: transparent; }"
            "QFrame[styleClass=\"whCategoryColumn\"] { background: %1; border: 1px solid %2; "
            "border-radius: 5px; }"
            "QLabel[styleClass=\"whCategoryTitle\"], QLabel[styleClass=\"whCategoryStatValue\"],"
            " QLabel[styleClass=\"whSubCatTitle\"], QLabel[styleClass=\"whSubCatTitleNested\"] {"
            " color: %3; background: transparent; }"
            "QLabel[styleClass=\"whCategorySlug\"], QLabel[styleClass=\"whCategoryStatLabel\"] {"
            " color: %4; background: transparent; }"
            "QFrame[styleClass=\"whCategoryStats\"] { background: %5; border: none; "
            "border-radius: 5px; }"
            "QFrame[styleClass=\"whSubCatBlock\"] { background: %6; border: 1px solid %2; "
            "border-radius: 5px; }"
            "QFrame[styleClass=\"whSubCatBlockNested\"] { background: %1; border: 1px solid %2; "
            "border-radius: 5px; }"
            "QFrame[styleClass=\"whSubCatTree\"] { background: transparent; border: none; }"
            "QFrame[styleClass=\"whSubCatTreeLine\"] { background: %7; border: none; "
            "border-radius: 1px; }"
            "QToolButton[styleClass=\"whActBtn\"], QToolButton[styleClass=\"whActDanger\"] {"
            " background: %1; border: 1px solid %2; border-radius: 5px; color: %8; "
            "font-size: 13px; }"
            "QToolButton[styleClass=\"whActBtn\"]:hover { background: %9; color: #6E4BF8; }"
            "QToolButton[styleClass=\"whActDanger\"] { color: #E5484D; border-color: %11; }"
            "QToolButton[styleClass=\"whActDanger\"]:hover { background: %10; }"
            "QToolButton:disabled { color: %4; }")
            .arg(panel(), border(), ink(), muted(), soft(), dark ? "#1C2030" : "#F7F8FA",
                 dark ? "#3A3356" : "#DDD6FE", dark ? "#C5CAD6" : "#6B7280",
                 dark ? "#2A2440" : "#F1ECFF")
            .arg(dark ? "#3A2428" : "#FEE2E2", dark ? QStringLiteral("#5C3438") : border()));
}

void WarehouseCategoriesView::set_data(std::vector<backend::CategoryOut> categories,
                                       std::vector<CategoryProduct> products) {
    m_categories = std::move(categories);
    m_products = std::move(products);
    rebuild();
}

void WarehouseCategoriesView::rebuild() {
    // Hidden now, deleted later: the click that led here may come from a button of an old card.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt gives up the layout item, which is deleted here; the widget is not owned by that
        // item but by m_host, hence its separate deleteLater.
        delete item;
    }
    // Replaces the nodes, so a pointer obtained from find_category must not be used after a
    // rebuild.
    m_tree = build_category_tree(m_categories, m_products);
    if (m_tree.empty()) {
        auto* empty =
            new QLabel(QStringLiteral("Категорий пока нет. Нажмите «+ Категория»."), m_host);
        empty->setObjectName(QStringLiteral("whEmptyTab"));
        set_style_class(empty, "whEmptyTab");
        empty->setAlignment(Qt::AlignCenter);
        // Spans the full row, so the text is centred over the grid and not squeezed into the first
        // column.
        m_grid->addWidget(empty, 0, 0, 1, kColumns);
        return;
    }
    for (std::size_t i = 0; i < m_tree.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* card = new WhCategoryColumn(m_tree[i], m_host);
        // Fills row by row: were kColumns 3, the fifth card (index 4) would land in row 1, column
        // 1.
        m_grid->addWidget(card, index / kColumns, index % kColumns);
        connect_actions(card);
    }
}

void WarehouseCategoriesView::connect_actions(QWidget* card) {
    // findChildren searches at every depth, so the buttons of nested subcategories are connected
    // along with the card's own. Call it once per new card; a second call would connect the same
    // buttons again and run each action twice.
    for (WhCategoryActions* actions : card->findChildren<WhCategoryActions*>()) {
        connect(actions, &WhCategoryActions::move_products_clicked, this,
                &WarehouseCategoriesView::move_products);
        connect(actions, &WhCategoryActions::move_up_clicked, this,
                &WarehouseCategoriesView::move_up);
        connect(actions, &WhCategoryActions::add_subcategory_clicked, this,
                &WarehouseCategoriesView::add_subcategory);
        connect(actions, &WhCategoryActions::rename_clicked, this,
                &WarehouseCategoriesView::rename);
        connect(actions, &WhCategoryActions::delete_clicked, this,
                &WarehouseCategoriesView::remove);
    }
}

// The common path of the changes made here. `work` gets a CatalogApi over the runner's client; the
// `true` it returns only gives run<bool> a result to pass on. On failure the message box shows
// `failure_line` with the error below it, and neither signal goes out, so the drawn categories
// stay.
void WarehouseCategoriesView::write(const QString& key, std::function<void(CatalogApi&)> work,
                                    const QString& failure_line) {
    call_runner().run<bool>(this, key,
                            {.work =
                                 [work = std::move(work)](ApiClient& client) {
                                     CatalogApi api(client);
                                     work(api);
                                     return true;
                                 },
                             .done =
                                 [this](bool) {
                                     // Categories are part of the product data the terminal caches.
                                     emit app_events().products_changed();
                                     emit changed();
                                 },
                             .failed =
                                 [this, failure_line](const QString& error) {
                                     AppMessageBox::warning(this, kTitle,
                                                            failure_line + '\n' + error);
                                 },
                             .busy = {m_host}});
}

void WarehouseCategoriesView::move_products(std::int64_t id) {
    const CategoryNode* node = find_category(m_tree, id);
    if (!node) {
        return;
    }
    // Collected before the dialog opens, so the count it is given and the ids sent later come from
    // one list, even if set_data replaces m_products in between.
    const std::vector<std::int64_t> ids = subtree_product_ids(*node, m_products);
    if (ids.empty()) {
        AppMessageBox::information(this, kTitle, QStringLiteral("В этой категории нет товаров."));
        return;
    }
    // The node's name is copied into the title here and the node is not used again, as a rebuild
    // during the dialog would leave the pointer dangling.
    MoveCategoryDialog dialog(static_cast<int>(ids.size()), m_categories,
                              QStringLiteral("Перенести товары «%1»").arg(node->name), id, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("move"),
        [ids, target = dialog.category_id()](CatalogApi& api) {
            api.move_products_category(ids, target);
        },
        QStringLiteral("Не удалось перенести:"));
}

void WarehouseCategoriesView::move_up(std::int64_t id) {
    // Sent without looking at the category's present position; the new order appears once fresh
    // data arrives through set_data.
    write(
        QStringLiteral("reorder"), [id](CatalogApi& api) { api.reorder_category(id, "up"); },
        QStringLiteral("Не удалось изменить порядок:"));
}

void WarehouseCategoriesView::create_category(const QString& title,
                                              std::optional<std::int64_t> parent_id) {
    CategoryNameDialog dialog(title, {}, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    // parent_id is in the payload either way: null makes a root category, and an id puts the new
    // one under that category.
    Json payload{{"name", dialog.name().toStdString()}, {"parent_id", nullptr}};
    if (parent_id) {
        payload["parent_id"] = *parent_id;
    }
    write(
        QStringLiteral("create"), [payload](CatalogApi& api) { api.create_category(payload); },
        QStringLiteral("Не удалось создать:"));
}

void WarehouseCategoriesView::create_root_category() {
    create_category(QStringLiteral("Новая категория"), std::nullopt);
}

void WarehouseCategoriesView::add_subcategory(std::int64_t id) {
    create_category(QStringLiteral("Новая подкатегория"), id);
}

void WarehouseCategoriesView::rename(std::int64_t id) {
    const CategoryNode* node = find_category(m_tree, id);
    if (!node) {
        return;
    }
    // The dialog starts from the present name; as in move_products, the node is not touched once
    // the dialog runs.
    CategoryNameDialog dialog(QStringLiteral("Редактировать категорию"), node->name, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("rename"),
        [id, name = dialog.name().toStdString()](CatalogApi& api) {
            // Only the name is sent, so the payload says nothing about the parent or the order.
            api.update_category(id, Json{{"name", name}});
        },
        QStringLiteral("Не удалось сохранить:"));
}

void WarehouseCategoriesView::remove(std::int64_t id) {
    const CategoryNode* node = find_category(m_tree, id);
    if (!node) {
        return;
    }
    const QString text =
        QStringLiteral("Удалить «%1»?\nПодкатегории и товары должны быть перенесены заранее.")
            .arg(node->name);
    // The question merely reminds the user to move subcategories and products first; the view does
    // not look for them, and an error from the call is shown by write().
    if (!ask_confirm(this, QStringLiteral("Удалить категорию"), text, QStringLiteral("Удалить"),
                     QStringLiteral("Отмена"), true)) {
        return;
    }
    write(
        QStringLiteral("delete"), [id](CatalogApi& api) { api.delete_category(id); },
        QStringLiteral("Не удалось удалить:"));
}

}  // namespace vendello::app
