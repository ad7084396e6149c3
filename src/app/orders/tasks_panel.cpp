#include "app/orders/tasks_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/staff_api.h"
#include "app/api/task_api.h"
#include "app/devices/document_printing.h"
#include "app/orders/task_dialog.h"
#include "app/orders/task_table_model.h"
#include "app/pages/page_change.h"
#include "app/pages/page_load_failure.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/details_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/page_header.h"
#include "app/ui/search_pause.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/card_grid.h"
#include "app/warehouse/card_table_stack.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "app/warehouse/info_card.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Задачи");
const QString kViewModeKey = QStringLiteral("view_mode_tasks");

// "🖨", "✎", "×" and, for an open task, "✓": the card's and the row's actions.
std::vector<CellButton> task_buttons(bool active) {
    std::vector<CellButton> out = {{QStringLiteral("print"), QStringLiteral("🖨"),
                                    QStringLiteral("Печать"), QStringLiteral("whActBtn")},
                                   {QStringLiteral("edit"), QStringLiteral("✎"),
                                    QStringLiteral("Редактировать"), QStringLiteral("whActBtn")},
                                   {QStringLiteral("delete"), QStringLiteral("×"),
                                    QStringLiteral("Удалить"), QStringLiteral("whActDanger")}};
    if (active) {
        out.push_back({QStringLiteral("complete"), QStringLiteral("✓"), QStringLiteral("Завершить"),
                       QStringLiteral("whActBtn")});
    }
    return out;
}

void run_key(TasksPanel* panel, std::int64_t id, const QString& key) {
    if (key == QLatin1String("print")) {
        panel->print_task(id);
    } else if (key == QLatin1String("edit")) {
        panel->edit_task(id);
    } else if (key == QLatin1String("delete")) {
        panel->delete_task(id);
    } else if (key == QLatin1String("complete")) {
        panel->complete_task(id);
    }
}

class TaskCard : public InfoCard {
public:
    TaskCard(const TaskItem& task, TasksPanel* panel, QWidget* parent)
        : InfoCard(QStringLiteral("№%1").arg(task.number), task.status_label, task.title,
                   {{QStringLiteral("Клиент"), or_dash(task.client)},
                    {QStringLiteral("Телефон"), or_dash(task.phone)},
                    {QStringLiteral("Стоимость"), or_dash(task.cost)},
                    {QStringLiteral("Срок"), or_dash(task.deadline)},
                    {QStringLiteral("Ответственный"), or_dash(task.performer)},
                    {QStringLiteral("Описание"), or_dash(task.description)}},
                   parent) {
        const std::int64_t id = task.id;
        for (const CellButton& button : task_buttons(task.is_active)) {
            const QString key = button.key;
            connect(add_button(button.text, button.style.toLatin1().constData(), button.tooltip),
                    &QPushButton::clicked, panel, [panel, id, key] { run_key(panel, id, key); });
        }
        enable_card_click(this, [panel, id] { panel->open_details(id); });
    }
};

}  // namespace

TasksPanel::TasksPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    set_style_class(this, "pageRoot");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(14);

    m_add = add_page_header(layout, this, kTitle, QStringLiteral("+ Новая задача"));
    connect(m_add, &QPushButton::clicked, this, &TasksPanel::create_task);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    m_active_button = new QPushButton(QStringLiteral("Активные"), this);
    m_history_button = new QPushButton(QStringLiteral("История"), this);
    for (QPushButton* tab : {m_active_button, m_history_button}) {
        set_style_class(tab, "whTab");
        tab->setCursor(Qt::PointingHandCursor);
        name_by_text(tab);
        bar->addWidget(tab);
    }
    connect(m_active_button, &QPushButton::clicked, this, [this] { set_active_tab(true); });
    connect(m_history_button, &QPushButton::clicked, this, [this] { set_active_tab(false); });
    bar->addStretch(1);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("tasksSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск..."));
    m_search->setAccessibleName(QStringLiteral("Поиск задач"));
    m_search->setMinimumWidth(220);
    m_search_timer = pause_search(m_search, kSearchPauseMs, this, [this] { refresh(); });
    bar->addWidget(m_search);
    m_table = new QTableView(this);
    m_stack = new CardTableStack(kViewModeKey, this, m_table, 0, QString(), this);
    m_stack->grid()->setObjectName(QStringLiteral("tasksCardsScroll"));
    connect(m_stack, &CardTableStack::mode_changed, this, &TasksPanel::redraw);
    bar->addWidget(m_stack->toggle());
    layout->addLayout(bar);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("tasksEmpty"));
    set_style_class(m_empty, "pageMuted");
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty);

    m_model = new TaskTableModel(this);
    m_table->setObjectName(QStringLiteral("tasksTable"));
    set_style_class(m_table, "whTable");
    m_table->setModel(m_model);
    make_list_table(m_table, 52);
    QHeaderView* head = m_table->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(TaskTableModel::title, QHeaderView::Stretch);
    head->setSectionResizeMode(TaskTableModel::actions, QHeaderView::Fixed);
    head->resizeSection(TaskTableModel::actions, 140);
    m_actions = new CellButtonsDelegate(
        TaskTableModel::actions,
        [this](int row) { return task_buttons(m_model->task(row).is_active); }, m_table);
    m_table->setItemDelegate(m_actions);
    connect(m_actions, &CellButtonsDelegate::clicked, this,
            [this](int row, const QString& key) { run_key(this, m_model->task(row).id, key); });
    enable_table_row_click(m_table, [this](int row) { open_details(m_model->task(row).id); },
                           {TaskTableModel::actions});
    name_table(m_table, kTitle);
    layout->addWidget(m_stack, 1);

    m_more = new QPushButton(QStringLiteral("Показать ещё"), this);
    set_style_class(m_more, "secondaryBtn");
    m_more->setAccessibleName(QStringLiteral("Показать ещё задачи"));
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &TasksPanel::show_more);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);

    set_active_tab(true);
}

