#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;

namespace vendello::app {

// The common look of the start-up dialogs: a 20-point title, a hint and an error line that stays
// hidden until an error is shown; its room is kept meanwhile, so nothing moves when it appears.
// Subclasses add their content to body() in order and place error_label() where it belongs.
class AuthDialog : public QDialog {
    Q_OBJECT
public:
    QString error_text() const;
    bool error_visible() const;

protected:
    AuthDialog(const QString& window_title, const QString& title, const QString& hint,
               int min_width, QWidget* parent);

    QVBoxLayout* body() const { return m_layout; }
    QLabel* title_label() const { return m_title; }
    QLabel* hint_label() const { return m_hint; }
    QLabel* error_label() const { return m_error; }
    void show_error(const QString& text);
    void hide_error();

    // Four ASCII digits at most, password echo, centred, 120 wide.
    static QLineEdit* make_pin_field(QWidget* parent);
    // A form added to body(): rows of a label and its field, each label level with the middle
    // of its field.
    QGridLayout* add_form();
    static void add_form_row(QGridLayout* form, QLabel* label, QWidget* field);
    static void add_form_row(QGridLayout* form, QLabel* label, QLayout* field);

private:
    QVBoxLayout* m_layout;
    QLabel* m_title;
    QLabel* m_hint;
    QLabel* m_error;
};

}  // namespace vendello::app
