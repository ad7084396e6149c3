#include "app/money/balance_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/money/balance_texts.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

MetricCard::MetricCard(const QString& label, const QString& icon, const QString& icon_colour,
                       QWidget* parent)
    : QFrame(parent) {
    set_style_class(this, "balanceMetricCard");
    setMinimumHeight(88);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(14);
    m_icon = new QLabel(icon, this);
    m_icon->setFixedSize(40, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setFont(font_head(16, QFont::Bold));
    m_icon->setProperty("iconColour", icon_colour);
    layout->addWidget(m_icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_value = new QLabel(QStringLiteral("—"), this);
    m_value->setFont(font_head(20, QFont::Bold));
    texts->addWidget(m_value);
    m_label = new QLabel(label, this);
    set_style_class(m_label, "balanceMetricLabel");
    m_label->setFont(font_body(11, QFont::DemiBold));
    texts->addWidget(m_label);
    layout->addLayout(texts, 1);
}

void MetricCard::set_value(const QString& text, const QString& colour,
                           const QString& icon_background) {
    m_value->setText(text);
    m_value->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    const QString glyph = m_icon->property("iconColour").toString();
    m_icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px; color: %2;")
                              .arg(icon_background, glyph.isEmpty() ? colour : glyph));
}

QString MetricCard::value() const {
    return m_value->text();
}

QString MetricCard::label() const {
    return m_label->text();
}

namespace {

QPushButton* card_button(const QString& text, const QString& tip, const char* style,
                         QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(style));
    set_style_class(button, style);
    button->setFixedSize(28, 28);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

AccountCard::AccountCard(const backend::AccountOut& account, bool selected, QWidget* parent)
    : QFrame(parent), m_id(account.id) {
    setObjectName(QStringLiteral("accountCard"));
    set_style_class(this, "accountCard");
    setFixedWidth(168);
    setMinimumHeight(150);
    set_state_property(this, "selected", selected);
    setAccessibleName(QString::fromStdString(account.name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    const bool cash = account.kind == "cash";
    auto* badge =
        new QLabel(cash ? QStringLiteral("Наличные") : QStringLiteral("Безналичные"), this);
    badge->setObjectName(cash ? QStringLiteral("accountBadgeCash")
                              : QStringLiteral("accountBadgeBank"));
    set_style_class(badge, cash ? "accountBadgeCash" : "accountBadgeBank");
    layout->addWidget(badge, 0, Qt::AlignLeft);
    auto* balance = new QLabel(signed_money_text(account.balance), this);
    balance->setObjectName(QStringLiteral("accountBalance"));
    balance->setFont(font_head(16, QFont::Bold));
    layout->addWidget(balance);
    auto* name = new QLabel(QString::fromStdString(account.name), this);
    name->setObjectName(QStringLiteral("balanceMuted"));
    set_style_class(name, "balanceMuted");
    name->setWordWrap(true);
    layout->addWidget(name);
    auto* inflow = new QLabel(flow_text(account.inflow), this);
    inflow->setStyleSheet(
        QStringLiteral("color: #22A06B; font-size: 11px; background: transparent;"));
    layout->addWidget(inflow);
    auto* outflow = new QLabel(QStringLiteral("- ") + money_text(account.outflow), this);
    outflow->setStyleSheet(
        QStringLiteral("color: #E15252; font-size: 11px; background: transparent;"));
    layout->addWidget(outflow);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    auto* minus = card_button(QStringLiteral("−"), QStringLiteral("Списать"), "accountBtn", this);
    auto* plus = card_button(QStringLiteral("+"), QStringLiteral("Пополнить"), "accountBtn", this);
    auto* hide =
        card_button(QStringLiteral("×"), QStringLiteral("Удалить счёт"), "accountBtnDanger", this);
    buttons->addWidget(minus);
    buttons->addWidget(plus);
    buttons->addStretch(1);
    buttons->addWidget(hide);
    layout->addLayout(buttons);
    connect(minus, &QPushButton::clicked, this,
            [this] { emit adjust_requested(m_id, QStringLiteral("-")); });
    connect(plus, &QPushButton::clicked, this,
            [this] { emit adjust_requested(m_id, QStringLiteral("+")); });
    connect(hide, &QPushButton::clicked, this, [this] { emit hide_requested(m_id); });
    enable_card_click(this, [this] { emit this->selected(m_id); });
}

}  // namespace vendello::app
