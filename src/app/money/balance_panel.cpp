#include "app/money/balance_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/money/balance_cards.h"
#include "app/money/balance_texts.h"
#include "app/money/journal_delegate.h"
#include "app/money/journal_model.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/scrolling_content.h"
#include "app/ui/search_pause.h"
#include "app/ui/styled_button.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr int kSearchDelayMs = 200;

struct MetricLook {
    const char* label;
    const char* icon;
    const char* icon_colour;
};
constexpr MetricLook kMetricLooks[] = {
    {"НАЛИЧНЫЕ", "₽", ""},     {"БЕЗНАЛИЧНЫЕ", "▤", ""},
    {"ОБЩИЙ БАЛАНС", "₽", ""}, {"ПРИХОД ЗА ПЕРИОД", "↑", "#22A06B"},
    {"РАСХОД", "↓", "#E15252"},  {"ИТОГО ЗА ПЕРИОД", "#", "#6E4BF8"}};

QLabel* heading(const QString& text, int size, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    label->setFont(font_head(size, QFont::Bold));
    return label;
}

}  // namespace

struct BalancePanel::Loaded {
    std::vector<backend::AccountOut> accounts;
    backend::OperationSummaryOut summary;
    std::vector<backend::OperationOut> journal;
    int debtors = 0;
};

