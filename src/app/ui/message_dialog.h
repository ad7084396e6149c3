#pragma once

#include <QDialog>

#include "app/ui/prompts.h"

namespace vendello::app {

// The application's message box: eyebrow line of the kind, the title as a heading, the message
// (selectable, so an error text can be copied) and a right-aligned button row.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(const QString& title, const QString& message,
                  const QString& kind = QStringLiteral("info"),
                  const QString& confirm_text = QStringLiteral("ОК"),
                  const QString& cancel_text = QString(), bool danger = false,
                  StandardButton ok_result = StandardButton::Ok, QWidget* parent = nullptr,
                  const QString& other_text = QString());

    // Cancel until a button was pressed: ok_result after confirming, No after cancelling, Other
    // after the third button.
    StandardButton result_button() const { return m_result; }

    static QString eyebrow_for(const QString& kind);

private:
    StandardButton m_ok_result;
    StandardButton m_result = StandardButton::Cancel;
};

}  // namespace vendello::app
