/*
 * Shows the suppliers as a searchable table whose rows offer editing and deleting. refresh reads
 * the whole list into m_suppliers, and show_filtered copies the matching part into the table
 * model, so typing in the search field sends no request. A button click is turned from a row into
 * a supplier id, and the id is looked up in the whole list. Creating, editing and deleting all go
 * through write, which on success reads the list again and emits changed, so the rows are not
 * patched locally.
 */
#include "app/warehouse/warehouse_suppliers_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/supply_api.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "app/warehouse/supplier_dialog.h"
#include "app/warehouse/supplier_rules.h"
#include "app/warehouse/supplier_table_model.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Поставщики");

}  // namespace

WarehouseSuppliersView::WarehouseSuppliersView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("suppliersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию, контакту, телефону, email…"));
    m_search->setAccessibleName(QStringLiteral("Поиск поставщиков"));
    m_search->setClearButtonEnabled(true);
    // The slot uses the model, the table and the empty label, which are created further down. The
    // field's text must therefore not be set in this constructor before they exist.
    connect(m_search, &QLineEdit::textChanged, this, &WarehouseSuppliersView::show_filtered);
    layout->addWidget(m_search);

    m_model = new SupplierTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("supplierTable"));
    set_style_class(m_table, "whTable");
    // The model has to be attached before the header is set up, because the per-column calls below
    // need the sections that come from its columns.
    m_table->setModel(m_model);
    make_list_table(m_table, 44);
    QHeaderView* head = m_table->horizontalHeader();
    // This call covers all columns, so it must precede the two exceptions after it; placed later,
    // it would overwrite them. The name column takes the spare width, and the button column stays
    // at its fixed 96 pixels.
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(SupplierTableModel::name, QHeaderView::Stretch);
    head->setSectionResizeMode(SupplierTableModel::actions, QHeaderView::Fixed);
    head->resizeSection(SupplierTableModel::actions, 96);
    m_actions = new CellButtonsDelegate(
        SupplierTableModel::actions, [](int) { return edit_delete_buttons(); }, m_table);
    m_table->setItemDelegate(m_actions);
    connect(m_actions, &CellButtonsDelegate::clicked, this, [this](int row, const QString& key) {
        // The row counts within the filtered rows, not within m_suppliers, so it is exchanged for
        // an id at once. The id stays right even if the rows change while a form is open.
        const std::int64_t id = m_model->supplier(row).id;
        if (key == QLatin1String("edit")) {
            edit_supplier(id);
        } else {
            // Any key other than "edit" ends here, so a further row button needs its own branch
            // ahead of this one.
            delete_supplier(id);
        }
    });
    name_table(m_table, kTitle);
    layout->addWidget(m_table, 1);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("supplierEmpty"));
    set_style_class(m_empty, "whEmptyTab");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    layout->addWidget(m_empty, 1);
    // Nothing has been read yet, so this first call hides the table and shows the empty label
    // until refresh brings suppliers.
    show_filtered();
}

void WarehouseSuppliersView::refresh() {
    call_runner().run<std::vector<backend::SupplierOut>>(
        this, QStringLiteral("load"),
        {.work = [](ApiClient& api) { return SupplyApi(api).suppliers(); },
         .done =
             [this](std::vector<backend::SupplierOut> suppliers) {
                 m_suppliers = std::move(suppliers);
                 show_filtered();
             },
         .failed =
             [this](const QString& error) {
                 // The old rows are dropped before the warning opens, so the table does not go on
                 // offering suppliers that could not be read again.
                 m_suppliers.clear();
                 show_filtered();
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить:\n") + error);
             }});
}

void WarehouseSuppliersView::show_filtered() {
    const QString query = m_search->text();
    std::vector<backend::SupplierOut> shown;
    // The matches are copied and m_suppliers stays whole, so shortening or clearing the search
    // brings rows back without a new load.
    std::copy_if(m_suppliers.begin(), m_suppliers.end(), std::back_inserter(shown),
                 [&query](const auto& supplier) { return supplier_matches(supplier, query); });
    m_model->set_suppliers(std::move(shown));
    // The count is taken after the model has its new rows. The table and the label share the same
    // space, and exactly one of them is shown.
    const bool none = m_model->rowCount() == 0;
    m_table->setVisible(!none);
    m_empty->setVisible(none);
    // A search of spaces alone counts as no search when the label text is chosen.
    m_empty->setText(query.trimmed().isEmpty()
                         ? QStringLiteral("Поставщиков пока нет. Нажмите «+ Добавить поставщика».")
                         : QStringLiteral("Ничего не найдено."));
}

const backend::SupplierOut* WarehouseSuppliersView::find_supplier(std::int64_t supplier_id) const {
    const auto it = std::find_if(m_suppliers.begin(), m_suppliers.end(),
                                 [supplier_id](const auto& s) { return s.id == supplier_id; });
    // The pointer refers into m_suppliers and is valid only until the next refresh replaces or
    // clears the list. Null means the id is no longer there.
    return it == m_suppliers.end() ? nullptr : &*it;
}

void WarehouseSuppliersView::create_supplier() {
    SupplierDialog dialog(this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("create"),
        [payload = dialog.payload()](SupplyApi& api) { api.create_supplier(payload); },
        QStringLiteral("Не удалось создать:"));
}

void WarehouseSuppliersView::edit_supplier(std::int64_t supplier_id) {
    const backend::SupplierOut* supplier = find_supplier(supplier_id);
    if (!supplier) {
        return;
    }
    // The supplier pointer is used only up to this point. A refresh that finishes while the form
    // is open can replace the list behind it, so the write below relies on the id.
    SupplierDialog dialog(this, *supplier);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("edit"),
        [supplier_id, payload = dialog.payload()](SupplyApi& api) {
            api.update_supplier(supplier_id, payload);
        },
        QStringLiteral("Не удалось сохранить:"));
}

void WarehouseSuppliersView::delete_supplier(std::int64_t supplier_id) {
    const backend::SupplierOut* supplier = find_supplier(supplier_id);
    // The null test stands first so that the question text, which dereferences the supplier, is
    // built only for one that was found. Declining the question leaves without a request.
    if (!supplier || !ask_confirm(this, QStringLiteral("Удалить поставщика"),
                                  supplier_delete_question(*supplier), QStringLiteral("Удалить"),
                                  QStringLiteral("Отмена"), true)) {
        return;
    }
    write(
        QStringLiteral("delete"),
        [supplier_id](SupplyApi& api) { api.delete_supplier(supplier_id); },
        QStringLiteral("Не удалось удалить:"));
}

void WarehouseSuppliersView::write(const QString& key, std::function<void(SupplyApi&)> work,
                                   const QString& failure_line) {
    // The runner expects a value from its work, while the supplier calls passed in return nothing;
    // the constant true fills that place and the done callback ignores it. A failure takes the
    // other callback, which neither reloads nor emits changed, so the table keeps its rows.
    call_runner().run<bool>(this, key,
                            {.work =
                                 [work = std::move(work)](ApiClient& api) {
                                     SupplyApi supplies(api);
                                     work(supplies);
                                     return true;
                                 },
                             .done =
                                 [this](bool) {
                                     // The view starts its own reload before telling listeners, so
                                     // they need not refresh it in response to the signal.
                                     refresh();
                                     emit changed();
                                 },
                             .failed =
                                 [this, failure_line](const QString& error) {
                                     AppMessageBox::warning(this, kTitle,
                                                            failure_line + '\n' + error);
                                 },
                             .busy = {m_table}});
}

}  // namespace vendello::app
