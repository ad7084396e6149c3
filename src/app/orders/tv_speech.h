#pragma once

// The board's speech queue: phrases and pauses spoken one at a time, first in first out. A
// phrase goes to the text-to-speech engine; when the engine fails, that phrase and the rest of
// its announcement are spoken by the fallback voice, and the engine is tried again at the next
// announcement, so one failure never silences the board for good.

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

namespace vendello::app {

class SpeechVoice;

class TvSpeech : public QObject {
    Q_OBJECT
public:
    explicit TvSpeech(QObject* parent = nullptr);
    ~TvSpeech() override;

    void set_enabled(bool enabled);
    bool enabled() const { return m_enabled; }
    // Empties the queue and stops what is being spoken.
    void clear();
    // One phrase; ignored when empty, when speech is off, or when the same phrase is already the
    // last one waiting.
    void enqueue(const QString& text);
    // Several phrases with a pause of `pause_ms` between consecutive ones (none when 0 or less).
    void enqueue_parts(const QStringList& parts, int pause_ms = 700);

    bool busy() const { return m_busy; }
    int waiting() const { return static_cast<int>(m_queue.size()); }

private:
    struct Entry {
        QString phrase;
        int pause_ms = 0;
    };
    // A new announcement: the engine gets another chance.
    void start_announcement();
    void pump();
    void speak(const QString& phrase);
    void on_finished(bool spoken);
    // Frees the queue and pumps after `ms`.
    void free_after(int ms);

    std::deque<Entry> m_queue;
    bool m_busy = false;
    bool m_enabled = true;
    bool m_engine_failed = false;
    // Set while the current phrase is with the engine (not the fallback).
    bool m_with_engine = false;
    QString m_current;
    // Bumped by clear(), so that a pause or answer from before it is ignored.
    quint64 m_generation = 0;
    std::unique_ptr<SpeechVoice> m_engine;
    std::unique_ptr<SpeechVoice> m_fallback;
};

}  // namespace vendello::app
