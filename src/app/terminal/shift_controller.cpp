#include "app/terminal/shift_controller.h"

#include <QTimer>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/main_pc.h"
#include "app/api/shift_api.h"
#include "app/shell/shift_clock.h"
#include "app/terminal/shift_close_confirm.h"
#include "app/ui/message_box.h"
#include "app/ui/prompts.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Смена");
const QString kZeroClock = QStringLiteral("00:00:00");

// The runner's keys of the shift's requests; any of them out makes the shift busy.
const QString kRestore = QStringLiteral("restore");
const QString kOpen = QStringLiteral("open");
const QString kClose = QStringLiteral("close");
const QString kFollow = QStringLiteral("follow");
const QString kQuestion = QStringLiteral("close question");

std::optional<QDateTime> opened_at(const backend::ShiftOut& shift) {
    return parse_shift_time(QString::fromStdString(shift.opened_at));
}

}  // namespace

ShiftController::ShiftController(ShiftHooks hooks, QObject* parent)
    : QObject(parent),
      m_hooks(std::move(hooks)),
      m_clock(new QTimer(this)),
      m_clock_text(kZeroClock) {
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &ShiftController::tick);
}

bool ShiftController::busy() const {
    for (const QString& key : {kRestore, kOpen, kClose, kFollow, kQuestion}) {
        if (call_runner().busy(this, key)) {
            return true;
        }
    }
    return false;
}

QList<QWidget*> ShiftController::buttons() const {
    return m_hooks.buttons ? m_hooks.buttons() : QList<QWidget*>{};
}

void ShiftController::set_state(bool open, std::optional<QDateTime> start) {
    const bool was_open = m_open;
    const QString was_text = m_clock_text;
    m_open = open;
    m_start = open ? start : std::nullopt;
    m_clock_text = kZeroClock;
    if (open) {
        m_clock->start();
        if (m_start) {
            m_clock_text = format_elapsed(m_start->secsTo(QDateTime::currentDateTime()));
        }
    } else {
        m_clock->stop();
    }
    if (open != was_open) {
        emit app_events().shift_changed(open);
    } else if (m_clock_text != was_text) {
        emit clock_changed(m_clock_text);
    }
}

void ShiftController::tick() {
    if (!m_open || !m_start) {
        return;
    }
    const QString text = format_elapsed(m_start->secsTo(QDateTime::currentDateTime()));
    if (text != m_clock_text) {
        m_clock_text = text;
        emit clock_changed(m_clock_text);
    }
}

void ShiftController::restore() {
    if (busy()) {
        return;
    }
    call_runner().run<std::optional<backend::ShiftOut>>(
        this, kRestore,
        {.work = [](ApiClient& api) { return ShiftApi(api).current_shift(); },
         .done =
             [this](std::optional<backend::ShiftOut> shift) {
                 if (shift) {
                     set_state(true, opened_at(*shift));
                 } else {
                     set_state(false, std::nullopt);
                 }
             },
         // Nobody asked: the window starts with the shift closed, and opening it tells the
         // cashier what the server says.
         .failed = {},
         .busy = buttons()});
}

void ShiftController::toggle() {
    if (busy()) {
        return;
    }
    if (m_open) {
        confirm_close_shift(this, m_hooks.parent, buttons(), [this](CloseAnswer answer) {
            if (answer == CloseAnswer::no_shift) {
                // Another workstation closed the shared shift: the window follows the server.
                set_state(false, std::nullopt);
            } else if (answer == CloseAnswer::confirmed) {
                close_shift(QStringLiteral("Ошибка API смены:\n%1"), {});
            }
        });
        return;
    }
    call_runner().run<backend::ShiftOut>(
        this, kOpen,
        {.work =
             [](ApiClient& api) {
                 return needing_main_pc("Смену можно открыть только при связи с ним.",
                                        [&api] { return ShiftApi(api).open_shift(); });
             },
         .done =
             [this](backend::ShiftOut shift) {
                 set_state(true, opened_at(shift));
                 // A new shift starts from zero whatever the two clocks say.
                 if (m_clock_text != kZeroClock) {
                     m_clock_text = kZeroClock;
                     emit clock_changed(m_clock_text);
                 }
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(m_hooks.parent, kTitle,
                                        QStringLiteral("Ошибка API смены:\n%1").arg(error));
             },
         .busy = buttons()});
}

void ShiftController::close_then(const QString& action, std::function<void()> then) {
    if (!m_open) {
        if (then) {
            then();
        }
        return;
    }
    if (busy()) {
        return;
    }
    MessageRequest request;
    request.title = QStringLiteral("Смена открыта");
    request.text =
        QStringLiteral("Перед тем как %1, необходимо закрыть смену.\n\nЗакрыть смену сейчас?")
            .arg(action);
    request.kind = QStringLiteral("warning");
    request.confirm_text = QStringLiteral("Закрыть смену");
    request.cancel_text = QStringLiteral("Отмена");
    request.danger = true;
    request.ok_result = StandardButton::Yes;
    if (prompts().message(m_hooks.parent, request) != StandardButton::Yes) {
        return;
    }
    close_shift(QStringLiteral("Не удалось закрыть смену:\n%1"), std::move(then));
}

void ShiftController::close_shift(const QString& failure, std::function<void()> then) {
    call_runner().run<backend::ShiftOut>(
        this, kClose,
        {.work =
             [](ApiClient& api) {
                 return needing_main_pc("Смену можно закрыть только при связи с ним.",
                                        [&api] { return ShiftApi(api).close_shift(); });
             },
         .done =
             [this, then = std::move(then)](backend::ShiftOut) {
                 set_state(false, std::nullopt);
                 if (then) {
                     then();
                 }
             },
         .failed =
             [this, failure](const QString& error) {
                 AppMessageBox::warning(m_hooks.parent, kTitle, failure.arg(error));
                 follow_server();
             },
         .busy = buttons()});
}

void ShiftController::follow_server() {
    call_runner().run<std::optional<backend::ShiftOut>>(
        this, kFollow,
        {.work = [](ApiClient& api) { return ShiftApi(api).current_shift(); },
         .done =
             [this](std::optional<backend::ShiftOut> shift) {
                 if (!shift) {
                     set_state(false, std::nullopt);
                 }
             },
         // The failure that led here has been shown; the shift stays as it was.
         .failed = {},
         .busy = buttons()});
}

}  // namespace vendello::app
