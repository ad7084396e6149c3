#include "app/terminal/return_goods_dialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/main_pc.h"
#include "app/api/money_api.h"
#include "app/api/sales_api.h"
#include "app/devices/print_format.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Возврат");
// The limit applies to the request, before sales with nothing to return are dropped, so the list
// may be shorter. A sale outside it can still be reached by typing its number.
constexpr int kCandidateLimit = 200;
// The same threshold as in has_returnable, applied here to each line on its own.
constexpr double kLeftTolerance = 0.009;
// Carries the sale id on a row and also marks the frame as a row for eventFilter.
constexpr const char* kSaleIdProperty = "sale_id";

QLabel* styled_label(const QString& text, const char* style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, style);
    return label;
}

// The scroll area takes ownership of the host. With the horizontal bar off and the host resized to
// the viewport, long names have to wrap instead of scrolling sideways.
QScrollArea* frameless_scroll(QWidget* host, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(host);
    return scroll;
}

// Handles widgets and stretches, the two kinds of item put directly into these layouts; a nested
// layout would lose its item but leave its widgets behind. takeAt hands over the item, and
// deleting it does not delete the widget.
void clear_layout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deletion waits for the event loop because the caller may be running inside a signal
            // of one of these widgets, as when "Показать ещё" rebuilds the list that contains it.
            // Hiding first takes the old widget off the screen meanwhile.
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

// The order matters: load hands m_submit to the runner, and its callbacks fill widgets that build
// creates.
ReturnGoodsDialog::ReturnGoodsDialog(QWidget* parent) : QDialog(parent) {
    build();
    load();
}

void ReturnGoodsDialog::build() {
    QVBoxLayout* layout = build_dialog_frame(this, QStringLiteral("Возврат товара"),
                                             QStringLiteral("appDialog"), 580);
    setMinimumSize(580, 720);

    layout->addWidget(make_muted_label(
        QStringLiteral(
            "Выберите продажу, укажите количество к возврату и счёт для возврата денег."),
        this));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("returnSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию товара, клиенту…"));
    m_search->setAccessibleName(QStringLiteral("Поиск продажи"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_rows_limit = kRowsPerPage;
        rebuild_sales();
        const auto number = sale_number_in(text);
        const bool listed = number && std::any_of(m_candidates.begin(), m_candidates.end(),
                                                  [&](const auto& s) { return s.id == *number; });
        if (number && !listed && (!m_number || m_number->id != *number)) {
            look_up_number(*number);
        }
    });
    layout->addWidget(m_search);

    auto* sales_card = new QFrame(this);
    set_style_class(sales_card, "opsGroupCard");
    auto* sales_card_layout = new QVBoxLayout(sales_card);
    sales_card_layout->setContentsMargins(0, 0, 0, 8);
    sales_card_layout->setSpacing(0);
    auto* sales_head = styled_label(QStringLiteral("ПРОДАЖА"), "pageColHead", sales_card);
    sales_head->setContentsMargins(16, 12, 16, 4);
    sales_card_layout->addWidget(sales_head);
    auto* sales_host = new QWidget(sales_card);
    m_sales_layout = new QVBoxLayout(sales_host);
    m_sales_layout->setContentsMargins(0, 0, 0, 0);
    m_sales_layout->setSpacing(0);
    auto* sales_scroll = frameless_scroll(sales_host, sales_card);
    sales_scroll->setMinimumHeight(120);
    sales_scroll->setMaximumHeight(160);
    sales_card_layout->addWidget(sales_scroll);
    layout->addWidget(sales_card);

    m_selected_line = make_muted_label(QStringLiteral("Продажа не выбрана"), this);
    layout->addWidget(m_selected_line);

    auto* lines_head = new QHBoxLayout();
    auto* lines_title = new QLabel(QStringLiteral("Товары к возврату"), this);
    lines_title->setFont(font_body(13, QFont::DemiBold));
    lines_head->addWidget(lines_title);
    lines_head->addStretch(1);
    m_return_all = new QPushButton(QStringLiteral("Вернуть всё"), this);
    m_return_all->setObjectName(QStringLiteral("returnAllBtn"));
    set_style_class(m_return_all, "secondaryBtn");
    m_return_all->setCursor(Qt::PointingHandCursor);
    m_return_all->setAutoDefault(false);
    name_by_text(m_return_all);
    connect(m_return_all, &QPushButton::clicked, this, &ReturnGoodsDialog::return_all);
    lines_head->addWidget(m_return_all);
    layout->addLayout(lines_head);

    auto* lines_card = new QFrame(this);
    set_style_class(lines_card, "opsGroupCard");
    auto* lines_card_layout = new QVBoxLayout(lines_card);
    lines_card_layout->setContentsMargins(10, 10, 10, 10);
    lines_card_layout->setSpacing(8);
    auto* lines_host = new QWidget(lines_card);
    m_lines_layout = new QVBoxLayout(lines_host);
    m_lines_layout->setContentsMargins(0, 0, 0, 0);
    m_lines_layout->setSpacing(10);
    auto* lines_scroll = frameless_scroll(lines_host, lines_card);
    lines_scroll->setMinimumHeight(280);
    lines_card_layout->addWidget(lines_scroll);
    layout->addWidget(lines_card, 2);

    auto* form = new QFormLayout();
    form->setSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft);
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("returnAccount"));
    auto* account_label = styled_label(QStringLiteral("Счёт возврата *"), "dialogFormLabel", this);
    name_by_label(m_account, account_label);
    form->addRow(account_label, m_account);
    m_note = new QLineEdit(this);
    limit_to_text(m_note);
    m_note->setObjectName(QStringLiteral("returnNote"));
    m_note->setPlaceholderText(QStringLiteral("Комментарий (необязательно)"));
    auto* note_label = styled_label(QStringLiteral("Комментарий"), "dialogFormLabel", this);
    name_by_label(m_note, note_label);
    form->addRow(note_label, m_note);
    layout->addLayout(form);

    m_estimate = new QLabel(this);
    m_estimate->setObjectName(QStringLiteral("returnEstimate"));
    m_estimate->setFont(font_head(15, QFont::Bold));
    layout->addWidget(m_estimate);

    m_submit = add_dialog_buttons(this, layout, QStringLiteral("Оформить возврат"), {},
                                  QStringLiteral("returnSubmitBtn"));
    connect(m_submit, &QPushButton::clicked, this, &ReturnGoodsDialog::submit);

    rebuild_lines();
    update_estimate();
}