BalancePanel::BalancePanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    setObjectName(QStringLiteral("balanceRoot"));
    set_style_class(this, "balanceRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    m_last = QDate::currentDate();
    m_first = m_last.addDays(-13);
    const auto [content, layout] =
        add_scrolling_content(this, QStringLiteral("balanceContent"), 16);
    build_header(content, layout);

    auto* grid = new QGridLayout();
    grid->setSpacing(14);
    for (int i = 0; i < 6; ++i) {
        const MetricLook& look = kMetricLooks[i];
        auto* card = new MetricCard(QString::fromUtf8(look.label), QString::fromUtf8(look.icon),
                                    QString::fromUtf8(look.icon_colour), content);
        card->setObjectName(QStringLiteral("balanceMetric%1").arg(i));
        m_metrics.push_back(card);
        grid->addWidget(card, i / 3, i % 3);
    }
    for (int c = 0; c < 3; ++c) {
        grid->setColumnStretch(c, 1);
    }
    layout->addLayout(grid);

    auto* accounts_header = new QHBoxLayout();
    auto* accounts_titles = new QVBoxLayout();
    accounts_titles->addWidget(heading(QStringLiteral("Счета"), 18, content));
    auto* accounts_hint =
        new QLabel(QStringLiteral("Нажмите на счёт, чтобы фильтровать операции"), content);
    set_style_class(accounts_hint, "balanceMuted");
    accounts_titles->addWidget(accounts_hint);
    // The hint stays under its heading however tall the buttons beside them stand.
    accounts_titles->addStretch(1);
    accounts_header->addLayout(accounts_titles, 1);
    auto* actions = new QVBoxLayout();
    m_create = styled_button(QStringLiteral("+  Создать счёт"), "primaryBtn", content,
                             QStringLiteral("balanceCreateAccountBtn"));
    connect(m_create, &QPushButton::clicked, this, &BalancePanel::create_account);
    actions->addWidget(m_create);
    m_filter_button =
        styled_button(QString(), "accountsFilterBtn", content, QStringLiteral("accountsFilterBtn"));
    m_filter_button->setMinimumHeight(54);
    connect(m_filter_button, &QPushButton::clicked, this, &BalancePanel::clear_account_filter);
    actions->addWidget(m_filter_button);
    m_transfer = styled_button(QStringLiteral("⇄  Перевод между счетами"), "accountsFilterBtn",
                               content, QStringLiteral("balanceTransferBtn"));
    connect(m_transfer, &QPushButton::clicked, this, &BalancePanel::transfer);
    actions->addWidget(m_transfer);
    accounts_header->addLayout(actions);
    layout->addLayout(accounts_header);

    m_cards_host = new QWidget(content);
    m_cards = new QHBoxLayout(m_cards_host);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    m_no_accounts =
        new QLabel(QStringLiteral("Счетов пока нет. Нажмите «Создать счёт»."), m_cards_host);
    set_style_class(m_no_accounts, "balanceMuted");
    m_cards->addWidget(m_no_accounts);
    m_cards->addStretch(1);
    layout->addWidget(m_cards_host);

    auto* tabs = new QHBoxLayout();
    m_debtors = styled_button(QStringLiteral("Должники  0"), "balanceSubTab", content,
                              QStringLiteral("balanceDebtorsTab"));
    m_creditors = styled_button(QStringLiteral("Кредиторы  0"), "balanceSubTab", content,
                                QStringLiteral("balanceCreditorsTab"));
    m_repayments = styled_button(QStringLiteral("История погашений"), "balanceSubTab", content,
                                 QStringLiteral("balanceRepaymentsTab"));
    set_state_property(m_debtors, "active", true);
    set_state_property(m_creditors, "active", false);
    set_state_property(m_repayments, "active", false);
    connect(m_debtors, &QPushButton::clicked, this, &BalancePanel::open_debtors);
    connect(m_creditors, &QPushButton::clicked, this, [this] {
        AppMessageBox::information(this, QStringLiteral("Кредиторы"),
                                   QStringLiteral("Кредиторов пока нет."));
    });
    connect(m_repayments, &QPushButton::clicked, this, &BalancePanel::open_repayments);
    tabs->addWidget(m_debtors);
    tabs->addWidget(m_creditors);
    tabs->addWidget(m_repayments);
    tabs->addStretch(1);
    layout->addLayout(tabs);

    auto* journal_header = new QHBoxLayout();
    m_journal_title = heading(QString(), 16, content, QStringLiteral("balanceJournalTitle"));
    journal_header->addWidget(m_journal_title, 1);
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("balanceSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск: товар, клиент, дата, время..."));
    m_search->setAccessibleName(QStringLiteral("Поиск операций"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(280);
    m_search->setMaximumWidth(380);
    journal_header->addWidget(m_search);
    layout->addLayout(journal_header);
    m_search_timer = pause_search(m_search, kSearchDelayMs, this, [this] { apply_search(); });

    m_journal_note = new QLabel(content);
    m_journal_note->setObjectName(QStringLiteral("balanceJournalNote"));
    set_style_class(m_journal_note, "balanceMuted");
    m_journal_note->setMinimumHeight(60);
    m_journal_note->setAlignment(Qt::AlignCenter);
    m_journal_note->hide();
    layout->addWidget(m_journal_note);
    m_journal = new JournalModel(this);
    m_journal_view = new QListView(content);
    m_journal_view->setObjectName(QStringLiteral("balanceJournal"));
    m_journal_view->setAccessibleName(QStringLiteral("Операции"));
    m_journal_view->setModel(m_journal);
    m_journal_view->setItemDelegate(new JournalDelegate(m_journal_view));
    m_journal_view->setMouseTracking(true);
    m_journal_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_journal_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_journal_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_journal_view->setFrameShape(QFrame::NoFrame);
    m_journal_view->setCursor(Qt::PointingHandCursor);
    connect(m_journal_view, &QListView::clicked, this,
            [this](const QModelIndex& index) { open_operation(index.row()); });
    layout->addWidget(m_journal_view);
    m_more = styled_button(QStringLiteral("Показать ещё"), "secondaryBtn", content,
                           QStringLiteral("balanceMoreBtn"));
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &BalancePanel::show_more);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // Money moves at the cash desk and elsewhere; the page follows when it is next drawn.
    connect(&app_events(), &AppEvents::sale_completed, this, &Page::schedule_refresh);
    update_filter_button();
    update_journal_notes();
}

