#include "app/orders/tv_speech.h"

#include <algorithm>

#include "app/devices/speech_output.h"

namespace vendello::app {

namespace {

constexpr int kMinPauseMs = 100;
// Lets the voice settle between two phrases.
constexpr int kAfterPhraseMs = 120;

}  // namespace

TvSpeech::TvSpeech(QObject* parent) : QObject(parent) {}

TvSpeech::~TvSpeech() = default;

void TvSpeech::set_enabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        clear();
    }
}

void TvSpeech::clear() {
    m_queue.clear();
    ++m_generation;
    if (m_engine) {
        m_engine->stop();
    }
    if (m_fallback) {
        m_fallback->stop();
    }
    m_busy = false;
}

void TvSpeech::start_announcement() {
    m_engine_failed = false;
}

void TvSpeech::enqueue(const QString& text) {
    const QString phrase = text.trimmed();
    if (phrase.isEmpty() || !m_enabled) {
        return;
    }
    if (!m_queue.empty() && m_queue.back().pause_ms == 0 && m_queue.back().phrase == phrase) {
        return;
    }
    start_announcement();
    m_queue.push_back({phrase, 0});
    pump();
}

void TvSpeech::enqueue_parts(const QStringList& parts, int pause_ms) {
    QStringList phrases;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty()) {
            phrases << part.trimmed();
        }
    }
    if (phrases.isEmpty() || !m_enabled) {
        return;
    }
    start_announcement();
    for (int i = 0; i < phrases.size(); ++i) {
        if (i > 0 && pause_ms > 0) {
            m_queue.push_back({QString(), pause_ms});
        }
        m_queue.push_back({phrases[i], 0});
    }
    pump();
}

void TvSpeech::pump() {
    if (m_busy || m_queue.empty() || !m_enabled) {
        return;
    }
    const Entry entry = m_queue.front();
    m_queue.pop_front();
    m_busy = true;
    if (entry.pause_ms > 0) {
        free_after(std::max(kMinPauseMs, entry.pause_ms));
        return;
    }
    speak(entry.phrase);
}

void TvSpeech::speak(const QString& phrase) {
    m_current = phrase;
    m_with_engine = !m_engine_failed;
    SpeechVoice* voice = nullptr;
    if (m_with_engine) {
        if (!m_engine) {
            m_engine = speech_system().engine();
            connect(m_engine.get(), &SpeechVoice::finished, this, [this](bool spoken) {
                if (m_with_engine) {
                    on_finished(spoken);
                }
            });
        }
        voice = m_engine.get();
    } else {
        if (!m_fallback) {
            m_fallback = speech_system().fallback();
            connect(m_fallback.get(), &SpeechVoice::finished, this, [this](bool spoken) {
                if (!m_with_engine) {
                    on_finished(spoken);
                }
            });
        }
        voice = m_fallback.get();
    }
    voice->speak(phrase);
}

void TvSpeech::on_finished(bool spoken) {
    if (!m_busy) {
        return;
    }
    if (!spoken && m_with_engine) {
        m_engine_failed = true;
        speak(m_current);
        return;
    }
    // A phrase the fallback could not speak either is dropped.
    free_after(kAfterPhraseMs);
}

void TvSpeech::free_after(int ms) {
    const quint64 generation = m_generation;
    speech_system().after(ms, this, [this, generation] {
        if (generation != m_generation) {
            return;
        }
        m_busy = false;
        pump();
    });
}

}  // namespace vendello::app