// The two requests are independent and may finish in either order. A failure of the accounts is
// shown as an empty account list without a message, while a failure of the sales is reported to
// the cashier.
void ReturnGoodsDialog::load() {
    call_runner().run<std::vector<backend::AccountOut>>(
        this, QStringLiteral("accounts"),
        {.work = [](ApiClient& api) { return MoneyApi(api).accounts(); },
         .done = [this](std::vector<backend::AccountOut> accounts) { show_accounts(accounts); },
         .failed = [this](const QString&) { show_accounts({}); },
         .busy = {m_submit}});
    call_runner().run<std::vector<backend::SaleOut>>(
        this, QStringLiteral("sales"),
        {.work = [](ApiClient& api) { return SalesApi(api).sales(kCandidateLimit); },
         .done =
             [this](std::vector<backend::SaleOut> sales) {
                 // Filtered once on arrival, so every later search and page works on sales that
                 // still have something to return.
                 std::erase_if(sales, [](const auto& sale) { return !has_returnable(sale); });
                 m_candidates = std::move(sales);
                 rebuild_sales();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось загрузить продажи:\n%1").arg(error));
                 m_candidates.clear();
                 rebuild_sales();
             },
         .busy = {m_submit}});
}

void ReturnGoodsDialog::show_accounts(const std::vector<backend::AccountOut>& accounts) {
    m_accounts = accounts;
    m_account->clear();
    for (const backend::AccountOut& account : m_accounts) {
        // The id is stored as qint64, the same type show_sale uses when it searches the entries
        // with findData.
        m_account->addItem(return_account_entry(account), QVariant::fromValue<qint64>(account.id));
    }
    if (m_accounts.empty()) {
        // This entry carries no data, which is how submit tells it from a real account and leaves
        // the account out of the request.
        m_account->addItem(QStringLiteral("Нет счетов — создайте во вкладке «Баланс»"));
    }
}

