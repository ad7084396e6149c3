#include "app/orders/order_create_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "app/warehouse/product_pick_dialog.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Заказ");

enum Column { kName, kQty, kPrice, kSum, kRemove };

QLabel* form_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "dialogFormLabel");
    label->setFixedWidth(90);
    return label;
}

QTableWidgetItem* money_item(double amount) {
    auto* item = new QTableWidgetItem(money_text(amount));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A line's quantity: its text with the unit, edited in one count field drawn only on the cell
// being edited.
class LineQuantityDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* field = new CountField(parent);
        field->setRange(1, 100'000);
        field->setSuffix(QStringLiteral(" ") + index.data(kUnitRole).toString());
        field->setAccessibleName(QStringLiteral("Количество: ") +
                                 index.siblingAtColumn(kName).data().toString());
        // The sum and the total follow every step, as the cashier types or clicks.
        auto* self = const_cast<LineQuantityDelegate*>(this);
        connect(field, &QSpinBox::valueChanged, self,
                [self, field] { emit self->commitData(field); });
        return field;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<CountField*>(editor)->setValue(index.data(kQtyRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<CountField*>(editor)->value(), kQtyRole);
    }

    static constexpr int kQtyRole = Qt::UserRole + 1;
    static constexpr int kUnitRole = Qt::UserRole + 2;
};

QString quantity_cell_text(const OrderLine& line) {
    return QStringLiteral("%1 %2").arg(line.qty).arg(line.unit);
}

}  // namespace

CreateOrderDialog::CreateOrderDialog(std::vector<Product> products,
                                     std::vector<backend::CategoryOut> categories,
                                     const std::vector<backend::AccountOut>& accounts,
                                     QWidget* parent)
    : QDialog(parent), m_products(std::move(products)), m_categories(std::move(categories)) {
    setWindowTitle(QStringLiteral("Новый заказ"));
    style_app_dialog(this);
    setMinimumSize(560, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);

    auto* heading = new QLabel(QStringLiteral("Новый заказ"), this);
    heading->setFont(font_head(16, QFont::Bold));
    layout->addWidget(heading);
    auto* hint = new QLabel(QStringLiteral("Добавьте позиции со склада. После создания заказ "
                                           "появится в списке со статусом «Новый», остатки "
                                           "спишутся, сумма поступит на выбранный счёт."),
                            this);
    hint->setObjectName(QStringLiteral("dialogMuted"));
    set_style_class(hint, "dialogMuted");
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("kitPickTable"));
    set_style_class(m_table, "kitPickTable");
    m_table->setHorizontalHeaderLabels({QStringLiteral("Товар"), QStringLiteral("Кол-во"),
                                        QStringLiteral("Цена"), QStringLiteral("Сумма"),
                                        QString()});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Only the quantity cells are editable; a click opens one.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->setItemDelegateForColumn(kQty, new LineQuantityDelegate(m_table));
    auto* remove = new CellButtonsDelegate(
        kRemove,
        [](int) {
            return std::vector<CellButton>{{QStringLiteral("remove"), QStringLiteral("×"),
                                            QStringLiteral("Убрать"),
                                            QStringLiteral("whActDanger")}};
        },
        m_table);
    m_table->setItemDelegateForColumn(kRemove, remove);
    m_table->setMouseTracking(true);
    connect(remove, &CellButtonsDelegate::clicked, this,
            [this](int row, const QString&) { remove_line(static_cast<std::size_t>(row)); });
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kQty) {
            set_line_quantity(static_cast<std::size_t>(item->row()),
                              item->data(LineQuantityDelegate::kQtyRole).toInt());
        }
    });
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    QHeaderView* head = m_table->horizontalHeader();
    head->setSectionResizeMode(kName, QHeaderView::Stretch);
    for (const int column : {kQty, kPrice, kSum}) {
        head->setSectionResizeMode(column, QHeaderView::Fixed);
        head->resizeSection(column, 100);
    }
    head->setSectionResizeMode(kRemove, QHeaderView::Fixed);
    head->resizeSection(kRemove, 40);
    name_table(m_table, QStringLiteral("Позиции заказа"));
    layout->addWidget(m_table, 1);
    m_empty = new QLabel(QStringLiteral("Позиций пока нет — нажмите «+ Товар»"), this);
    set_style_class(m_empty, "dialogMuted");
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty, 1);

    auto* totals = new QHBoxLayout();
    QPushButton* add = styled_button(QStringLiteral("+ Товар"), "secondaryBtn", this,
                                     QStringLiteral("orderAddProductBtn"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CreateOrderDialog::add_product);
    totals->addWidget(add);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Итого:"), this));
    m_total = new QLabel(money_text(0), this);
    m_total->setObjectName(QStringLiteral("orderDialogTotal"));
    m_total->setFont(font_head(16, QFont::Bold));
    totals->addWidget(m_total);
    layout->addLayout(totals);

    auto* note_row = new QHBoxLayout();
    QLabel* note_label = form_label(QStringLiteral("Заметка"), this);
    note_row->addWidget(note_label);
    m_note = new QLineEdit(this);
    m_note->setPlaceholderText(QStringLiteral("Комментарий к заказу (необязательно)"));
    m_note->setMinimumHeight(36);
    name_by_label(m_note, note_label);
    note_row->addWidget(m_note, 1);
    layout->addLayout(note_row);

    auto* account_row = new QHBoxLayout();
    QLabel* account_label = form_label(QStringLiteral("Счёт *"), this);
    account_row->addWidget(account_label);
    m_account = new QComboBox(this);
    m_account->setMinimumHeight(36);
    name_by_label(m_account, account_label);
    for (const backend::AccountOut& account : accounts) {
        const QString name = account.name.empty() ? QStringLiteral("Счёт #%1").arg(account.id)
                                                  : QString::fromStdString(account.name);
        m_account->addItem(name + QStringLiteral(" · ") + signed_money_text(account.balance),
                           QVariant::fromValue<qlonglong>(account.id));
    }
    if (accounts.empty()) {
        m_account->addItem(QStringLiteral("Нет счетов — создайте во вкладке «Баланс»"));
        if (auto* model = qobject_cast<QStandardItemModel*>(m_account->model())) {
            model->item(0)->setEnabled(false);
        }
    }
    account_row->addWidget(m_account, 1);
    layout->addLayout(account_row);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    QPushButton* cancel = styled_button(QStringLiteral("Отмена"), "secondaryBtn", this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton* create = styled_button(QStringLiteral("Создать заказ"), "primaryBtn", this,
                                        QStringLiteral("orderCreateBtn"));
    connect(create, &QPushButton::clicked, this, &CreateOrderDialog::try_accept);
    buttons->addWidget(create);
    layout->addLayout(buttons);

    rebuild_rows();
}

void CreateOrderDialog::add_product() {
    if (m_products.empty()) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("Нет доступных товаров. Добавьте их на складе."));
        return;
    }
    ProductPickDialog picker(this, m_products, m_categories, QStringLiteral("Выбор товара"),
                             QStringLiteral("Выберите товар или услугу для заказа. Можно "
                                            "отфильтровать по категории."));
    if (run_dialog(picker) != QDialog::Accepted || !picker.picked_product_id()) {
        return;
    }
    for (const Product& product : m_products) {
        if (product.id.toLongLong() == *picker.picked_product_id()) {
            add_order_line(m_lines, product, picker.picked_quantity());
            rebuild_rows();
            return;
        }
    }
}

