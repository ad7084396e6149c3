#include "app/settings/staff_settings_tab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/staff_api.h"
#include "app/money/employee_dialog.h"
#include "app/settings/settings_card.h"
#include "app/settings/staff_card_delegate.h"
#include "app/settings/staff_card_view.h"
#include "app/settings/staff_fine_dialog.h"
#include "app/settings/staff_table_model.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/cell_buttons_delegate.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Персонал");
constexpr int kRowHeight = 52;
constexpr int kActionsWidth = 120;

}  // namespace

StaffSettingsTab::StaffSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("staffSettingsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = add_settings_card(outer, this);
    auto* header = new QHBoxLayout();
    auto* texts = new QVBoxLayout();
    add_section_title(texts, QStringLiteral("Сотрудники магазина"), this);
    add_hint(texts,
             QStringLiteral("Создайте учётные записи сотрудников: укажите должность, зарплату и "
                            "число месяца для выплаты ЗП. Если в этот день зарплата выплачена не "
                            "полностью, остаток переносится на следующий месяц и отображается во "
                            "вкладке «Зарплата». Все они входят в систему с ролью сотрудника."),
             this);
    header->addLayout(texts, 1);
    m_toggle = new ViewModeToggle(m_mode, this);
    header->addWidget(m_toggle, 0, Qt::AlignTop);
    m_add = styled_button(QStringLiteral("+ Добавить сотрудника"), "primaryBtn", this,
                          QStringLiteral("staffAddBtn"));
    header->addWidget(m_add, 0, Qt::AlignTop);
    card->addLayout(header);

    m_empty = new QLabel(QStringLiteral("Сотрудников пока нет"), this);
    set_style_class(m_empty, "pageMuted");
    card->addWidget(m_empty);

    m_model = new StaffTableModel(this);
    m_cards = new StaffCardView(this);
    m_cards->setObjectName(QStringLiteral("staffCards"));
    m_cards->setAccessibleName(QStringLiteral("Сотрудники"));
    m_cards->setModel(m_model);
    card->addWidget(m_cards);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("staffTable"));
    set_style_class(m_table, "whTable");
    name_table(m_table, QStringLiteral("Сотрудники"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setMouseTracking(true);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Widths by the header, not by measuring every row: the table stays quick on a large staff.
    auto* columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionResizeMode(StaffTableModel::name, QHeaderView::Stretch);
    columns->setSectionResizeMode(StaffTableModel::actions, QHeaderView::Fixed);
    m_table->setColumnWidth(StaffTableModel::number, 70);
    m_table->setColumnWidth(StaffTableModel::email, 190);
    m_table->setColumnWidth(StaffTableModel::position, 140);
    m_table->setColumnWidth(StaffTableModel::salary, 210);
    m_table->setColumnWidth(StaffTableModel::pay_day, 90);
    m_table->setColumnWidth(StaffTableModel::actions, kActionsWidth);
    m_row_buttons = new CellButtonsDelegate(
        StaffTableModel::actions, [](int) { return staff_buttons(28); }, m_table);
    m_table->setItemDelegateForColumn(StaffTableModel::actions, m_row_buttons);
    card->addWidget(m_table);
    outer->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, &StaffSettingsTab::add_employee);
    connect(m_toggle, &ViewModeToggle::changed, this, [this](const QString& mode) {
        m_mode = mode;
        show_mode();
    });
    connect(m_cards->card_delegate(), &StaffCardDelegate::clicked, this, &StaffSettingsTab::act);
    connect(m_row_buttons, &CellButtonsDelegate::clicked, this, &StaffSettingsTab::act);
    connect(m_model, &QAbstractItemModel::modelReset, this, &StaffSettingsTab::show_mode);
    show_mode();
}

void StaffSettingsTab::refresh() {
    call_runner().run<std::vector<backend::EmployeeOut>>(
        this, QStringLiteral("employees"),
        {.work = [](ApiClient& api) { return StaffApi(api).employees(); },
         .done =
             [this](std::vector<backend::EmployeeOut> list) {
                 m_model->set_employees(std::move(list));
             },
         .failed =
             [this](const QString& error) {
                 m_model->set_employees({});
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить:\n") + error);
             },
         .busy = {m_add}});
}

void StaffSettingsTab::show_mode() {
    const bool cards = m_mode != QLatin1String("rows");
    const int rows = m_model->rowCount();
    m_empty->setVisible(rows == 0);
    m_cards->setVisible(cards && rows > 0);
    m_table->setVisible(!cards && rows > 0);
    // The page scrolls, not the table: it is as tall as its rows.
    const int header = m_table->horizontalHeader()->sizeHint().height();
    m_table->setFixedHeight(std::max(180, std::max(56, header + 4) + kRowHeight * rows));
}

void StaffSettingsTab::act(int row, const QString& key) {
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    // A copy: the dialogs reload the model underneath.
    const backend::EmployeeOut employee = m_model->employee(row);
    if (key == QLatin1String("fine")) {
        fine_employee(employee);
    } else if (key == QLatin1String("edit")) {
        edit_employee(employee);
    } else if (key == QLatin1String("delete")) {
        delete_employee(employee);
    }
}

void StaffSettingsTab::add_employee() {
    EmployeeDialog dialog(staff_employee_form(false), std::nullopt, this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        refresh();
    }
}

void StaffSettingsTab::edit_employee(const backend::EmployeeOut& employee) {
    EmployeeDialog dialog(staff_employee_form(true), employee, this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        refresh();
    }
}

void StaffSettingsTab::fine_employee(const backend::EmployeeOut& employee) {
    StaffFineDialog dialog(employee, this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        refresh();
    }
}

void StaffSettingsTab::delete_employee(const backend::EmployeeOut& employee) {
    if (AppMessageBox::question(
            this, QStringLiteral("Удалить сотрудника"),
            QStringLiteral("Удалить «%1»?").arg(QString::fromStdString(employee.name))) !=
        AppMessageBox::Yes) {
        return;
    }
    call_runner().run<bool>(
        this, QStringLiteral("delete"),
        {.work =
             [id = employee.id](ApiClient& api) {
                 StaffApi(api).delete_employee(id);
                 return true;
             },
         .done = [this](bool) { refresh(); },
         .failed = [this](const QString& error) { AppMessageBox::warning(this, kTitle, error); }});
}

}  // namespace vendello::app
