#include "app/warehouse/info_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/supply_rules.h"

namespace vendello::app {

InfoCard::InfoCard(const QString& number, const QString& status, const QString& name,
                   const std::vector<std::pair<QString, QString>>& rows, QWidget* parent)
    : QFrame(parent) {
    set_style_class(this, "taskCard");
    setFixedSize(kSupplyCardWidth, kSupplyCardHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout();
    auto* number_label = new QLabel(number, this);
    set_style_class(number_label, "taskNum");
    top->addWidget(number_label);
    // A long status (a category's name) ends in "…" at the card's edge.
    auto* status_label = new ElidedLabel(status, 1, this);
    set_style_class(status_label, "taskStatus");
    status_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(status_label, 1);
    layout->addLayout(top);

    // The card keeps its size: a long name takes two lines at most, and long figures one.
    auto* title = new ElidedLabel(name, 2, this);
    title->setFont(font_head(14, QFont::Bold));
    layout->addWidget(title);

    // The captions share one column, 90 wide unless a caption ("Ответственный") needs more.
    std::vector<QLabel*> captions;
    int caption_width = 90;
    for (const auto& [caption, value] : rows) {
        auto* line = new QHBoxLayout();
        auto* label = new QLabel(caption, this);
        set_style_class(label, "pageMuted");
        label->ensurePolished();
        caption_width = std::max(caption_width, label->sizeHint().width());
        captions.push_back(label);
        line->addWidget(label);
        // A client's full name or a phone takes a second line rather than being cut.
        auto* text = new ElidedLabel(value, 2, this);
        line->addWidget(text, 1);
        line->setAlignment(label, Qt::AlignTop);
        layout->addLayout(line);
    }
    for (QLabel* label : captions) {
        label->setFixedWidth(caption_width);
    }
    layout->addStretch(1);

    m_buttons = new QHBoxLayout();
    m_buttons->setSpacing(6);
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
}

QPushButton* InfoCard::add_button(const QString& text, const char* style, const QString& tooltip) {
    auto* button = new QPushButton(text, this);
    set_style_class(button, style);
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    m_buttons->addWidget(button);
    return button;
}

}  // namespace vendello::app
