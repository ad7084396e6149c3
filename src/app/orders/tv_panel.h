#pragma once

// The "Экран уведомлений (ТВ)" page: opens the board on a monitor of its own, shows its live
// preview, switches the voice and announces what is new on an open board. It keeps the board
// refreshed while the board is open, whichever page the window shows.

#include <QString>

#include "app/orders/board_announcer.h"
#include "app/orders/board_items.h"
#include "app/pages/page.h"

class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QTimer;

namespace vendello::app {

class TvBoard;
class TvDisplayWindow;
class TvSpeech;

class TvPanel : public Page {
    Q_OBJECT
public:
    // Rows asked for in each column of the board.
    static constexpr int kRowsPerColumn = 12;
    static constexpr int kRefreshMs = 5000;
    static constexpr int kAnnouncePauseMs = 800;

    TvPanel(const QString& key, const QString& title, QWidget* parent = nullptr);
    ~TvPanel() override;

    void refresh() override;
    void on_shown() override;
    // Opens the board: on a monitor of its own when there is one, else as a window on the one
    // monitor (only when asked, `automatic` false).
    void open_display(bool automatic = false);
    void close_display();
    // On a visit to the page: a board with a monitor of its own opens there; an open one
    // refreshes.
    void ensure_display_open();
    void test_voice();
    void set_voice_enabled(bool enabled);

    bool display_visible() const;
    TvDisplayWindow* display() const { return m_display; }
    TvBoard* preview() const { return m_preview; }
    TvSpeech* speech() const { return m_speech; }
    QString mode() const { return m_view.mode; }
    QString status_text() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void show_board(const BoardView& view);
    void announce(const QList<BoardItem>& news, const QString& mode);
    void update_screen_info();
    void update_buttons();
    void read_voice_setting();
    void on_display_closed();

    BoardView m_view;
    BoardAnnouncer m_announcer;
    bool m_voice_read = false;
    TvSpeech* m_speech;
    TvBoard* m_preview = nullptr;
    TvDisplayWindow* m_display = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_screens = nullptr;
    QPushButton* m_voice = nullptr;
    QPushButton* m_test_voice = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_poll = nullptr;
};

}  // namespace vendello::app
