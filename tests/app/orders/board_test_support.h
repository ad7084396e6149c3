#pragma once

// The board's fixtures: a speech system whose voices record every phrase and whose pauses
// wait until the test runs them, and made-up monitors.

#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

#include "app/devices/speech_output.h"
#include "app/orders/board_screens.h"

namespace vendello::test {

// Installs itself for its lifetime. `log` reads "engine: phrase", "fallback: phrase" and
// "after N" in the order they happened.
class ScriptedSpeech : public app::SpeechSystem {
public:
    class Voice : public app::SpeechVoice {
    public:
        Voice(ScriptedSpeech& owner, QString name) : m_owner(owner), m_name(std::move(name)) {}
        void speak(const QString& phrase) override {
            m_owner.log << m_name + ": " + phrase;
            const bool fails = m_name == "engine" ? m_owner.engine_failures > 0 : false;
            if (fails) {
                --m_owner.engine_failures;
            }
            emit finished(!fails);
        }
        void stop() override {}

    private:
        ScriptedSpeech& m_owner;
        QString m_name;
    };

    ScriptedSpeech() { app::set_speech_system(this); }
    ~ScriptedSpeech() override { app::set_speech_system(nullptr); }

    std::unique_ptr<app::SpeechVoice> engine() override {
        return std::make_unique<Voice>(*this, "engine");
    }
    std::unique_ptr<app::SpeechVoice> fallback() override {
        return std::make_unique<Voice>(*this, "fallback");
    }
    void after(int ms, QObject*, std::function<void()> action) override {
        log << QString("after %1").arg(ms);
        m_timers.push_back(std::move(action));
    }
    // Lets every pause run out, including those the pauses start.
    void run_pauses() {
        while (!m_timers.empty()) {
            auto action = std::move(m_timers.front());
            m_timers.pop_front();
            action();
        }
    }

    QStringList log;
    // The engine's next so many phrases fail.
    int engine_failures = 0;

private:
    std::deque<std::function<void()>> m_timers;
};

// Installs a list of made-up monitors for its lifetime.
class ScriptedScreens {
public:
    explicit ScriptedScreens(QList<app::DisplayScreen> screens) {
        app::set_screen_lister([screens] { return screens; });
    }
    ~ScriptedScreens() { app::set_screen_lister({}); }
};

inline app::DisplayScreen made_up_screen(const QString& name, QRect geometry, bool primary) {
    return {name, geometry, primary, nullptr};
}

}  // namespace vendello::test
