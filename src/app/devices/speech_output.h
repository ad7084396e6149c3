#pragma once

// The seam between the board's voice and the system: the text-to-speech engine, the
// command-line voice used when the engine fails, and the clock of the pauses between phrases.
// The default one speaks through Qt's text-to-speech and espeak-ng (say on macOS); tests
// install one whose voices record what they are given and answer when told.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vendello::app {

// Speaks one phrase at a time; `finished` follows every speak(), true when it was spoken.
class SpeechVoice : public QObject {
    Q_OBJECT
public:
    virtual void speak(const QString& phrase) = 0;
    // Stops speaking; no `finished` follows for the phrase cut short.
    virtual void stop() = 0;

signals:
    void finished(bool spoken);
};

class SpeechSystem {
public:
    virtual ~SpeechSystem() = default;
    virtual std::unique_ptr<SpeechVoice> engine() = 0;
    virtual std::unique_ptr<SpeechVoice> fallback() = 0;
    // Runs `action` after `ms` milliseconds unless `context` is gone by then.
    virtual void after(int ms, QObject* context, std::function<void()> action) = 0;
};

SpeechSystem& speech_system();
// Not owned; nullptr restores the system's own speech.
void set_speech_system(SpeechSystem* system);

struct SpeechCommand {
    QString program;
    QStringList arguments;
};
// The command-line voice for `phrase`: espeak-ng's Russian voice, else macOS's say with its
// Russian voice; nothing when neither is installed. The phrase is one argument, never shell text.
std::optional<SpeechCommand> fallback_speech_command(const QString& phrase);

}  // namespace vendello::app
