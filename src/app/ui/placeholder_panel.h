#pragma once

#include <QWidget>

namespace vendello::app {

// A page for a section that has no content yet: its title and a demo notice.
class PlaceholderPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPanel(const QString& title, QWidget* parent = nullptr);
};

}  // namespace vendello::app
