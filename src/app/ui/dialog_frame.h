#pragma once

// The frame the program's own small forms share: the application dialog look, the title as
// window title and as a 16 pt heading, margins 20 and 18, spacing 12, and "Отмена" with the
// confirming button at the bottom right.

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vendello::app {

// Returns the dialog's layout, with the heading in it unless `heading` is false.
QVBoxLayout* build_dialog_frame(QDialog* dialog, const QString& title, const QString& object_name,
                                int min_width = 380, bool heading = true);

// The 16 pt heading; the frame's own heading is one. Dialogs that show something above it, or
// head their form with other words than the title, add it themselves.
QLabel* add_dialog_heading(QDialog* dialog, QVBoxLayout* layout, const QString& text);
// The muted text that explains a dialog under its heading; it wraps.
QLabel* make_muted_label(const QString& text, QWidget* parent);
// A message box's text (object `dialogText`), muted and wrapped, in a frameless scroll area
// that stops at half the screen's height and at the dialog's width: a 5 000-character name
// scrolls instead of making the box taller or wider than the screen.
QLabel* add_dialog_message(QDialog* dialog, QVBoxLayout* layout, const QString& text);

// Adds the button row; "Отмена" rejects the dialog. Returns the confirming button, the default
// one, left for the caller to connect. Object names are optional.
QPushButton* add_dialog_buttons(QDialog* dialog, QVBoxLayout* layout, const QString& confirm_text,
                                const QString& cancel_name = {}, const QString& confirm_name = {});

}  // namespace vendello::app
