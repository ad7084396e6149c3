#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/app_test_support.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/message_box.h"
#include "app/ui/message_dialog.h"
#include "app/ui/placeholder_panel.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Returning each match lets a comparison with a one-item list prove that the label exists, has
// this text and is not duplicated; an empty list means no such label.
QStringList label_texts(QWidget* widget, const QString& name) {
    QStringList out;
    for (auto* label : widget->findChildren<QLabel*>(name)) {
        out << label->text();
    }
    return out;
}

TEST(MessageDialogTest, ALongTextScrollsInsteadOfOutgrowingTheScreen) {
    QString name;
    while (name.size() < 5000) {
        name += QStringLiteral("Очень длинное название ");
    }
    const QString text = QStringLiteral("Товар «%1» сохранён.").arg(name);
    MessageDialog message("Товар", text);
    ConfirmDialog confirm("Удалить товар", text);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QDialog* dialog : std::initializer_list<QDialog*>{&message, &confirm}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        dialog->adjustSize();
        EXPECT_LE(dialog->height(), screen.height());
        EXPECT_LE(dialog->width(), screen.width());
        const auto* label = dialog->findChild<QLabel*>("dialogText");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        EXPECT_NE(dialog->findChild<QScrollArea*>("dialogTextScroll"), nullptr);
        dialog->hide();
    }
}

TEST(MessageDialogTest, KindsButtonsAndResults) {
    // The arguments are title, text, kind, confirm text, cancel text and the danger flag. The
    // empty cancel text leaves a single button.
    MessageDialog error("Ошибка запуска", "Нет базы", "error", "Понятно", "", true);
    EXPECT_EQ(style_class(&error), "appDialog");
    EXPECT_EQ(error.windowTitle(), "Ошибка запуска");
    EXPECT_EQ(error.minimumWidth(), 420);
    EXPECT_EQ(label_texts(&error, "dialogEyebrow"), QStringList{"ОШИБКА"});
    EXPECT_EQ(style_class(error.findChild<QLabel*>("dialogEyebrow")), "pageStatLabel");
    EXPECT_EQ(label_texts(&error, "dialogText"), QStringList{"Нет базы"});
    EXPECT_EQ(style_class(error.findChild<QLabel*>("dialogText")), "dialogMuted");
    EXPECT_TRUE(error.findChild<QLabel*>("dialogText")->textInteractionFlags() &
                Qt::TextSelectableByMouse);
    EXPECT_EQ(error.findChildren<QPushButton*>().size(), 1);
    QPushButton* red = error.findChild<QPushButton*>("dialogConfirmBtn");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(style_class(red), "dangerBtn");
    EXPECT_EQ(red->text(), "Понятно");
    EXPECT_TRUE(red->isDefault());

    MessageDialog warning("Смена", "Текст", "warning", "Понятно");
    EXPECT_EQ(label_texts(&warning, "dialogEyebrow"), QStringList{"ВНИМАНИЕ"});
    EXPECT_EQ(style_class(warning.findChild<QPushButton*>("dialogConfirmBtn")), "primaryBtn");

    MessageDialog question("Выход", "Выйти?", "question", "Да", "Нет", false, StandardButton::Yes);
    EXPECT_TRUE(label_texts(&question, "dialogEyebrow").isEmpty());
    // Until a button is pressed the result is Cancel, which keeps a dialog that was merely closed
    // apart from one answered No.
    EXPECT_EQ(question.result_button(), StandardButton::Cancel);
    QPushButton* no = question.findChild<QPushButton*>("dialogCancelBtn");
    EXPECT_EQ(style_class(no), "secondaryBtn");
    QTest::mouseClick(no, Qt::LeftButton);
    EXPECT_EQ(question.result_button(), StandardButton::No);

    MessageDialog confirmed("Выход", "Выйти?", "question", "Да", "Нет", false, StandardButton::Yes);
    QTest::mouseClick(confirmed.findChild<QPushButton*>("dialogConfirmBtn"), Qt::LeftButton);
    EXPECT_EQ(confirmed.result_button(), StandardButton::Yes);
    EXPECT_EQ(confirmed.result(), QDialog::Accepted);
}

