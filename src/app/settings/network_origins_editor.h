#pragma once

// The web sites whose pages may call the API from a browser (`cors_origins`). Every entry can
// read and change the shop's data, which the editor says above the list.

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace vendello::app {

class NetworkOriginsEditor : public QWidget {
    Q_OBJECT
public:
    explicit NetworkOriginsEditor(QWidget* parent = nullptr);

    QStringList origins() const;
    void set_origins(const QStringList& origins);
    QLineEdit* input() const { return m_input; }
    QListWidget* list() const { return m_list; }
    // The typed address joins the list (the server checks it when the settings are saved).
    void add_typed();
    void remove_selected();

private:
    QListWidget* m_list;
    QLineEdit* m_input;
};

}  // namespace vendello::app