// Redraws the list from the search text, the loaded sales and the last number lookup. An exact
// number match comes first, followed by the sales whose text contains the search: typing 12 puts
// sale 12 on top and then, for example, a sale with a total containing 12. It is safe to call
// again at any time after build.
void ReturnGoodsDialog::rebuild_sales() {
    clear_layout(m_sales_layout);
    // The old row frames are already due for deletion, so mark_selected must not find them here
    // any more.
    m_rows.clear();
    m_more_sales = nullptr;
    const QString search = m_search->text();
    const std::optional<std::int64_t> number = sale_number_in(search);
    bool noted = false;
    if (number) {
        const auto listed = std::find_if(m_candidates.begin(), m_candidates.end(),
                                         [&](const auto& sale) { return sale.id == *number; });
        if (listed != m_candidates.end()) {
            add_sale_row(*listed);
        } else if (m_number && m_number->id == *number) {
            if (!m_number->sale) {
                add_list_note(QStringLiteral("Продажа #%1 не найдена.").arg(*number));
                noted = true;
            } else if (!has_returnable(*m_number->sale)) {
                add_list_note(QStringLiteral("Продажа #%1: возвращать нечего.").arg(*number));
                noted = true;
            } else {
                add_sale_row(*m_number->sale);
            }
        }
    }
    bool more = false;
    for (const backend::SaleOut& sale : m_candidates) {
        // The exact match was added above, so it is skipped here to avoid a second row.
        if ((number && sale.id == *number) || !sale_matches_search(sale, search)) {
            continue;
        }
        // Checked after the match test, so the button appears only when a further matching sale
        // exists. If the matches fill the page exactly, the loop ends without it. The row added by
        // number counts towards the limit too.
        if (static_cast<int>(m_rows.size()) >= m_rows_limit) {
            more = true;
            break;
        }
        add_sale_row(sale);
    }
    // A note about the typed number already explains the empty list, so the general text is left
    // out.
    if (m_rows.empty() && !noted) {
        auto* empty = styled_label(QStringLiteral("Нет продаж для возврата"), "dialogMuted",
                                   m_sales_layout->parentWidget());
        empty->setContentsMargins(16, 14, 16, 14);
        m_sales_layout->addWidget(empty);
    }
    if (more) {
        m_more_sales =
            new QPushButton(QStringLiteral("Показать ещё"), m_sales_layout->parentWidget());
        m_more_sales->setObjectName(QStringLiteral("returnMoreSalesBtn"));
        set_style_class(m_more_sales, "secondaryBtn");
        m_more_sales->setAutoDefault(false);
        name_by_text(m_more_sales);
        connect(m_more_sales, &QPushButton::clicked, this, [this] {
            m_rows_limit += kRowsPerPage;
            rebuild_sales();
        });
        m_sales_layout->addWidget(m_more_sales, 0, Qt::AlignHCenter);
    }
    m_sales_layout->addStretch(1);
}

void ReturnGoodsDialog::look_up_number(std::int64_t id) {
    // Only a missing sale is an answer here; any other failure leaves the list as it is.
    call_runner().run<std::optional<backend::SaleOut>>(
        this, QStringLiteral("number"),
        {.work = [id](ApiClient& api) -> std::optional<backend::SaleOut> {
             try {
                 return SalesApi(api).get_sale(id);
             } catch (const ApiStatusError& e) {
                 if (e.status() == 404) {
                     // An empty result travels through the normal answer path, so "not found" is
                     // remembered for this number just like a found sale.
                     return std::nullopt;
                 }
                 throw;
             }
         },
         .done =
             [this, id](std::optional<backend::SaleOut> sale) {
                 // The id is kept with the answer because the search text may have changed while
                 // the request ran; rebuild_sales compares the two before showing it.
                 m_number = NumberLookup{id, std::move(sale)};
                 rebuild_sales();
             }});
}

void ReturnGoodsDialog::add_list_note(const QString& text) {
    QLabel* note = make_muted_label(text, m_sales_layout->parentWidget());
    note->setObjectName(QStringLiteral("returnListNote"));
    note->setContentsMargins(16, 14, 16, 14);
    m_sales_layout->addWidget(note);
}

