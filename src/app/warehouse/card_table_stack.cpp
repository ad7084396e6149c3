#include "app/warehouse/card_table_stack.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/view_mode.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/card_grid.h"

namespace vendello::app {

CardTableStack::CardTableStack(const QString& view_key, QWidget* page, QTableView* table,
                               std::size_t cards_per_step, const QString& more_name,
                               QWidget* parent)
    : QStackedWidget(parent),
      m_key(view_key),
      m_mode(load_view_mode(view_key)),
      m_step(cards_per_step) {
    m_toggle = new ViewModeToggle(m_mode, parent);
    connect(m_toggle, &ViewModeToggle::changed, this, &CardTableStack::set_mode);

    m_cards_page = new QWidget(this);
    auto* layout = new QVBoxLayout(m_cards_page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new CardGrid(page, m_cards_page);
    layout->addWidget(m_grid, 1);
    if (m_step > 0) {
        m_more = new QPushButton(QStringLiteral("Показать ещё"), m_cards_page);
        set_style_class(m_more, "secondaryBtn");
        m_more->setAccessibleName(more_name);
        m_more->hide();
        connect(m_more, &QPushButton::clicked, this, &CardTableStack::show_more);
        layout->addWidget(m_more, 0, Qt::AlignHCenter);
    }
    addWidget(m_cards_page);

    table->setParent(this);
    addWidget(table);
}

bool CardTableStack::rows() const {
    return m_mode == QLatin1String("rows");
}

QList<QWidget*> CardTableStack::cards() const {
    return m_grid->cards();
}

void CardTableStack::set_mode(const QString& mode) {
    if (!is_view_mode(mode) || mode == m_mode) {
        return;
    }
    m_mode = mode;
    save_view_mode(m_key, mode);
    m_toggle->set_mode(mode, false);
    emit mode_changed(mode);
}

void CardTableStack::show_items(std::size_t count, CardMaker make_card) {
    setCurrentIndex(rows() ? 1 : 0);
    m_grid->clear();
    m_count = rows() ? 0 : count;
    m_make = std::move(make_card);
    draw_step();
}

void CardTableStack::append_items(std::size_t count) {
    if (!rows()) {
        m_count = count;
        draw_step();
    }
}

void CardTableStack::show_more() {
    draw_step();
}

void CardTableStack::draw_step() {
    const auto drawn = static_cast<std::size_t>(cards().size());
    const std::size_t last = m_step == 0 ? m_count : std::min(m_count, drawn + m_step);
    for (std::size_t i = drawn; i < last; ++i) {
        m_grid->append(m_make(i, m_grid->host()));
    }
    if (m_more) {
        m_more->setVisible(last < m_count);
    }
}

}  // namespace vendello::app
