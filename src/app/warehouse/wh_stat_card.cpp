#include "app/warehouse/wh_stat_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

WhStatCard::WhStatCard(const QString& label, const QColor& accent, const QColor& background,
                       const QString& caption, QWidget* parent, WhStatLook look)
    : QFrame(parent) {
    set_style_class(this, look.card);
    setAttribute(Qt::WA_StyledBackground);
    setMinimumHeight(78);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);

    auto* dot = new QLabel(QStringLiteral("●"), this);
    dot->setFixedSize(36, 36);
    dot->setAlignment(Qt::AlignCenter);
    const auto paint_dot = [dot, accent, background](bool dark) {
        dot->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 5px;")
                               .arg((dark ? dark_soft(accent) : background).name(), accent.name()));
    };
    paint_dot(is_dark());
    subscribe(this, paint_dot);
    row->addWidget(dot, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_value = new QLabel(QStringLiteral("—"), this);
    m_value->setFont(font_head(look.value_points));
    texts->addWidget(m_value);
    auto* name = new QLabel(label, this);
    set_style_class(name, look.label);
    texts->addWidget(name);
    if (!caption.isEmpty()) {
        auto* note = new QLabel(caption, this);
        set_style_class(note, "whStatCaption");
        texts->addWidget(note);
    }
    row->addLayout(texts, 1);
    setAccessibleName(label);
}

void WhStatCard::set_value(const QString& value) {
    m_value->setText(value);
    // Keeps the accessible text in step with the figure shown.
    setAccessibleDescription(value);
}

QString WhStatCard::value() const {
    return m_value->text();
}

}  // namespace vendello::app
