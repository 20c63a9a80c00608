// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cue player where no sound can be played at all: the test runs with
// PulseAudio pointed at a server that does not exist (and with the client's
// autospawn off), which is what a machine without a sound server looks like
// to libpulse. The game must go on silently.
#include "catalogue.h"
#include "cueplayer.h"
#include "procusage.h"
#include "testsink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace rdxtest::cue;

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
    QVERIFY2(ServerSinks().isEmpty(), "a sound server is reachable after all");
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
        for (const CatalogueEntry& e : Catalogue()) {
            QElapsedTimer t;
            t.start();
            player.play(e.id);
            QVERIFY2(t.elapsed() < 200,
                     qPrintable(QString("play(%1) took %2 ms").arg(e.cue).arg(t.elapsed())));
            // Given up on at once: there is no server to wait for.
            QVERIFY2(WaitFor([&] { return !player.isPlaying(); }, 1000), e.cue);
        }
    QCOMPARE(alerts, 0);  // the cues exist; there is just nothing to play them on
    QCOMPARE(started, 0);

    const QString overspent = IdleCheck("without a sound server", 2000, 0.05, 20);
    QVERIFY2(overspent.isEmpty(), qPrintable(overspent));
}

QTEST_GUILESS_MAIN(CueNoDevice)
#include "tst_cuenodevice.moc"
