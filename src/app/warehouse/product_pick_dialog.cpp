#include "app/warehouse/product_pick_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/catalog/category_tree_combo.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/warehouse_rows.h"

namespace vendello::app {

namespace {

// column_count must stay last: it sizes the title array and is the number columnCount() reports.
enum Column { name_column, quantity_column, purchase_column, sale_column, column_count };

}  // namespace

// Positions come back in the order of `products`. `folded` has to run parallel to it, as folded[i]
// is read as the text of products[i] without a size check. For a good with stock 0, a service with
// stock 0 and a good with stock 3, with an empty search and no `names`, the result is {1, 2}.
std::vector<int> pickable_products(const std::vector<Product>& products,
                                   const std::vector<QString>& folded, const QString& search,
                                   const std::optional<QSet<QString>>& names) {
    std::vector<int> out;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& product = products[i];
        if (!product.is_service && product.stock <= 0) {
            continue;
        }
        if (!search.isEmpty() && !folded[i].contains(search)) {
            continue;
        }
        // A set that is present but empty lets nothing through; only a missing one turns the
        // filter off.
        if (names && !names->contains(product.category)) {
            continue;
        }
        out.push_back(static_cast<int>(i));
    }
    return out;
}

const std::vector<QString>& ProductPickIndex::folded() {
    std::call_once(m_fold_once, [this] { m_folded = fold_search_texts(m_products); });
    return m_folded;
}

// Keeps a reference, not a copy: the vector has to stay alive and unchanged in order while the
// model's rows point into it.
ProductPickModel::ProductPickModel(const std::vector<Product>& products, QObject* parent)
    : QAbstractTableModel(parent), m_products(products) {}

// The reset makes an attached view drop its selection, so a row has to be selected again
// afterwards, as apply_filter() does.
void ProductPickModel::set_rows(std::vector<int> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Goes from table row to position, then from position to product: with m_rows {1, 2}, row 0 is
// m_products[1]. Neither index is checked, so `row` must lie between 0 and rowCount() - 1.
const Product& ProductPickModel::product(int row) const {
    return m_products[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)])];
}

int ProductPickModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ProductPickModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant ProductPickModel::data(const QModelIndex& index, int role) const {
    // product() does no range check of its own, so a stale or foreign row has to be stopped here.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Product& item = product(index.row());
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case name_column:
                    return item.name;
                case quantity_column:
                    return warehouse_quantity_text(item.stock) + ' ' + item.unit;
                case purchase_column:
                    return signed_money_text(item.purchase_price);
                case sale_column:
                    return signed_money_text(item.price);
                default:
                    return {};
            }
        case Qt::ToolTipRole:
            // The three-argument arg() fills all the places in one pass, so a "%2" inside a
            // product name is left as it is.
            return index.column() == name_column
                       ? QStringLiteral("%1\n%2\n%3").arg(item.name, item.sku, item.category)
                       : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::AlignVCenter |
                (index.column() == name_column ? Qt::AlignLeft : Qt::AlignRight));
        default:
            return {};
    }
}

QVariant ProductPickModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row numbers and the other roles keep Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[column_count] = {"Наименование", "Количество", "Закупка",
                                                      "Продажа"};
    return section >= 0 && section < column_count ? QString::fromUtf8(kTitles[section]) : QString();
}

