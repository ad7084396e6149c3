#include "app/ui/dialog_frame.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QPushButton* frame_button(const QString& text, const char* style, const QString& name,
                          QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // An empty name leaves the button without an object name.
    if (!name.isEmpty()) {
        button->setObjectName(name);
    }
    set_style_class(button, style);
    button->setCursor(Qt::PointingHandCursor);
    name_by_text(button);
    return button;
}

}  // namespace

QVBoxLayout* build_dialog_frame(QDialog* dialog, const QString& title, const QString& object_name,
                                int min_width, bool heading) {
    style_app_dialog(dialog);
    dialog->setObjectName(object_name);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setMinimumWidth(min_width);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    if (heading) {
        add_dialog_heading(dialog, layout, title);
    }
    return layout;
}

QLabel* add_dialog_heading(QDialog* dialog, QVBoxLayout* layout, const QString& text) {
    auto* heading = new QLabel(text, dialog);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    heading->setFont(font_head(16, QFont::Bold));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    return heading;
}

QLabel* make_muted_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "dialogMuted");
    label->setWordWrap(true);
    return label;
}

QLabel* add_dialog_message(QDialog* dialog, QVBoxLayout* layout, const QString& text) {
    QLabel* label = make_muted_label(text, dialog);
    label->setObjectName(QStringLiteral("dialogText"));
    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("dialogTextScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const int highest = area.height() / 2;
    // As tall as the text at the dialog's width, up to the limit; past it the text scrolls.
    const int text_width = dialog->minimumWidth() - 40;
    scroll->setMinimumHeight(std::min(label->heightForWidth(text_width), highest));
    scroll->setMaximumHeight(highest);
    dialog->setMaximumWidth(area.width() * 9 / 10);
    layout->addWidget(scroll);
    return label;
}

QPushButton* add_dialog_buttons(QDialog* dialog, QVBoxLayout* layout, const QString& confirm_text,
                                const QString& cancel_name, const QString& confirm_name) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = frame_button(QStringLiteral("Отмена"), "secondaryBtn", cancel_name, dialog);
    // Keeps the focus from making this button the default in place of the confirming one.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(cancel);
    auto* confirm = frame_button(confirm_text, "primaryBtn", confirm_name, dialog);
    confirm->setDefault(true);
    row->addWidget(confirm);
    layout->addLayout(row);
    // Pressing it does nothing until the caller connects it, which leaves room to check the fields
    // before accepting.
    return confirm;
}

}  // namespace vendello::app