void BalancePanel::build_header(QWidget* content, QVBoxLayout* layout) {
    auto* header = new QHBoxLayout();
    header->addWidget(heading(kTitle, 28, content, QStringLiteral("balancePageTitle")));
    header->addStretch(1);
    auto* reload = styled_button(QStringLiteral("Обновить"), "linkBtn", content,
                                 QStringLiteral("balanceRefreshBtn"));
    connect(reload, &QPushButton::clicked, this, &BalancePanel::refresh);
    header->addWidget(reload);
    layout->addLayout(header);

    auto* periods = new QHBoxLayout();
    const QStringList& labels = balance_period_labels();
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = styled_button(labels[i], "periodBtn", content,
                                     QStringLiteral("balancePeriod%1").arg(i));
        connect(button, &QPushButton::clicked, this,
                [this, i] { set_period(static_cast<BalancePeriod>(i)); });
        m_period_buttons.push_back(button);
        periods->addWidget(button);
    }
    periods->addStretch(1);
    layout->addLayout(periods);

    m_interval_row = new QWidget(content);
    auto* interval = new QHBoxLayout(m_interval_row);
    interval->setContentsMargins(0, 0, 0, 0);
    interval->addWidget(new QLabel(QStringLiteral("С"), m_interval_row));
    m_from_edit = new IntervalDateEdit(m_interval_row);
    m_from_edit->setDate(m_first);
    interval->addWidget(m_from_edit);
    interval->addWidget(new QLabel(QStringLiteral("по"), m_interval_row));
    m_to_edit = new IntervalDateEdit(m_interval_row);
    m_to_edit->setDate(m_last);
    interval->addWidget(m_to_edit);
    auto* show = styled_button(QStringLiteral("Показать"), "primaryBtn", m_interval_row,
                               QStringLiteral("balanceIntervalShowBtn"));
    show->setFixedHeight(40);
    connect(show, &QPushButton::clicked, this, &BalancePanel::show_interval);
    interval->addWidget(show);
    interval->addStretch(1);
    // Two date fields on one page: each part gets a name of its own.
    for (auto [edit, name, label] : {std::tuple{m_from_edit, "balanceDateFrom", "Период с"},
                                     std::tuple{m_to_edit, "balanceDateTo", "Период по"}}) {
        edit->date_edit()->setObjectName(QLatin1String(name));
        edit->date_edit()->setAccessibleName(QString::fromUtf8(label));
        edit->calendar_button()->setObjectName(QLatin1String(name) + QStringLiteral("Calendar"));
    }
    m_interval_row->hide();
    layout->addWidget(m_interval_row);
    const auto dates_changed = [this] {
        m_first = m_from_edit->date();
        m_last = m_to_edit->date();
        m_hint->setText(balance_period_hint(m_period, m_first, m_last));
    };
    connect(m_from_edit, &IntervalDateEdit::dateChanged, this, dates_changed);
    connect(m_to_edit, &IntervalDateEdit::dateChanged, this, dates_changed);

    m_hint = new QLabel(balance_period_hint(m_period, m_first, m_last), content);
    m_hint->setObjectName(QStringLiteral("balancePeriodHint"));
    set_style_class(m_hint, "balancePeriodHint");
    layout->addWidget(m_hint);
    for (std::size_t i = 0; i < m_period_buttons.size(); ++i) {
        set_state_property(m_period_buttons[i], "active", static_cast<int>(i) == int(m_period));
    }
}

JournalQuery BalancePanel::journal_query() const {
    const PeriodBounds bounds =
        balance_period_bounds(m_period, QDateTime::currentDateTime(), m_first, m_last);
    JournalQuery query;
    query.date_from = bounds.from.toStdString();
    query.date_to = bounds.to.toStdString();
    query.account_id = m_filter;
    return query;
}

void BalancePanel::refresh() {
    m_search_timer->stop();
    JournalQuery query = journal_query();
    JournalQuery figures = query;
    query.search = m_search->text().trimmed().toStdString();
    call_runner().run<Loaded>(
        this, QStringLiteral("load"),
        {.work =
             [query, figures](ApiClient& api) {
                 MoneyApi money(api);
                 Loaded loaded;
                 loaded.accounts = money.accounts();
                 // A filter on an account no longer listed is dropped with it.
                 JournalQuery page = query;
                 JournalQuery sums = figures;
                 if (page.account_id &&
                     std::none_of(loaded.accounts.begin(), loaded.accounts.end(),
                                  [&](const auto& a) { return a.id == *page.account_id; })) {
                     page.account_id.reset();
                     sums.account_id.reset();
                 }
                 loaded.summary = money.journal_summary(sums);
                 loaded.journal = money.journal_page(page, kJournalPage);
                 loaded.debtors = static_cast<int>(money.debtors().size());
                 return loaded;
             },
         .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
         .failed = [this](const QString& error) { show_failure(error); }});
}

