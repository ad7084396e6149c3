/*
 * Shows the view mode as a pair of buttons and reports the user's switches. Both clicks go through
 * set_mode, which stores the mode, refreshes the "active" properties and then emits the signal.
 * m_mode holds a valid mode from construction on, because the constructor and set_mode both check
 * it.
 */
#include "app/ui/view_mode_toggle.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "app/ui/view_mode.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QToolButton* make_button(const QString& name, const QString& text, const QString& tooltip,
                         QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    set_style_class(button, "viewModeBtn");
    button->setText(text);
    button->setToolTip(tooltip);
    // The text is a glyph standing in for an icon; the tooltip says what the button is.
    button->setAccessibleName(tooltip);
    button->setFixedSize(34, 34);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// The starting mode is set without a signal. update_buttons comes last because it needs both
// buttons.
ViewModeToggle::ViewModeToggle(const QString& mode, QWidget* parent)
    : QWidget(parent), m_mode(is_view_mode(mode) ? mode : QStringLiteral("cards")) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_cards = make_button(QStringLiteral("viewModeCards"), QStringLiteral("▦"),
                          QStringLiteral("Карточки"), this);
    m_rows = make_button(QStringLiteral("viewModeRows"), QStringLiteral("☰"),
                         QStringLiteral("Строки"), this);
    layout->addWidget(m_cards);
    layout->addWidget(m_rows);
    connect(m_cards, &QToolButton::clicked, this, [this] { set_mode(QStringLiteral("cards")); });
    connect(m_rows, &QToolButton::clicked, this, [this] { set_mode(QStringLiteral("rows")); });
    update_buttons();
}

void ViewModeToggle::set_mode(const QString& mode, bool emit_change) {
    if (!is_view_mode(mode)) {
        return;
    }
    const bool changed_mode = mode != m_mode;
    // A click on the button that is already active ends here. With emit_change off, the same mode
    // still refreshes the buttons.
    if (emit_change && !changed_mode) {
        return;
    }
    m_mode = mode;
    update_buttons();
    // Mode and buttons are already new at this point, so a slot that calls mode() gets the value
    // it was passed.
    if (emit_change && changed_mode) {
        emit changed(m_mode);
    }
}

void ViewModeToggle::update_buttons() {
    set_state_property(m_cards, "active", m_mode == QLatin1String("cards"));
    set_state_property(m_rows, "active", m_mode == QLatin1String("rows"));
}

}  // namespace vendello::app
