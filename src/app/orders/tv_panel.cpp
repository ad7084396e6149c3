#include "app/orders/tv_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/api/app_events.h"
#include "app/api/board_api.h"
#include "app/api/call_runner.h"
#include "app/api/settings_model.h"
#include "app/orders/board_screens.h"
#include "app/orders/tv_board.h"
#include "app/orders/tv_display_window.h"
#include "app/orders/tv_speech.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr const char* kVoiceKey = "tv_voice_enabled";

QLabel* muted_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "pageMuted");
    label->setWordWrap(true);
    return label;
}

QPushButton* button(const QString& text, const char* style_class, const char* object_name,
                    QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(object_name);
    set_style_class(b, style_class);
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    name_by_text(b);
    return b;
}

}  // namespace

TvPanel::TvPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent), m_speech(new TvSpeech(this)) {
    setObjectName("tvPanel");
    set_style_class(this, "pageRoot");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);

    auto* heading = new QLabel("Экран уведомлений (ТВ)", this);
    heading->setObjectName("pageTitle");
    set_style_class(heading, "pageTitle");
    heading->setFont(font_head(28));
    layout->addWidget(heading);
    layout->addWidget(muted_label(
        "Табло открывается на втором мониторе. Слева — готовые к выдаче, справа — в ожидании. "
        "Новые статусы озвучиваются голосом (только при открытом табло). Режим — в Настройки → "
        "Экран уведомлений (ТВ).",
        this));

    auto* card = new QFrame(this);
    card->setObjectName("tvControlCard");
    set_style_class(card, "card");
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setContentsMargins(16, 14, 16, 14);
    card_layout->setSpacing(12);
    m_status = new QLabel("Экран закрыт", card);
    m_status->setObjectName("tvStatus");
    m_status->setFont(font_body(14, QFont::DemiBold));
    m_screens = muted_label(QString(), card);
    m_screens->setObjectName("tvScreens");
    card_layout->addWidget(m_status);
    card_layout->addWidget(m_screens);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_voice = button("Озвучка: вкл", "secondaryBtn", "tvVoiceBtn", card);
    m_voice->setCheckable(true);
    m_voice->setChecked(true);
    m_test_voice = button("Проверить голос", "whLinkBtn", "tvTestVoiceBtn", card);
    m_open = button("Открыть на втором экране", "primaryBtn", "tvOpenBtn", card);
    m_close = button("Закрыть экран", "secondaryBtn", "tvCloseBtn", card);
    for (QPushButton* b : {m_voice, m_test_voice, m_open, m_close}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    card_layout->addLayout(buttons);
    layout->addWidget(card);

    auto* caption = new QLabel("Превью", this);
    set_style_class(caption, "sectionLabel");
    layout->addWidget(caption);
    m_preview = new TvBoard(true, this);
    m_preview->setObjectName("tvPreview");
    m_preview->setMinimumHeight(360);
    layout->addWidget(m_preview, 1);

    m_poll = new QTimer(this);
    m_poll->setInterval(kRefreshMs);
    connect(m_poll, &QTimer::timeout, this, &TvPanel::refresh);

    connect(m_voice, &QPushButton::toggled, this, &TvPanel::set_voice_enabled);
    connect(m_test_voice, &QPushButton::clicked, this, &TvPanel::test_voice);
    connect(m_open, &QPushButton::clicked, this, [this] { open_display(false); });
    connect(m_close, &QPushButton::clicked, this, &TvPanel::close_display);

    // Orders and tasks change on other pages; the board follows whenever it is on view.
    const auto follow = [this] {
        if (isVisible() || display_visible()) {
            schedule_refresh();
        }
    };
    connect(&app_events(), &AppEvents::orders_changed, this, follow);
    connect(&app_events(), &AppEvents::tasks_changed, this, follow);
    connect(&app_events(), &AppEvents::sale_completed, this, follow);
    connect(&app_events(), &AppEvents::settings_changed, this, follow);
    connect(&settings_model(), &SettingsModel::settings_reloaded, this,
            &TvPanel::read_voice_setting);
    QTimer::singleShot(0, this, &TvPanel::read_voice_setting);
    update_screen_info();
    update_buttons();
}

TvPanel::~TvPanel() {
    delete m_display;
}