TEST(AppMessageBoxTest, FacadeSendsKindsAndMapsResults) {
    ScriptedPrompts prompts;
    // Each answer is queued just before the call that uses it. A notice returns Ok even when the
    // scripted answer is Cancel, since it has nothing to decide.
    prompts.answer(StandardButton::Cancel);
    EXPECT_EQ(AppMessageBox::information(nullptr, "T", "x"), AppMessageBox::Ok);
    prompts.answer(StandardButton::Cancel);
    EXPECT_EQ(AppMessageBox::critical(nullptr, "T", "x"), AppMessageBox::Ok);
    prompts.answer(StandardButton::Ok);
    EXPECT_EQ(AppMessageBox::warning(nullptr, "T", "x"), AppMessageBox::Ok);
    prompts.answer(StandardButton::Cancel);
    // Cancel comes back from a question as No, also with 3 and 4 passed as extra arguments.
    EXPECT_EQ(AppMessageBox::question(nullptr, "T", "x", 3, 4), AppMessageBox::No);
    prompts.answer(StandardButton::Yes);
    EXPECT_EQ(AppMessageBox::question(nullptr, "T", "x"), AppMessageBox::Yes);
    prompts.answer(StandardButton::Yes);
    EXPECT_TRUE(confirm_action(nullptr, "T", "x", "Удалить", "Отмена", true));
    prompts.answer(StandardButton::No);
    EXPECT_FALSE(ask_confirm(nullptr, "T", "x"));

    const auto& m = prompts.messages();
    // Requests are stored in call order, so m[5] is confirm_action and m[6] is ask_confirm. A
    // wrong count stops the test here, before an index can run past the end.
    ASSERT_EQ(m.size(), 7u);
    EXPECT_EQ(m[0].kind, "info");
    EXPECT_EQ(m[0].confirm_text, "ОК");
    EXPECT_EQ(m[1].kind, "error");
    EXPECT_TRUE(m[1].danger);
    EXPECT_EQ(m[1].confirm_text, "Понятно");
    EXPECT_EQ(m[2].kind, "warning");
    EXPECT_FALSE(m[2].danger);
    EXPECT_EQ(m[3].kind, "question");
    EXPECT_EQ(m[3].confirm_text, "Да");
    EXPECT_EQ(m[3].cancel_text, "Нет");
    EXPECT_EQ(m[5].kind, "warning");
    EXPECT_EQ(m[5].confirm_text, "Удалить");
    EXPECT_EQ(m[6].form, MessageRequest::Form::confirm);
    EXPECT_EQ(m[6].confirm_text, "Подтвердить");
}

// Presses Esc on the next modal dialog once it is up, for as long as it lives (the test's own
// scope owns its timer). A dialog that does not close on Esc fails the test after ten seconds
// instead of hanging it, and is then closed by force so that the test ends.
class EscapePresser {
public:
    EscapePresser() {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(20);
    }
    ~EscapePresser() { EXPECT_TRUE(m_pressed) << "no dialog came up"; }

private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_pressed && !modal) {
            m_timer.stop();
            return;
        }
        if (modal && !m_pressed) {
            m_pressed = true;
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        if (m_clock.elapsed() > 10000) {
            ADD_FAILURE() << "the dialog did not close on Esc";
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->done(QDialog::Rejected);
            }
            m_timer.stop();
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_pressed = false;
};

