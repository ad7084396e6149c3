#include "app/settings/staff_settings_tab.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/staff_api.h"
#include "app/settings/settings_card.h"
#include "app/settings/staff_dialogs.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Персонал");
constexpr int kColumns = 4;
constexpr int kRowHeight = 52;

QString text_of(const std::string& value, const QString& fallback) {
    return value.empty() ? fallback : QString::fromStdString(value);
}

QString position_of(const backend::EmployeeOut& employee) {
    return text_of(employee.position, QStringLiteral("Сотрудник"));
}

QLabel* card_value(const QString& text, QWidget* parent, const QString& style = {}) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
    }
    return label;
}

const QString kDash = QStringLiteral("—");
const QString kDashStyle = QStringLiteral("color: #9CA3AF;");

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
    m_cards = new QWidget(this);
    m_grid = new QGridLayout(m_cards);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    m_grid->setAlignment(Qt::AlignTop);
    for (int column = 0; column < kColumns; ++column) {
        m_grid->setColumnStretch(column, 1);
    }
    card->addWidget(m_cards);

    m_model = new QStandardItemModel(0, 7, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("ИМЯ"),
                                        QStringLiteral("EMAIL"), QStringLiteral("ДОЛЖНОСТЬ"),
                                        QStringLiteral("ЗАРПЛАТА"), QStringLiteral("ВЫПЛАТА"),
                                        QString()});
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("staffTable"));
    set_style_class(m_table, "whTable");
    name_table(m_table, QStringLiteral("Сотрудники"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Fixed);
    m_table->setColumnWidth(6, 120);
    card->addWidget(m_table);
    outer->addStretch(1);

    connect(m_add, &QPushButton::clicked, this, &StaffSettingsTab::add_employee);
    connect(m_toggle, &ViewModeToggle::changed, this, [this](const QString& mode) {
        m_mode = mode;
        show_employees(std::move(m_employees));
    });
    show_employees({});
}

void StaffSettingsTab::refresh() {
    call_runner().run<std::vector<backend::EmployeeOut>>(
        this, QStringLiteral("employees"),
        {.work = [](ApiClient& api) { return StaffApi(api).employees(); },
         .done =
             [this](std::vector<backend::EmployeeOut> list) { show_employees(std::move(list)); },
         .failed =
             [this](const QString& error) {
                 show_employees({});
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить:\n") + error);
             },
         .busy = {m_add}});
}

void StaffSettingsTab::show_employees(std::vector<backend::EmployeeOut> employees) {
    m_employees = std::move(employees);
    const bool cards = m_mode != QLatin1String("rows");
    m_empty->setVisible(m_employees.empty());
    m_cards->setVisible(cards && !m_employees.empty());
    m_table->setVisible(!cards && !m_employees.empty());
    if (cards) {
        fill_cards();
    } else {
        fill_rows();
    }
}

QWidget* StaffSettingsTab::action_buttons(const backend::EmployeeOut& employee, int size,
                                          QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto add = [&](const char* text, const char* style, const QString& tip) {
        auto* button = styled_button(QString::fromUtf8(text), style, box);
        button->setFixedSize(size, size);
        button->setToolTip(tip);
        button->setAccessibleName(tip + QStringLiteral(" · ") +
                                  QString::fromStdString(employee.name));
        row->addWidget(button);
        return button;
    };
    connect(add("₽", "whActBtn", QStringLiteral("Штраф")), &QPushButton::clicked, this,
            [this, employee] { fine_employee(employee); });
    connect(add("✎", "whActBtn", QStringLiteral("Изменить")), &QPushButton::clicked, this,
            [this, employee] { edit_employee(employee); });
    connect(add("×", "whActDanger", QStringLiteral("Удалить")), &QPushButton::clicked, this,
            [this, employee] { delete_employee(employee); });
    row->addStretch(1);
    return box;
}

void StaffSettingsTab::fill_cards() {
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int index = 0;
    for (const backend::EmployeeOut& employee : m_employees) {
        auto* card = new QFrame(m_cards);
        card->setObjectName(QStringLiteral("staffCard"));
        set_style_class(card, "taskCard");
        card->setMinimumSize(180, 280);
        auto* layout = new QVBoxLayout(card);
        layout->setContentsMargins(14, 14, 14, 12);
        layout->setSpacing(6);
        auto* top = new QHBoxLayout();
        auto* number = new QLabel(QStringLiteral("№%1").arg(employee.id), card);
        set_style_class(number, "taskNum");
        auto* position = new QLabel(position_of(employee), card);
        set_style_class(position, "taskStatus");
        top->addWidget(number);
        top->addStretch(1);
        top->addWidget(position);
        layout->addLayout(top);
        auto* name = new QLabel(text_of(employee.name, QStringLiteral("Без имени")), card);
        name->setFont(font_head(14, QFont::Bold));
        name->setWordWrap(true);
        layout->addWidget(name);
        const auto line = [&](const QString& label, QLabel* value) {
            auto* row = new QHBoxLayout();
            auto* caption = new QLabel(label, card);
            set_style_class(caption, "pageMuted");
            caption->setFixedWidth(90);
            row->addWidget(caption);
            row->addWidget(value, 1);
            layout->addLayout(row);
        };
        const QString email = QString::fromStdString(employee.email.value_or(""));
        line(QStringLiteral("Email"),
             email.isEmpty() ? card_value(kDash, card, kDashStyle) : card_value(email, card));
        line(QStringLiteral("Должность"), card_value(position_of(employee), card));
        line(QStringLiteral("Зарплата"), card_value(money_text(employee.monthly_salary), card));
        line(QStringLiteral("Выплата"),
             card_value(QStringLiteral("%1 числа каждого месяца").arg(employee.pay_day), card));
        line(QStringLiteral("Штрафы"),
             employee.fines_total > 0
                 ? card_value(QStringLiteral("-") + money_text(employee.fines_total), card,
                              QStringLiteral("color: #C2410C; font-weight: 600;"))
                 : card_value(kDash, card, kDashStyle));
        layout->addStretch(1);
        layout->addWidget(action_buttons(employee, 30, card));
        m_grid->addWidget(card, index / kColumns, index % kColumns);
        ++index;
    }
}

void StaffSettingsTab::fill_rows() {
    m_model->removeRows(0, m_model->rowCount());
    int row = 0;
    for (const backend::EmployeeOut& employee : m_employees) {
        QString salary = money_text(employee.monthly_salary);
        if (employee.fines_total > 0) {
            salary += QStringLiteral("  (штрафы -%1)").arg(money_text(employee.fines_total));
        }
        const QString email = QString::fromStdString(employee.email.value_or(""));
        QList<QStandardItem*> items{
            new QStandardItem(QStringLiteral("№%1").arg(employee.id)),
            new QStandardItem(QString::fromStdString(employee.name)),
            new QStandardItem(email.isEmpty() ? kDash : email),
            new QStandardItem(position_of(employee)),
            new QStandardItem(salary),
            new QStandardItem(QStringLiteral("%1 числа").arg(employee.pay_day)),
            new QStandardItem()};
        m_model->appendRow(items);
        // A shop has a handful of employees: three buttons each stay cheap.
        m_table->setIndexWidget(m_model->index(row, 6), action_buttons(employee, 28, m_table));
        ++row;
    }
    m_table->setMinimumHeight(std::max(180, 56 + kRowHeight * row));
}

void StaffSettingsTab::add_employee() {
    StaffEmployeeDialog dialog(std::nullopt, this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        refresh();
    }
}

void StaffSettingsTab::edit_employee(const backend::EmployeeOut& employee) {
    StaffEmployeeDialog dialog(employee, this);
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
