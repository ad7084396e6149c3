#include "app/ui/scrolling_content.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vendello::app {

ScrollingContent add_scrolling_content(QWidget* page, const QString& content_name, int spacing) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(content_name);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(28, 22, 28, 28);
    layout->setSpacing(spacing);
    scroll->setWidget(content);
    return {content, layout};
}

}  // namespace vendello::app