// The real dialogs, closed with Esc as soon as they are up.
TEST(AppMessageBoxTest, EscapeOnRealDialogs) {
    {
        const EscapePresser escape;
        EXPECT_EQ(AppMessageBox::question(nullptr, "Выход", "Выйти?"), AppMessageBox::No);
    }
    {
        const EscapePresser escape;
        EXPECT_EQ(AppMessageBox::information(nullptr, "Инфо", "Готово"), AppMessageBox::Ok);
    }
    const EscapePresser escape;
    EXPECT_FALSE(ask_confirm(nullptr, "Удалить", "Удалить товар?"));
}

TEST(ConfirmDialogTest, ConfirmIsDefaultCancelIsNot) {
    ConfirmDialog dialog("Удалить", "Удалить товар?", "Удалить", "Отмена", true);
    EXPECT_EQ(style_class(&dialog), "appDialog");
    EXPECT_EQ(dialog.minimumWidth(), 400);
    QPushButton* confirm = dialog.findChild<QPushButton*>("dialogConfirmBtn");
    QPushButton* cancel = dialog.findChild<QPushButton*>("dialogCancelBtn");
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(style_class(confirm), "dangerBtn");
    EXPECT_EQ(style_class(cancel), "secondaryBtn");
    // Enter presses the default button of a dialog, so it confirms even when the button has the
    // danger style.
    EXPECT_TRUE(confirm->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    // The text here cannot be selected with the mouse, unlike that of MessageDialog.
    EXPECT_FALSE(dialog.findChild<QLabel*>("dialogText")->textInteractionFlags() &
                 Qt::TextSelectableByMouse);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(IntervalDateEditTest, FieldForwardsAndBlocksDateChanges) {
    IntervalDateEdit edit;
    EXPECT_EQ(style_class(&edit), "statsDateEditFrame");
    EXPECT_EQ(edit.maximumHeight(), 40);
    EXPECT_EQ(style_class(edit.date_edit()), "statsDateEditInner");
    EXPECT_EQ(edit.date_edit()->displayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(style_class(edit.calendar_button()), "statsDateBtn");
    QSignalSpy changed(&edit, &IntervalDateEdit::dateChanged);
    edit.setDate(QDate(2026, 3, 1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit.date(), QDate(2026, 3, 1));
    // With the wrapper's signals blocked the date still changes to 2 March, but the count stays at
    // 1; the blocked signal is dropped, not delivered after unblocking.
    edit.blockSignals(true);
    edit.setDate(QDate(2026, 3, 2));
    edit.blockSignals(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(edit.date(), QDate(2026, 3, 2));
}

TEST(IntervalDateEditTest, ClicksOpenTheCalendar) {
    apply_stylesheet();
    IntervalDateEdit edit;
    edit.resize(180, 40);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // Qt returns a calendar only when the field has its calendar popup enabled, so null would mean
    // that the popup is off.
    QCalendarWidget* calendar = edit.date_edit()->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_FALSE(calendar->isVisible());

    QTest::mouseClick(edit.date_edit(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(calendar->isVisible());
    // The calendar sits in a popup window; hiding that window resets the state, so the next check
    // proves that the button opened it.
    calendar->window()->hide();

    QTest::mouseClick(edit.calendar_button(), Qt::LeftButton);
    EXPECT_TRUE(calendar->isVisible());
    calendar->window()->hide();
}

TEST(PlaceholderPanelTest, TitleAndNotice) {
    PlaceholderPanel panel("deals", "Сделки");
    EXPECT_EQ(panel.key(), "deals");
    EXPECT_EQ(panel.title(), "Сделки");
    EXPECT_EQ(panel.objectName(), "dealsPage");
    EXPECT_EQ(style_class(&panel), "pageRoot");
    EXPECT_EQ(label_texts(&panel, "pageTitle"), QStringList{"Сделки"});
    EXPECT_EQ(style_class(panel.findChild<QLabel*>("placeholderNotice")), "whEmptyTab");
    EXPECT_EQ(label_texts(&panel, "placeholderNotice"),
              QStringList{"Раздел «Сделки» — демо, скоро будет доступен"});
}

}  // namespace
}  // namespace vendello::test