void CreateOrderDialog::set_line_quantity(std::size_t line, int qty) {
    if (line >= m_lines.size() || m_lines[line].qty == std::max(1, qty)) {
        return;
    }
    m_lines[line].qty = std::max(1, qty);
    const QSignalBlocker quiet(m_table);
    const int row = static_cast<int>(line);
    if (QTableWidgetItem* cell = m_table->item(row, kQty)) {
        cell->setData(LineQuantityDelegate::kQtyRole, m_lines[line].qty);
        cell->setText(quantity_cell_text(m_lines[line]));
    }
    if (QTableWidgetItem* sum = m_table->item(row, kSum)) {
        sum->setText(money_text(m_lines[line].price * m_lines[line].qty));
    }
    refresh_total();
}

void CreateOrderDialog::remove_line(std::size_t line) {
    if (line < m_lines.size()) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
        rebuild_rows();
    }
}

void CreateOrderDialog::rebuild_rows() {
    const QSignalBlocker quiet(m_table);
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(m_lines.size()));
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const OrderLine& line = m_lines[i];
        const int row = static_cast<int>(i);
        auto* name = new QTableWidgetItem(line.name);
        name->setToolTip(line.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, kName, name);
        auto* qty = new QTableWidgetItem(quantity_cell_text(line));
        qty->setData(LineQuantityDelegate::kQtyRole, line.qty);
        qty->setData(LineQuantityDelegate::kUnitRole, line.unit);
        qty->setToolTip(QStringLiteral("Нажмите, чтобы изменить количество"));
        m_table->setItem(row, kQty, qty);
        m_table->setItem(row, kPrice, money_item(line.price));
        m_table->setItem(row, kSum, money_item(line.price * line.qty));
        auto* remove = new QTableWidgetItem();
        remove->setFlags(Qt::ItemIsEnabled);
        remove->setToolTip(QStringLiteral("Убрать: ") + line.name);
        m_table->setItem(row, kRemove, remove);
    }
    m_table->setVisible(!m_lines.empty());
    m_empty->setVisible(m_lines.empty());
    refresh_total();
}

void CreateOrderDialog::refresh_total() {
    m_total->setText(money_text(order_lines_total(m_lines)));
}

void CreateOrderDialog::try_accept() {
    if (m_lines.empty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Добавьте хотя бы один товар."));
        return;
    }
    if (!m_account->currentData().isValid()) {
        AppMessageBox::warning(
            this, kTitle,
            QStringLiteral("Выберите счёт зачисления или создайте его во вкладке «Баланс»."));
        return;
    }
    accept();
}

Json CreateOrderDialog::payload() const {
    return order_payload(m_lines, m_account->currentData().toLongLong(), m_note->text());
}

}  // namespace vendello::app
