#include "app/devices/speech_output.h"

#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>

namespace vendello::app {

namespace {

// Qt's text-to-speech with a Russian voice. Created on the first phrase, so that a program that
// never speaks never starts the speech service.
class QtSpeechVoice : public SpeechVoice {
public:
    void speak(const QString& phrase) override {
        if (!m_tts) {
            create();
        }
        if (m_tts->state() == QTextToSpeech::Error) {
            // Not ready this time; the board tries again at its next announcement.
            m_tts.reset();
            emit finished(false);
            return;
        }
        m_speaking = true;
        m_tts->say(phrase);
    }
    void stop() override {
        m_speaking = false;
        if (m_tts) {
            m_tts->stop();
        }
    }

private:
    void create() {
        const QStringList engines = QTextToSpeech::availableEngines();
        QString engine;
        for (const char* name : {"darwin", "macos", "speechd", "sapi"}) {
            if (engines.contains(QString::fromLatin1(name))) {
                engine = QString::fromLatin1(name);
                break;
            }
        }
        m_tts = engine.isEmpty() ? std::make_unique<QTextToSpeech>()
                                 : std::make_unique<QTextToSpeech>(engine);
        for (const QLocale& locale : m_tts->availableLocales()) {
            if (locale.language() == QLocale::Russian) {
                m_tts->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
                break;
            }
        }
        const QList<QVoice> voices = m_tts->availableVoices();
        for (const QVoice& voice : voices) {
            if (voice.locale().name().contains("ru") ||
                voice.locale().language() == QLocale::Russian) {
                m_tts->setVoice(voice);
                break;
            }
        }
        m_tts->setVolume(1.0);
        QObject::connect(m_tts.get(), &QTextToSpeech::stateChanged, this,
                         [this](QTextToSpeech::State state) {
                             if (!m_speaking) {
                                 return;
                             }
                             if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error) {
                                 m_speaking = false;
                                 emit finished(state == QTextToSpeech::Ready);
                             }
                         });
    }

    std::unique_ptr<QTextToSpeech> m_tts;
    bool m_speaking = false;
};

// espeak-ng or say as a child process; a failed voice choice is tried once more with the
// system's default voice.
class CommandSpeechVoice : public SpeechVoice {
public:
    void speak(const QString& phrase) override {
        const auto command = fallback_speech_command(phrase);
        if (!command) {
            emit finished(false);
            return;
        }
        m_retried = false;
        m_phrase = phrase;
        start(command->program, command->arguments);
    }
    void stop() override {
        if (m_process) {
            m_process->disconnect(this);
            m_process->kill();
            m_process->waitForFinished(1000);
            m_process.reset();
        }
    }

private:
    void start(const QString& program, const QStringList& arguments) {
        stop();
        m_program = program;
        m_process = std::make_unique<QProcess>();
        QObject::connect(m_process.get(), &QProcess::finished, this,
                         [this](int code, QProcess::ExitStatus status) {
                             const bool ok = status == QProcess::NormalExit && code == 0;
                             if (!ok && !m_retried) {
                                 m_retried = true;
                                 QTimer::singleShot(0, this,
                                                    [this] { start(m_program, {m_phrase}); });
                                 return;
                             }
                             emit finished(ok);
                         });
        QObject::connect(m_process.get(), &QProcess::errorOccurred, this,
                         [this](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 emit finished(false);
                             }
                         });
        m_process->start(program, arguments);
    }

    std::unique_ptr<QProcess> m_process;
    QString m_program;
    QString m_phrase;
    bool m_retried = false;
};

class SystemSpeech : public SpeechSystem {
public:
    std::unique_ptr<SpeechVoice> engine() override { return std::make_unique<QtSpeechVoice>(); }
    std::unique_ptr<SpeechVoice> fallback() override {
        return std::make_unique<CommandSpeechVoice>();
    }
    void after(int ms, QObject* context, std::function<void()> action) override {
        QTimer::singleShot(ms, context, std::move(action));
    }
};

SpeechSystem* g_installed = nullptr;

}  // namespace

SpeechSystem& speech_system() {
    static SystemSpeech system;
    return g_installed ? *g_installed : system;
}

void set_speech_system(SpeechSystem* system) {
    g_installed = system;
}

std::optional<SpeechCommand> fallback_speech_command(const QString& phrase) {
    if (const QString espeak = QStandardPaths::findExecutable("espeak-ng"); !espeak.isEmpty()) {
        return SpeechCommand{espeak, {"-v", "ru", phrase}};
    }
    if (const QString say = QStandardPaths::findExecutable("say"); !say.isEmpty()) {
        return SpeechCommand{say, {"-v", "Milena", phrase}};
    }
    return std::nullopt;
}

}  // namespace vendello::app