void ReturnGoodsDialog::add_sale_row(const backend::SaleOut& sale) {
    auto* row = new QFrame(m_sales_layout->parentWidget());
    row->setObjectName(QStringLiteral("returnSaleRow"));
    set_style_class(row, "opsRowInner");
    row->setProperty("clickable", QStringLiteral("true"));
    row->setProperty(kSaleIdProperty, QVariant::fromValue<qint64>(sale.id));
    const std::int64_t sale_id = sale.id;
    make_selectable_row(row, QEvent::MouseButtonRelease, [this, sale_id] { select_sale(sale_id); });
    const QString title = return_sale_title(sale);
    const QString description = return_sale_description(sale);
    row->setAccessibleName(title);
    row->setAccessibleDescription(description);

    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(16, 10, 16, 10);
    row_layout->setSpacing(10);
    auto* text = new QVBoxLayout();
    text->setSpacing(2);
    auto* title_label = styled_label(title, "receiptItemName", row);
    title_label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    title_label->setWordWrap(true);
    text->addWidget(title_label);
    auto* description_label = styled_label(description, "pageMuted", row);
    description_label->setStyleSheet(QStringLiteral("font-size: 11px;"));
    description_label->setWordWrap(true);
    text->addWidget(description_label);
    row_layout->addLayout(text, 1);
    auto* total = new QLabel(money_text(sale.total), row);
    total->setStyleSheet(QStringLiteral("font-weight: 700;"));
    row_layout->addWidget(total);

    m_sales_layout->addWidget(row);
    m_rows.emplace_back(sale.id, row);
    set_state_property(row, "selected", m_selected_id == sale.id);
}

void ReturnGoodsDialog::mark_selected() {
    for (const auto& [id, row] : m_rows) {
        set_state_property(row, "selected", m_selected_id == id);
    }
}

// Highlights the row at once and fetches the sale afresh, since the listed copy may be out of date
// by now. Until the answer comes m_sale still holds the previous sale: with sale 5 open, a failed
// click on 8 moves the highlight back to 5.
void ReturnGoodsDialog::select_sale(std::int64_t sale_id) {
    m_selected_id = sale_id;
    mark_selected();
    call_runner().run<backend::SaleOut>(
        this, QStringLiteral("sale"),
        {.work = [sale_id](ApiClient& api) { return SalesApi(api).get_sale(sale_id); },
         .done = [this](backend::SaleOut sale) { show_sale(std::move(sale)); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось открыть продажу:\n%1").arg(error));
                 // The sale shown before stays the one a return would go to.
                 m_selected_id = m_sale ? std::optional(m_sale->id) : std::nullopt;
                 mark_selected();
             },
         .busy = {m_submit, m_return_all}});
}

void ReturnGoodsDialog::show_sale(backend::SaleOut sale) {
    m_sale = std::move(sale);
    // The selection is taken from the sale that arrived, so the highlight and the lines below
    // agree even if another row was marked meanwhile.
    m_selected_id = m_sale->id;
    mark_selected();
    m_selected_line->setText(return_sale_title(*m_sale) + QLatin1Char('\n') +
                             return_sale_description(*m_sale));
    if (m_sale->account_id) {
        const int index = m_account->findData(QVariant::fromValue<qint64>(*m_sale->account_id));
        // findData gives -1 for an account that is not in the list; the current choice then stays.
        if (index >= 0) {
            m_account->setCurrentIndex(index);
        }
    }
    rebuild_lines();
    // Needed explicitly, because the new fields get their values before their signals are
    // connected.
    update_estimate();
}

