#pragma once

// An access key on screen: masked until "Показать", copied with "Копировать" so that it need
// not be read out and retyped.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vendello::app {

class NetworkKeyField : public QWidget {
    Q_OBJECT
public:
    // `name`: the field's accessible name and the stem of its parts' object names.
    NetworkKeyField(const QString& name, const QString& object_name, QWidget* parent = nullptr);

    QString key() const;
    void set_key(const QString& key);
    void set_read_only(bool read_only);
    void set_placeholder(const QString& text);
    QLineEdit* line() const { return m_line; }
    bool shown() const;

signals:
    void key_copied();

private:
    void set_shown(bool shown);

    QLineEdit* m_line;
    QPushButton* m_show;
    QPushButton* m_copy;
};

}  // namespace vendello::app