ProductPickDialog::ProductPickDialog(QWidget* parent, std::vector<Product> products,
                                     const std::vector<backend::CategoryOut>& categories,
                                     const QString& title, const QString& hint)
    : QDialog(parent),
      m_index(std::make_shared<ProductPickIndex>(std::move(products))),
      m_title(title) {
    style_app_dialog(this);
    setWindowTitle(title);
    setModal(true);
    setMinimumSize(720, 520);
    if (parent) {
        resize(std::min(860, std::max(720, parent->width() - 80)),
               std::min(640, std::max(520, parent->height() - 100)));
    } else {
        resize(780, 560);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(14);
    add_dialog_heading(this, layout, title);
    layout->addWidget(make_muted_label(hint, this));

    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_category = new CategoryTreeCombo(
        {.allow_none = true, .all_label = QStringLiteral("Все категории")}, this);
    m_category->setMinimumWidth(200);
    m_category->setMaximumWidth(260);
    m_category->set_categories(categories);
    m_category->set_all();
    m_category->setAccessibleName(QStringLiteral("Категория"));
    filters->addWidget(m_category);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("productPickSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию или артикулу..."));
    m_search->setAccessibleName(QStringLiteral("Поиск товара"));
    filters->addWidget(m_search, 1);
    layout->addLayout(filters);

    m_model = new ProductPickModel(m_index->products(), this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("kitPickTable"));
    name_table(m_table, QStringLiteral("Товары"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(name_column, QHeaderView::Stretch);
    header->setSectionResizeMode(quantity_column, QHeaderView::Fixed);
    header->setSectionResizeMode(purchase_column, QHeaderView::Fixed);
    header->setSectionResizeMode(sale_column, QHeaderView::Fixed);
    header->resizeSection(quantity_column, 110);
    header->resizeSection(purchase_column, 120);
    header->resizeSection(sale_column, 120);
    layout->addWidget(m_table, 1);
    m_empty = new QLabel(QStringLiteral("Ничего не найдено"), this);
    m_empty->setObjectName(QStringLiteral("productPickEmpty"));
    set_style_class(m_empty, "whEmptyTab");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    layout->addWidget(m_empty, 1);

    auto* quantity_row = new QHBoxLayout;
    m_quantity_label = new QLabel(QStringLiteral("Количество"), this);
    set_style_class(m_quantity_label, "dialogFormLabel");
    quantity_row->addWidget(m_quantity_label);
    m_quantity = new CountField(this);
    m_quantity->setRange(1, 100000);
    m_quantity->setSuffix(QStringLiteral(" шт"));
    m_quantity->setFixedWidth(100);
    name_by_label(m_quantity, m_quantity_label);
    quantity_row->addWidget(m_quantity);
    quantity_row->addStretch(1);
    layout->addLayout(quantity_row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = styled_button(QStringLiteral("Отмена"), "secondaryBtn", this);
    QPushButton* add = styled_button(QStringLiteral("Добавить"), "primaryBtn", this);
    add->setMinimumWidth(120);
    add->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(add);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &ProductPickDialog::pick);
    connect(m_table, &QTableView::doubleClicked, this, &ProductPickDialog::pick);
    connect(m_search, &QLineEdit::textChanged, this, &ProductPickDialog::apply_filter);
    connect(m_search, &QLineEdit::returnPressed, this, &ProductPickDialog::enter_in_search);
    connect(m_category, &CategoryTreeCombo::categoryChanged, this,
            &ProductPickDialog::apply_filter);
    apply_filter();
}

void ProductPickDialog::apply_filter() {
    const std::uint64_t number = ++m_filters;
    const QString search = m_search->text().trimmed().toLower();
    const std::optional<QSet<QString>> names = m_category->match_names();
    if (search.isEmpty()) {
        // Without a search nothing is folded: a pass over the stock alone, here at once.
        show_rows(pickable_products(m_index->products(), {}, search, names));
        return;
    }
    // Folding a hundred thousand names and searching them would stall the window.
    call_runner().run<std::vector<int>>(
        this, QStringLiteral("filter"),
        {.work =
             [index = m_index, search, names](ApiClient&) {
                 return pickable_products(index->products(), index->folded(), search, names);
             },
         .done =
             [this, number](std::vector<int> rows) {
                 if (number == m_filters) {
                     show_rows(std::move(rows));
                 }
             }});
}

void ProductPickDialog::show_rows(std::vector<int> rows) {
    m_model->set_rows(std::move(rows));
    const bool any = m_model->rowCount() > 0;
    m_table->setVisible(any);
    m_empty->setVisible(!any);
    if (any) {
        m_table->selectRow(0);
    }
}

const Product* ProductPickDialog::picked_product() const {
    if (!m_picked) {
        return nullptr;
    }
    const QString id = QString::number(*m_picked);
    for (const Product& product : m_index->products()) {
        if (product.id == id) {
            return &product;
        }
    }
    return nullptr;
}

void ProductPickDialog::hide_quantity() {
    m_quantity_label->hide();
    m_quantity->hide();
}

void ProductPickDialog::enter_in_search() {
    // With no match the table is hidden, so the focus stays in the search field.
    if (m_model->rowCount() > 0) {
        m_table->setFocus();
        m_table->selectRow(0);
    }
}

// Without a selected row the dialog tells the user and stays open, and m_picked remains empty. A
// caller can therefore take an empty id as "nothing picked".
void ProductPickDialog::pick() {
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (selected.isEmpty() || m_model->rowCount() == 0) {
        AppMessageBox::information(this, m_title, QStringLiteral("Выберите товар в таблице."));
        return;
    }
    // Both results are stored before accept(), which ends the dialog and lets the caller read
    // them.
    m_picked = m_model->product(selected.first().row()).id.toLongLong();
    m_picked_quantity = m_quantity->value();
    accept();
}

void ProductPickDialog::keyPressEvent(QKeyEvent* event) {
    // Enter in the search field moves to the table; anywhere else it picks.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !m_search->hasFocus()) {
        pick();
        return;
    }
    // Escape is among the keys left to QDialog, which rejects the dialog on it.
    QDialog::keyPressEvent(event);
}

}  // namespace vendello::app
