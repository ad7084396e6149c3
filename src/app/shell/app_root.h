#pragma once

#include <QWidget>

namespace vendello::app {

class Sidebar;

// The main window's central widget: keeps the floating sidebar as tall as itself.
class AppRoot : public QWidget {
    Q_OBJECT
public:
    explicit AppRoot(QWidget* parent = nullptr);
    void set_overlay(Sidebar* sidebar) { m_sidebar = sidebar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Sidebar* m_sidebar = nullptr;
};

}  // namespace vendello::app