void ReturnGoodsDialog::rebuild_lines() {
    clear_layout(m_lines_layout);
    m_fields.clear();
    QWidget* host = m_lines_layout->parentWidget();
    if (!m_sale) {
        m_lines_layout->addWidget(styled_label(
            QStringLiteral("Выберите продажу — здесь появятся товары."), "dialogMuted", host));
        m_lines_layout->addStretch(1);
        return;
    }
    for (const backend::SaleLineOut& line : m_sale->items) {
        if (line.returnable_qty <= kLeftTolerance) {
            continue;
        }
        auto* row = new QFrame(host);
        set_style_class(row, "receiptItemRow");
        row->setMinimumHeight(64);
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(14, 14, 14, 14);
        row_layout->setSpacing(14);

        const QString name = QString::fromStdString(line.name).trimmed().isEmpty()
                                 ? QStringLiteral("Товар")
                                 : QString::fromStdString(line.name);
        auto* text = new QVBoxLayout();
        auto* name_label = styled_label(name, "receiptItemName", row);
        name_label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
        name_label->setWordWrap(true);
        text->addWidget(name_label);
        text->addWidget(styled_label(
            QStringLiteral("Продано %1 × %2").arg(print_qty(line.qty), money_text(line.price)),
            "pageMuted", row));
        row_layout->addLayout(text, 1);

        auto* qty_column = new QVBoxLayout();
        auto* caption = styled_label(QStringLiteral("Кол-во"), "dialogFormLabel", row);
        caption->setAlignment(Qt::AlignRight);
        qty_column->addWidget(caption);
        const ReturnQtyField setup = return_qty_field(line.returnable_qty);
        auto* field = new NumberField(row);
        field->setObjectName(QStringLiteral("returnQty"));
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setFixedWidth(100);
        field->setMinimumHeight(32);
        field->setAlignment(Qt::AlignRight);
        field->setDecimals(setup.decimals);
        field->setRange(0, setup.maximum);
        field->setSingleStep(setup.step);
        field->setValue(setup.maximum);
        field->setAccessibleName(QStringLiteral("Кол-во: %1").arg(name));
        connect(field, &QDoubleSpinBox::valueChanged, this, &ReturnGoodsDialog::update_estimate);
        qty_column->addWidget(field);
        row_layout->addLayout(qty_column);

        m_lines_layout->addWidget(row);
        m_fields.emplace_back(line.id, field);
    }
    if (m_fields.empty()) {
        m_lines_layout->addWidget(styled_label(QStringLiteral("По этой продаже возвращать нечего."),
                                               "dialogMuted", host));
    }
    m_lines_layout->addStretch(1);
}

// Includes fields set to 0; return_estimate and return_payload leave those out themselves.
std::vector<ReturnChoice> ReturnGoodsDialog::choices() const {
    std::vector<ReturnChoice> out;
    out.reserve(m_fields.size());
    for (const auto& [line_id, field] : m_fields) {
        out.emplace_back(line_id, field->value());
    }
    return out;
}

double ReturnGoodsDialog::estimate() const {
    // A null pointer stands for no loaded sale and gives 0.
    return return_estimate(m_sale ? &*m_sale : nullptr, choices());
}

void ReturnGoodsDialog::update_estimate() {
    m_estimate->setText(QStringLiteral("К возврату: %1").arg(money_text(estimate())));
}

void ReturnGoodsDialog::return_all() {
    for (const auto& [line_id, field] : m_fields) {
        // A changed value updates the estimate through its signal, but a field already at its
        // maximum emits nothing.
        field->setValue(field->maximum());
    }
    update_estimate();
}

void ReturnGoodsDialog::submit() {
    if (!m_sale) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Выберите продажу."));
        return;
    }
    const QVariant account = m_account->currentData();
    const auto payload = return_payload(
        choices(),
        account.isValid() ? std::optional<std::int64_t>(account.toLongLong()) : std::nullopt,
        m_note->text());
    if (!payload) {
        AppMessageBox::warning(this, kTitle,
                               QStringLiteral("Укажите количество хотя бы по одной позиции."));
        return;
    }
    const std::int64_t sale_id = m_sale->id;
    call_runner().run<backend::ReturnOut>(
        this, QStringLiteral("return"),
        {.work =
             [sale_id, body = *payload](ApiClient& api) {
                 return needing_main_pc("Возврат возможен только при связи с ним.",
                                        [&] { return SalesApi(api).return_sale(sale_id, body); });
             },
         .done =
             [this](backend::ReturnOut result) {
                 m_result = std::move(result);
                 accept();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось оформить возврат:\n%1").arg(error));
             },
         .busy = {m_submit, m_return_all}});
}

// The highlighted sale, which can differ from the loaded one while a fetch is running.
std::optional<std::int64_t> ReturnGoodsDialog::selected_sale_id() const {
    return m_selected_id;
}

// In display order; the pointers hold until the next rebuild_sales.
std::vector<QFrame*> ReturnGoodsDialog::sale_rows() const {
    std::vector<QFrame*> out;
    for (const auto& [id, row] : m_rows) {
        out.push_back(row);
    }
    return out;
}

// One field per returnable line, in the sale's order; the pointers hold until the next
// rebuild_lines.
std::vector<QDoubleSpinBox*> ReturnGoodsDialog::quantity_fields() const {
    std::vector<QDoubleSpinBox*> out;
    for (const auto& [id, field] : m_fields) {
        out.push_back(field);
    }
    return out;
}

}  // namespace vendello::app