void TasksPanel::refresh() {
    m_search_timer->stop();
    load(false);
}

void TasksPanel::show_more() {
    if (!m_tasks.empty()) {
        load(true);
    }
}

void TasksPanel::set_active_tab(bool active) {
    const bool changed = active != m_active;
    m_active = active;
    set_state_property(m_active_button, "active", active);
    set_state_property(m_history_button, "active", !active);
    if (changed) {
        refresh();
    }
}

void TasksPanel::set_view_mode(const QString& mode) {
    m_stack->set_mode(mode);
}

QString TasksPanel::view_mode() const {
    return m_stack->mode();
}

QList<QWidget*> TasksPanel::cards() const {
    return m_stack->cards();
}

int TasksPanel::card_columns() const {
    return m_stack->grid()->columns();
}

void TasksPanel::load(bool more) {
    const bool active = m_active;
    const std::string search = m_search->text().trimmed().toStdString();
    std::optional<std::int64_t> before_id;
    if (more) {
        before_id = m_tasks.back().id;
    }
    // One key for first pages and further ones: a newer load drops the answer of an older one.
    call_runner().run<Loaded>(
        this, QStringLiteral("load"),
        {.work =
             [active, search, before_id, more](ApiClient& api) {
                 Loaded loaded{.more = more};
                 for (const backend::TaskOut& task :
                      TaskApi(api).task_page(active, search, kPageSize, before_id)) {
                     loaded.tasks.push_back(task_item(task));
                 }
                 return loaded;
             },
         .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
         .failed = page_load_failure(this, kTitle, QStringLiteral("Не удалось загрузить:\n"), more,
                                     [this] {
                                         m_tasks.clear();
                                         m_has_more = false;
                                         redraw();
                                     }),
         .busy = {m_more}});
}

void TasksPanel::show_loaded(Loaded loaded) {
    m_has_more = static_cast<int>(loaded.tasks.size()) >= kPageSize;
    if (loaded.more) {
        m_tasks.insert(m_tasks.end(), loaded.tasks.begin(), loaded.tasks.end());
        if (m_stack->rows()) {
            m_model->append_tasks(loaded.tasks);
        }
        m_stack->append_items(m_tasks.size());
        m_more->setVisible(m_has_more);
    } else {
        m_tasks = std::move(loaded.tasks);
        redraw();
    }
    emit tasks_shown();
}

void TasksPanel::redraw() {
    // Only the view on screen holds the items; the other is filled when switched to.
    m_model->set_tasks(m_stack->rows() ? m_tasks : std::vector<TaskItem>{});
    m_stack->show_items(m_tasks.size(), [this](std::size_t index, QWidget* host) {
        return new TaskCard(m_tasks[index], this, host);
    });
    m_more->setVisible(m_has_more);
    update_empty();
}

void TasksPanel::update_empty() {
    const bool empty = m_tasks.empty();
    m_empty->setText(m_search->text().trimmed().isEmpty() ? QStringLiteral("Задач пока нет")
                                                          : QStringLiteral("Ничего не найдено"));
    m_empty->setVisible(empty);
    m_stack->setVisible(!empty);
}

const TaskItem* TasksPanel::find_task(std::int64_t task_id) const {
    for (const TaskItem& task : m_tasks) {
        if (task.id == task_id) {
            return &task;
        }
    }
    return nullptr;
}

void TasksPanel::after_change() {
    // The terminal's tab of tasks for sale follows.
    emit app_events().tasks_changed();
    refresh();
}

void TasksPanel::create_task() {
    open_form(std::nullopt);
}

void TasksPanel::edit_task(std::int64_t task_id) {
    if (const TaskItem* task = find_task(task_id)) {
        open_form(*task);
    }
}

void TasksPanel::open_form(std::optional<TaskItem> task) {
    // A failed read of the employees leaves the list empty: the form then says how to add one.
    call_runner().run<QStringList>(
        this, QStringLiteral("performers"),
        {.work = [](ApiClient& api) { return active_performers(StaffApi(api).employees()); },
         .done = [this, task](QStringList performers) { save_form(task, performers); },
         .failed = [this, task](const QString&) { save_form(task, {}); },
         .busy = {m_add}});
}

