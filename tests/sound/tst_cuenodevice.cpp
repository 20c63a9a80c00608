// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cue player where no sound can be played at all: the test runs with
// PulseAudio pointed at a server that does not exist (and with the client's
// autospawn off), which is what a machine without a sound server looks like
// to Qt Multimedia here. The game must go on silently.
#include "catalogue.h"
#include "cueplayer.h"
#include "procusage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace cuetest;

class CueNoDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsNothingShowsNothingCostsNothing();
};

void CueNoDevice::initTestCase()
{
    QVERIFY2(qEnvironmentVariable("PULSE_SERVER").contains("nonexistent"),
             "run through CTest, which points PULSE_SERVER nowhere");
    QVERIFY2(QMediaDevices::defaultAudioOutput().isNull(), "an audio output is reachable after all");
}

void CueNoDevice::playsNothingShowsNothingCostsNothing()
{
    rondelix::CuePlayer player;
    int alerts = 0;
    player.setAlert([&] { ++alerts; });
    int started = 0;
    connect(&player, &rondelix::CuePlayer::started, [&] { ++started; });
    QTRY_VERIFY(player.isLoaded());

    for (int round = 0; round < 3; ++round)
        for (const CatalogueEntry& e : catalogue()) {
            QElapsedTimer t;
            t.start();
            player.play(e.cue);
            QVERIFY2(t.elapsed() < 200,
                     qPrintable(QString("play(%1) took %2 ms").arg(e.cue).arg(t.elapsed())));
            QVERIFY(!player.isPlaying());
        }
    QCOMPARE(alerts, 0);  // the cues exist; there is just nothing to play them on
    QCOMPARE(started, 0);
    player.play("Unbekannt");
    QCOMPARE(alerts, 1);  // the desktop's alert does not need the sound server

    idle(300);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "something was shown to the player");

    const Usage spent = idleUsage(2000);
    const double cpu = spent.cpuSeconds;
    const long wakeups = spent.wakeups;
    qInfo("idle 2 s without a sound server: %.3f s CPU, %ld context switches", cpu, wakeups);
    QVERIFY2(cpu <= 0.05, qPrintable(QString("%1 s CPU while idle").arg(cpu)));
    QVERIFY2(wakeups <= 20, qPrintable(QString("%1 wake-ups while idle").arg(wakeups)));
}

QTEST_MAIN(CueNoDevice)
#include "tst_cuenodevice.moc"