void BalancePanel::show_loaded(Loaded loaded) {
    m_accounts = std::move(loaded.accounts);
    if (m_filter && !find_account(*m_filter)) {
        m_filter.reset();
    }
    show_accounts();
    show_metrics(loaded.summary);
    m_more_rows = static_cast<int>(loaded.journal.size()) >= kJournalPage;
    m_journal->set_operations(std::move(loaded.journal), QDate::currentDate());
    update_journal_notes();
    m_debtors->setText(QStringLiteral("Должники  %1").arg(loaded.debtors));
    update_filter_button();
    emit balance_shown();
}

void BalancePanel::show_failure(const QString& error) {
    m_accounts.clear();
    show_accounts();
    show_metrics({});
    m_more_rows = false;
    m_journal->set_operations({}, QDate::currentDate());
    update_journal_notes();
    AppMessageBox::warning(this, kTitle,
                           QStringLiteral("Не удалось загрузить данные:\n%1").arg(error));
}

void BalancePanel::apply_search() {
    m_search_timer->stop();
    JournalQuery query = journal_query();
    if (m_filter && !find_account(*m_filter)) {
        query.account_id.reset();
    }
    query.search = m_search->text().trimmed().toStdString();
    call_runner().run<std::vector<backend::OperationOut>>(
        this, QStringLiteral("journal"),
        {.work =
             [query](ApiClient& api) { return MoneyApi(api).journal_page(query, kJournalPage); },
         .done =
             [this](std::vector<backend::OperationOut> rows) {
                 m_more_rows = static_cast<int>(rows.size()) >= kJournalPage;
                 m_journal->set_operations(std::move(rows), QDate::currentDate());
                 update_journal_notes();
                 emit balance_shown();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось загрузить данные:\n%1").arg(error));
             }});
}

void BalancePanel::show_more() {
    if (m_journal->operations().empty()) {
        return;
    }
    JournalQuery query = journal_query();
    query.search = m_search->text().trimmed().toStdString();
    query.before_id = m_journal->operations().back().id;
    call_runner().run<std::vector<backend::OperationOut>>(
        this, QStringLiteral("more"),
        {.work =
             [query](ApiClient& api) { return MoneyApi(api).journal_page(query, kJournalPage); },
         .done =
             [this](std::vector<backend::OperationOut> rows) {
                 m_more_rows = static_cast<int>(rows.size()) >= kJournalPage;
                 m_journal->append_operations(std::move(rows));
                 update_journal_notes();
                 emit balance_shown();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось загрузить данные:\n%1").arg(error));
             },
         .busy = {m_more}});
}

void BalancePanel::show_accounts() {
    for (AccountCard* card : m_cards_host->findChildren<AccountCard*>(Qt::FindDirectChildrenOnly)) {
        m_cards->removeWidget(card);
        delete card;
    }
    m_no_accounts->setVisible(m_accounts.empty());
    int at = 0;
    for (const auto& account : m_accounts) {
        auto* card = new AccountCard(account, m_filter == account.id, m_cards_host);
        connect(card, &AccountCard::selected, this, &BalancePanel::select_account);
        connect(card, &AccountCard::adjust_requested, this, &BalancePanel::adjust_account);
        connect(card, &AccountCard::hide_requested, this, &BalancePanel::hide_account);
        m_cards->insertWidget(at++, card);
    }
}

void BalancePanel::show_metrics(const backend::OperationSummaryOut& summary) {
    double cash = 0;
    double bank = 0;
    for (const auto& account : m_accounts) {
        (account.kind == "cash" ? cash : bank) += account.balance;
    }
    const bool dark = is_dark();
    const QString green = QStringLiteral("#22A06B");
    const QString red = QStringLiteral("#E15252");
    const QString green_bg = dark ? QStringLiteral("#143026") : QStringLiteral("#E3F6EC");
    m_metrics[0]->set_value(signed_money_text(cash), green, green_bg);
    m_metrics[1]->set_value(signed_money_text(bank), QStringLiteral("#6E4BF8"),
                            dark ? QStringLiteral("#2A2440") : QStringLiteral("#EDE9FE"));
    m_metrics[2]->set_value(signed_money_text(cash + bank), ink(), soft());
    m_metrics[3]->set_value(flow_text(summary.income), green, green_bg);
    m_metrics[4]->set_value(flow_text(-summary.expense), red,
                            dark ? QStringLiteral("#3A1F24") : QStringLiteral("#FEE2E2"));
    m_metrics[5]->set_value(flow_text(summary.total), summary.total < 0 ? red : ink(), soft());
}

