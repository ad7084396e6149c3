#include "app/ui/page_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

QPushButton* add_page_header(QVBoxLayout* layout, QWidget* page, const QString& title,
                             const QString& add_text) {
    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("pageTitle"));
    set_style_class(heading, "pageTitle");
    heading->setFont(font_head(28));
    header->addWidget(heading);
    header->addStretch(1);
    auto* add = new QPushButton(add_text, page);
    set_style_class(add, "primaryBtn");
    name_by_text(add);
    header->addWidget(add);
    layout->addLayout(header);
    return add;
}

}  // namespace vendello::app
