// The board's speech queue through the speech seam: order, pauses, the fallback voice and the
// engine tried again.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "app/app_test_support.h"
#include "app/orders/board_test_support.h"
#include "app/orders/tv_speech.h"

using namespace vendello;

TEST(TvSpeechTest, PhrasesAndPausesInTheirOrder) {
    test::ScriptedSpeech speech;
    app::TvSpeech queue;
    queue.enqueue_parts({"Задание номер 5", "  ", "Ремонт"}, 800);
    queue.enqueue(" Заказ номер 7 готов ");
    speech.run_pauses();
    EXPECT_EQ(speech.log,
              (QStringList{"engine: Задание номер 5", "after 120", "after 800", "engine: Ремонт",
                           "after 120", "engine: Заказ номер 7 готов", "after 120"}));
    EXPECT_FALSE(queue.busy());
}

TEST(TvSpeechTest, SamePhraseWaitingTwiceIsSpokenOnce) {
    test::ScriptedSpeech speech;
    app::TvSpeech queue;
    queue.enqueue("Заказ номер 1 готов");
    queue.enqueue("Заказ номер 2 готов");
    queue.enqueue("Заказ номер 2 готов");
    speech.run_pauses();
    EXPECT_EQ(speech.log.filter("engine").size(), 2);
}

TEST(TvSpeechTest, VoiceOffQueuesNothing) {
    test::ScriptedSpeech speech;
    app::TvSpeech queue;
    queue.set_enabled(false);
    queue.enqueue("Заказ номер 1 готов");
    queue.enqueue_parts({"a", "b"});
    speech.run_pauses();
    EXPECT_TRUE(speech.log.isEmpty());
    EXPECT_EQ(queue.waiting(), 0);
}

TEST(TvSpeechTest, FailedEngineFallsBackAndIsTriedAgainAtTheNextAnnouncement) {
    test::ScriptedSpeech speech;
    speech.engine_failures = 1;
    app::TvSpeech queue;
    queue.enqueue_parts({"Задание номер 5", "Ремонт"}, 800);
    speech.run_pauses();
    queue.enqueue("Заказ номер 7 готов");
    speech.run_pauses();
    EXPECT_EQ(speech.log, (QStringList{"engine: Задание номер 5", "fallback: Задание номер 5",
                                       "after 120", "after 800", "fallback: Ремонт", "after 120",
                                       "engine: Заказ номер 7 готов", "after 120"}));
}

TEST(TvSpeechTest, ClearDropsWaitingPhrases) {
    test::ScriptedSpeech speech;
    app::TvSpeech queue;
    queue.enqueue_parts({"один", "два", "три"}, 700);
    queue.clear();
    speech.run_pauses();
    EXPECT_EQ(speech.log, (QStringList{"engine: один", "after 120"}));
    queue.enqueue("четыре");
    speech.run_pauses();
    EXPECT_EQ(speech.log.last(), "after 120");
    EXPECT_TRUE(speech.log.contains("engine: четыре"));
}

TEST(TvSpeechTest, EspeakMakesAWaveOfAnAnnouncement) {
    const auto command = app::fallback_speech_command("Заказ номер 1006 готов");
    if (!command || !command->program.endsWith("espeak-ng")) {
        GTEST_SKIP() << "espeak-ng is not installed (scripts/install-deps installs it)";
    }
    QTemporaryDir dir;
    const QString wav = dir.filePath("announcement.wav");
    QStringList arguments = command->arguments;
    arguments.insert(arguments.size() - 1, "-w");
    arguments.insert(arguments.size() - 1, wav);
    QProcess process;
    process.start(command->program, arguments);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("RIFF"));
    EXPECT_GT(data.size(), 10000);
}
