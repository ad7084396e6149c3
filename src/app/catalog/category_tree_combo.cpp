#include "app/catalog/category_tree_combo.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/catalog/category_popup_placement.h"
#include "app/catalog/category_tree_popup.h"
#include "app/ui/accessible_name.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

CategoryTreeCombo::CategoryTreeCombo(CategoryPickerOptions options, QWidget* parent)
    : QWidget(parent), m_choice(std::move(options)) {
    setObjectName(QStringLiteral("catTreeCombo"));
    set_style_class(this, "catTreeCombo");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_trigger = new QPushButton(this);
    m_trigger->setObjectName(QStringLiteral("catTreeTrigger"));
    set_style_class(m_trigger, "catTreeTrigger");
    m_trigger->setMinimumHeight(36);
    m_trigger->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_trigger->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_trigger);

    // The chevron sits inside the button, at its right.
    auto* inner = new QHBoxLayout(m_trigger);
    inner->setContentsMargins(0, 0, 12, 0);
    inner->addStretch(1);
    m_chevron = new QLabel(m_trigger);
    m_chevron->setPixmap(icon_chevron(12, true, QColor(0x9C, 0xA3, 0xAF)));
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(m_chevron);

    connect(m_trigger, &QPushButton::clicked, this, &CategoryTreeCombo::show_popup);
    apply_theme();
    subscribe(this, [this](bool) { apply_theme(); });
    update_trigger();
}

void CategoryTreeCombo::apply_theme() {
    setStyleSheet(
        QStringLiteral("QPushButton#catTreeTrigger { text-align: left; background: %1; color: %2; "
                       "border: 1px solid %3; border-radius: 5px; padding: 8px 32px 8px 12px; "
                       "font-size: 13px; }"
                       "QPushButton#catTreeTrigger:hover { border: 1px solid #D5D8E4; }"
                       "QPushButton#catTreeTrigger:disabled { color: %4; }")
            .arg(panel(), ink(), border(), muted()));
}

void CategoryTreeCombo::update_trigger() {
    m_trigger->setText(m_choice.label());
    m_trigger->setToolTip(m_choice.label());
    name_by_text(m_trigger);
    m_trigger->setEnabled(m_choice.enabled());
}

void CategoryTreeCombo::set_categories(const std::vector<backend::CategoryOut>& categories) {
    m_choice.set_categories(categories);
    update_trigger();
}

void CategoryTreeCombo::set_category_id(std::optional<std::int64_t> id) {
    m_choice.set_category_id(id);
    update_trigger();
}

void CategoryTreeCombo::set_all() {
    m_choice.set_all();
    update_trigger();
}

void CategoryTreeCombo::show_popup() {
    if (!m_popup) {
        m_popup = new CategoryTreePopup(m_choice, this);
        connect(m_popup, &CategoryTreePopup::picked, this, [this] {
            update_trigger();
            emit categoryChanged();
        });
    }
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    QRect area;
    if (window() != this) {
        area = QRect(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    } else if (const QScreen* screen = this->screen()) {
        area = screen->availableGeometry();
    } else {
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    m_popup->open_at(category_popup_geometry(anchor, area));
}

}  // namespace vendello::app