void TasksPanel::save_form(const std::optional<TaskItem>& task, const QStringList& performers) {
    TaskDialog dialog(task, performers, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    const nlohmann::json body = dialog.payload();
    const std::optional<std::int64_t> id =
        task ? std::optional<std::int64_t>(task->id) : std::nullopt;
    const QString failure =
        id ? QStringLiteral("Не удалось сохранить:\n") : QStringLiteral("Не удалось создать:\n");
    run_page_change(this, QStringLiteral("save"), kTitle,
                    {.work =
                         [body, id](ApiClient& api) {
                             if (id) {
                                 TaskApi(api).update_task(*id, body);
                             } else {
                                 TaskApi(api).create_task(body);
                             }
                         },
                     .done =
                         [this, id] {
                             if (!id) {
                                 set_state_property(m_active_button, "active", true);
                                 set_state_property(m_history_button, "active", false);
                                 m_active = true;
                             }
                             after_change();
                         },
                     .failure = failure,
                     .busy = {m_add, m_table, m_stack->grid()->host()}});
}

void TasksPanel::change_task(const QString& key, std::function<void(ApiClient&)> work,
                             const QString& failure) {
    run_page_change(this, key, kTitle,
                    {.work = std::move(work),
                     .done = [this] { after_change(); },
                     .failure = failure,
                     .busy = {m_add, m_table, m_stack->grid()->host()}});
}

void TasksPanel::complete_task(std::int64_t task_id) {
    const TaskItem* task = find_task(task_id);
    if (!task) {
        return;
    }
    const QString title = QStringLiteral("Завершить задачу");
    bool yes = false;
    if (task->sale_price <= 0) {
        yes = AppMessageBox::question(
                  this, title,
                  QStringLiteral("У задачи №%1 не указана стоимость.\nПосле завершения она не "
                                 "попадёт в Терминал → Задачи для продажи.\n\nВсё равно завершить?")
                      .arg(task->number)) == AppMessageBox::Yes;
    } else {
        yes = ask_confirm(this, title,
                          QStringLiteral("Отметить задачу №%1 «%2» как выполненную?\nОна появится "
                                         "в Терминале во вкладке «Задачи» для продажи.")
                              .arg(task->number)
                              .arg(task->title),
                          QStringLiteral("Завершить"), QStringLiteral("Отмена"));
    }
    if (!yes) {
        return;
    }
    change_task(
        QStringLiteral("complete"),
        [task_id](ApiClient& api) { TaskApi(api).complete_task(task_id); },
        QStringLiteral("Не удалось завершить:\n"));
}

void TasksPanel::delete_task(std::int64_t task_id) {
    const TaskItem* task = find_task(task_id);
    if (!task || !ask_confirm(this, QStringLiteral("Удалить задачу"),
                              QStringLiteral("Удалить задачу №%1 «%2»?\nЭто действие нельзя "
                                             "отменить.")
                                  .arg(task->number)
                                  .arg(task->title),
                              QStringLiteral("Удалить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    change_task(
        QStringLiteral("delete"), [task_id](ApiClient& api) { TaskApi(api).delete_task(task_id); },
        QStringLiteral("Не удалось удалить:\n"));
}

void TasksPanel::print_task(std::int64_t task_id) {
    const TaskItem* task = find_task(task_id);
    if (!task) {
        return;
    }
    const PrintedTask slip{.number = QString::number(task->number),
                           .title = task->title,
                           .status = task->status,
                           .status_label = task->status_label,
                           .client_name = task->client,
                           .client_phone = task->phone,
                           .cost = task->cost,
                           .deadline = task->deadline,
                           .performer = task->performer,
                           .description = task->description};
    try {
        app::print_task(slip, this);
    } catch (const std::exception& error) {
        AppMessageBox::warning(this, kTitle,
                               QStringLiteral("Не удалось напечатать:\n") + error.what());
    }
}

void TasksPanel::open_details(std::int64_t task_id) {
    const TaskItem* task = find_task(task_id);
    if (!task) {
        return;
    }
    DetailsDialog dialog(QStringLiteral("Задача №%1").arg(task->number),
                         {{QStringLiteral("Статус"), task->status_label},
                          {QStringLiteral("Название"), task->title},
                          {QStringLiteral("Клиент"), task->client},
                          {QStringLiteral("Телефон"), task->phone},
                          {QStringLiteral("Стоимость"), task->cost},
                          {QStringLiteral("Цена продажи"),
                           task->sale_price > 0 ? money_text(task->sale_price) : QString()},
                          {QStringLiteral("Срок"), task->deadline},
                          {QStringLiteral("Ответственный"), task->performer}},
                         task->description, QStringLiteral("Описание"), this);
    run_dialog(dialog);
}

}  // namespace vendello::app