QString BalancePanel::metric(const QString& label) const {
    for (const MetricCard* card : m_metrics) {
        if (card->label() == label) {
            return card->value();
        }
    }
    return {};
}

void BalancePanel::update_journal_notes() {
    const QString hint = balance_period_hint(m_period, m_first, m_last);
    const backend::AccountOut* account = m_filter ? find_account(*m_filter) : nullptr;
    m_journal_title->setText(
        account
            ? QStringLiteral("Операции · %1 (%2)").arg(QString::fromStdString(account->name), hint)
            : QStringLiteral("Операции (%1)").arg(hint));
    QString note;
    if (m_journal->shown_rows() == 0 && !m_more_rows) {
        note = QStringLiteral("Нет операций по счетам за выбранный период.");
    } else if (m_more_rows) {
        note = QStringLiteral("Показаны первые %1 операций. Уточните период или поиск.")
                   .arg(m_journal->operations().size());
    }
    m_journal_note->setText(note);
    m_journal_note->setVisible(!note.isEmpty());
    m_more->setVisible(m_more_rows);
    int height = 0;
    for (int row = 0; row < m_journal->rowCount(); ++row) {
        height += m_journal_view->sizeHintForRow(row);
    }
    m_journal_view->setFixedHeight(height + 2);
    m_journal_view->setVisible(m_journal->rowCount() > 0);
}

void BalancePanel::update_filter_button() {
    const backend::AccountOut* account = m_filter ? find_account(*m_filter) : nullptr;
    m_filter_button->setText(account ? QStringLiteral("Счёт: %1\nНажмите, чтобы сбросить")
                                           .arg(QString::fromStdString(account->name))
                                     : QStringLiteral("Все счета\nОперации по всем счетам"));
    set_state_property(m_filter_button, "active", account == nullptr);
    m_filter_button->setAccessibleName(m_filter_button->text().section(QLatin1Char('\n'), 0, 0));
}

const backend::AccountOut* BalancePanel::find_account(std::int64_t account_id) const {
    const auto it = std::find_if(m_accounts.begin(), m_accounts.end(),
                                 [account_id](const auto& a) { return a.id == account_id; });
    return it == m_accounts.end() ? nullptr : &*it;
}

void BalancePanel::set_period(BalancePeriod period) {
    m_period = period;
    for (std::size_t i = 0; i < m_period_buttons.size(); ++i) {
        set_state_property(m_period_buttons[i], "active", static_cast<int>(i) == int(period));
    }
    m_interval_row->setVisible(period == BalancePeriod::interval);
    m_hint->setText(balance_period_hint(m_period, m_first, m_last));
    emit period_changed(balance_period_labels().value(int(period)));
    refresh();
}

void BalancePanel::set_interval(QDate first, QDate last) {
    m_from_edit->setDate(first);
    m_to_edit->setDate(last);
}

void BalancePanel::show_interval() {
    if (m_last < m_first) {
        std::swap(m_first, m_last);
        for (auto [edit, day] : {std::pair{m_from_edit, m_first}, std::pair{m_to_edit, m_last}}) {
            edit->blockSignals(true);
            edit->setDate(day);
            edit->blockSignals(false);
        }
        m_hint->setText(balance_period_hint(m_period, m_first, m_last));
    }
    refresh();
}

void BalancePanel::select_account(std::int64_t account_id) {
    if (m_filter == account_id) {
        m_filter.reset();
    } else {
        m_filter = account_id;
    }
    refresh();
}

void BalancePanel::clear_account_filter() {
    m_filter.reset();
    refresh();
}

}  // namespace vendello::app