void TvPanel::read_voice_setting() {
    if (m_voice_read) {
        return;
    }
    if (!settings_model().loaded()) {
        // Sends a read; settings_reloaded brings this back.
        settings_model().values();
        return;
    }
    m_voice_read = true;
    const bool on = settings_model().value(kVoiceKey, "1") != "0";
    const QSignalBlocker blocker(m_voice);
    m_voice->setChecked(on);
    m_voice->setText(on ? "Озвучка: вкл" : "Озвучка: выкл");
    m_speech->set_enabled(on);
    update_buttons();
}

void TvPanel::set_voice_enabled(bool enabled) {
    m_voice->setText(enabled ? "Озвучка: вкл" : "Озвучка: выкл");
    m_speech->set_enabled(enabled);
    update_buttons();
    // A failed store only means the choice lasts until the program ends.
    settings_model().write(kVoiceKey, enabled ? "1" : "0", {.owner = this, .busy = {m_voice}});
}

void TvPanel::test_voice() {
    if (m_view.mode == "tasks") {
        m_speech->enqueue_parts(
            {"Задание номер 100", "Проверка озвучки", "Ответственный Администратор"},
            kAnnouncePauseMs);
    } else {
        m_speech->enqueue_parts({"Заказ номер 100 в ожидании", "Заказ номер 101 готов"}, 700);
    }
}

void TvPanel::on_shown() {
    m_poll->start();
    ensure_display_open();
    Page::on_shown();
}

void TvPanel::hideEvent(QHideEvent* event) {
    Page::hideEvent(event);
    if (!display_visible()) {
        m_poll->stop();
    }
}

void TvPanel::refresh() {
    call_runner().run<backend::BoardOut>(
        this, "board",
        {.work = [](ApiClient& client) { return BoardApi(client).board(kRowsPerColumn); },
         .done =
             [this](backend::BoardOut feed) {
                 const BoardView view = board_view(feed);
                 if (view.mode != m_view.mode) {
                     m_speech->clear();
                 }
                 announce(m_announcer.take_news(view, display_visible()), view.mode);
                 show_board(view);
             }});
    // The board keeps its last rows when the server does not answer, rather than going blank.
    update_screen_info();
}

void TvPanel::announce(const QList<BoardItem>& news, const QString& mode) {
    if (!display_visible()) {
        m_speech->clear();
        return;
    }
    for (const BoardItem& item : news) {
        const QStringList parts = announce_parts_for_item(item, mode);
        if (parts.size() > 1) {
            m_speech->enqueue_parts(parts, kAnnouncePauseMs);
        } else if (!parts.isEmpty()) {
            m_speech->enqueue(parts.front());
        }
    }
}

void TvPanel::show_board(const BoardView& view) {
    m_view = view;
    m_preview->set_view(view);
    if (m_display) {
        m_display->board()->set_view(view);
    }
}

bool TvPanel::display_visible() const {
    return m_display && m_display->isVisible();
}

QString TvPanel::status_text() const {
    return m_status->text();
}

void TvPanel::ensure_display_open() {
    if (display_visible()) {
        refresh();
    } else if (has_secondary_screen(display_screens())) {
        open_display(true);
    }
}

void TvPanel::open_display(bool automatic) {
    const QList<DisplayScreen> screens = display_screens();
    const auto chosen = pick_display_screen(screens, true);
    if (!m_display) {
        m_display = new TvDisplayWindow;
        connect(m_display, &TvDisplayWindow::closed, this, &TvPanel::on_display_closed);
    }
    m_display->board()->set_view(m_view);
    // What is on the board when it opens is not spoken.
    m_announcer.unprime();
    m_display->show_on_screen(chosen ? screens[*chosen] : DisplayScreen{});
    m_poll->start();
    const bool on_primary = !chosen || screens[*chosen].primary;
    if (automatic && on_primary) {
        m_status->setText("Открыто на основном мониторе (второго нет)");
    } else if (display_visible()) {
        m_status->setText("Экран открыт");
    }
    update_screen_info();
    update_buttons();
    refresh();
}

void TvPanel::close_display() {
    if (m_display) {
        m_display->close();
    }
}

void TvPanel::on_display_closed() {
    m_speech->clear();
    m_status->setText("Экран закрыт");
    if (!isVisible()) {
        m_poll->stop();
    }
    update_buttons();
}

void TvPanel::update_screen_info() {
    m_screens->setText(screens_info(display_screens()));
}

void TvPanel::update_buttons() {
    m_test_voice->setEnabled(m_voice->isChecked());
    m_close->setEnabled(display_visible());
}

}  // namespace vendello::app
