// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The compiled-in cues, read byte by byte as the program carries them:
// their RIFF layout, their length, their loudness course and the buzz of
// "Fehler"; and that the player finds each, as assets/ holds it.
#include "catalogue.h"
#include "cueplayer.h"
#include "embeddedcues.h"
#include "wavereader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <cmath>

using namespace rdxtest::cue;

namespace {

struct Loudness {
    double mean = 0;    // sample units
    double peak = 0;    // per cent, about the mean
    double peakAt = 0;  // seconds
    std::vector<double> rms;
};

Loudness LoudnessOf(const QByteArray& bytes, qsizetype offset, int count)
{
    Loudness l;
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += quint8(bytes[offset + i]);
    l.mean = sum / count;
    for (int start = 0; start < count; start += kSlice) {
        const int end = std::min(count, start + kSlice);
        double e = 0;
        for (int i = start; i < end; ++i) {
            const double d = (quint8(bytes[offset + i]) - l.mean) / 128.0 * 100.0;
            e += d * d;
            if (std::fabs(d) > l.peak) {
                l.peak = std::fabs(d);
                l.peakAt = double(i) / kRate;
            }
        }
        l.rms.push_back(std::sqrt(e / (end - start)));
    }
    return l;
}

QString Join(const std::vector<double>& v)
{
    QStringList parts;
    for (double x : v)
        parts << QString::number(x, 'f', 1);
    return parts.join(", ");
}

// Magnitude of the DFT of s (already windowed) at frequency f, by
// Goertzel's recurrence: one multiplication per sample instead of a sine
// and a cosine.
double MagnitudeAt(const std::vector<double>& s, double f)
{
    const double w = 2 * M_PI * f / kRate;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (const double x : s) {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::hypot(s1 - s2 * std::cos(w), s2 * std::sin(w));
}

}  // namespace

class CueCatalogue : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void loudness_data();
    void loudness();
    void course_data();
    void course();
    void fehlerSpectrum();
    void noClippingNoTickAtTheEnd_data();
    void noClippingNoTickAtTheEnd();
    void lookup_data();
    void lookup();
    void playFindsCue_data();
    void playFindsCue();
    void cuesLoadOnFirstEventLoopTurn();
};

void CueCatalogue::layout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("samples");
    for (const CatalogueEntry& e : Catalogue())
        QTest::newRow(e.cue) << QString(e.file) << e.samples;
}

void CueCatalogue::layout()
{
    QFETCH(QString, file);
    QFETCH(int, samples);
    const WaveLayout w = ReadWave(file);
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));

    QCOMPARE(w.riffId, QByteArray("RIFF"));
    QCOMPARE(w.waveId, QByteArray("WAVE"));
    const int pad = samples % 2;
    QCOMPARE(w.bytes.size(), 8 + 4 + (8 + 18) + (8 + 4) + (8 + samples + pad));
    QCOMPARE(qsizetype(w.riffSize), w.bytes.size() - 8);

    // Exactly these chunks, in this order.
    QCOMPARE(int(w.chunks.size()), 3);
    QCOMPARE(w.chunks[0].id, QByteArray("fmt "));
    QCOMPARE(w.chunks[1].id, QByteArray("fact"));
    QCOMPARE(w.chunks[2].id, QByteArray("data"));

    const Chunk& fmt = w.chunks[0];
    QCOMPARE(fmt.size, 18u);
    QCOMPARE(w.u16(fmt.offset + 0), quint16(1));   // PCM
    QCOMPARE(w.u16(fmt.offset + 2), quint16(1));   // mono
    QCOMPARE(w.u32(fmt.offset + 4), 22050u);       // samples per second
    QCOMPARE(w.u32(fmt.offset + 8), 22050u);       // bytes per second
    QCOMPARE(w.u16(fmt.offset + 12), quint16(1));  // block alignment
    QCOMPARE(w.u16(fmt.offset + 14), quint16(8));  // bits per sample
    QCOMPARE(w.u16(fmt.offset + 16), quint16(0));  // extension size

    const Chunk& fact = w.chunks[1];
    QCOMPARE(fact.size, 4u);
    QCOMPARE(w.u32(fact.offset), quint32(samples));

    const Chunk& data = w.chunks[2];
    QCOMPARE(data.size, quint32(samples));
    if (pad) {
        QCOMPARE(data.offset + samples + 1, w.bytes.size());
        QCOMPARE(int(w.bytes.back()), 0);
    } else {
        QCOMPARE(data.offset + samples, w.bytes.size());
    }
}

void CueCatalogue::loudness_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("peak");
    QTest::addColumn<std::vector<double>>("rms");
    for (const CatalogueEntry& e : Catalogue())
        QTest::newRow(e.cue) << QString(e.file) << e.peak << e.rms;
}

void CueCatalogue::loudness()
{
    QFETCH(QString, file);
    QFETCH(double, peak);
    QFETCH(std::vector<double>, rms);
    const WaveLayout w = ReadWave(file);
    const Chunk* data = w.find("data");
    QVERIFY(data);
    const Loudness l = LoudnessOf(w.bytes, data->offset, int(data->size));
    const QString report = QString("peak %1, RMS %2").arg(l.peak, 0, 'f', 1).arg(Join(l.rms));

    QVERIFY2(std::fabs(l.peak - peak) <= 2.0, qPrintable(report));
    QCOMPARE(l.rms.size(), rms.size());
    for (std::size_t i = 0; i < rms.size(); ++i)
        QVERIFY2(std::fabs(l.rms[i] - rms[i]) <= 2.0,
                 qPrintable(QString("slice %1: %2").arg(i + 1).arg(report)));
    // Silence is 128: a cue must not sit off centre.
    QVERIFY2(std::fabs(l.mean - 128.0) < 0.5, qPrintable(QString("mean %1").arg(l.mean)));
}

// Where in time the loudness lies: the peak's place and the quiet lead-in.
void CueCatalogue::course_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("peakFrom");
    QTest::addColumn<double>("peakTo");
    QTest::addColumn<double>("quietUntil");  // seconds of near silence at the start
    QTest::addColumn<double>("quietAfter");  // near silence from here to the end (0: none)
    QTest::newRow("Auswahl: sharp attack") << "AUSWAHL.wav" << 0.0 << 0.05 << 0.0 << 0.0;
    QTest::newRow("Fehler: quiet, then buzz") << "FEHLER.wav" << 0.05 << 0.50 << 0.05 << 0.0;
    QTest::newRow("Setzen: peak at the knock") << "SETZEN.wav" << 0.15 << 0.25 << 0.0 << 0.40;
    QTest::newRow("Sieg: loud from the start") << "SIEG.wav" << 0.0 << 0.35 << 0.0 << 0.0;
    QTest::newRow("Runde: silent lead-in") << "RUNDE.wav" << 0.08 << 0.45 << 0.08 << 0.0;
    QTest::newRow("Spiel: quiet, then drop") << "SPIEL.wav" << 0.05 << 0.68 << 0.05 << 0.70;
}

void CueCatalogue::course()
{
    QFETCH(QString, file);
    QFETCH(double, peakFrom);
    QFETCH(double, peakTo);
    QFETCH(double, quietUntil);
    QFETCH(double, quietAfter);
    const WaveLayout w = ReadWave(file);
    const Chunk* data = w.find("data");
    QVERIFY(data);
    const Loudness l = LoudnessOf(w.bytes, data->offset, int(data->size));
    QVERIFY2(l.peakAt >= peakFrom && l.peakAt <= peakTo, qPrintable(QString("peak at %1 s").arg(l.peakAt)));

    const auto rmsBetween = [&](double from, double to) {
        const int a = int(from * kRate), b = std::min(int(data->size), int(to * kRate));
        double e = 0;
        for (int i = a; i < b; ++i) {
            const double d = (quint8(w.bytes[data->offset + i]) - l.mean) / 128.0 * 100.0;
            e += d * d;
        }
        return std::sqrt(e / std::max(1, b - a));
    };
    if (quietUntil > 0) {
        const double r = rmsBetween(0, quietUntil);
        QVERIFY2(r < 1.0, qPrintable(QString("lead-in RMS %1").arg(r)));
    }
    if (quietAfter > 0) {
        const double r = rmsBetween(quietAfter, 10.0);
        QVERIFY2(r < 3.0, qPrintable(QString("tail RMS %1").arg(r)));
    }
}

// "Fehler" is a buzz on about 240 Hz whose energy lies in its first four
// harmonics, near 475, 715 and 950 Hz.
void CueCatalogue::fehlerSpectrum()
{
    const WaveLayout w = ReadWave("FEHLER.wav");
    std::vector<double> s = w.samples();
    QCOMPARE(int(s.size()), 11031);
    s.erase(s.begin(), s.begin() + kRate / 10);  // the steady tone after its onset
    double mean = 0;
    for (double v : s)
        mean += v;
    mean /= double(s.size());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i)
        s[i] = (s[i] - mean) * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1)));  // Hann

    constexpr double lo = 60, hi = 2000, step = 0.5;
    std::vector<double> mag;
    for (double f = lo; f <= hi; f += step)
        mag.push_back(MagnitudeAt(s, f));
    const auto freqOf = [&](std::size_t i) { return lo + step * double(i); };
    const auto strongestIn = [&](double a, double b) {
        std::size_t best = 0;
        for (std::size_t i = 0; i < mag.size(); ++i)
            if (freqOf(i) >= a && freqOf(i) <= b && mag[i] > mag[best])
                best = i;
        return best;
    };

    const std::size_t fundamental = strongestIn(lo, hi);
    QVERIFY2(std::fabs(freqOf(fundamental) - 240) <= 8,
             qPrintable(QString("strongest component at %1 Hz").arg(freqOf(fundamental))));
    // Nothing of weight below the fundamental.
    const std::size_t below = strongestIn(lo, 200);
    QVERIFY2(
        mag[below] < 0.05 * mag[fundamental],
        qPrintable(
            QString("%1 Hz at %2 of the fundamental").arg(freqOf(below)).arg(mag[below] / mag[fundamental])));

    double energy = 0, inHarmonics = 0;
    for (std::size_t i = 0; i < mag.size(); ++i)
        energy += mag[i] * mag[i];
    for (double nominal : {240.0, 475.0, 715.0, 950.0}) {
        const std::size_t h = strongestIn(nominal - 20, nominal + 20);
        QVERIFY2(std::fabs(freqOf(h) - nominal) <= 8,
                 qPrintable(QString("harmonic near %1 Hz found at %2 Hz").arg(nominal).arg(freqOf(h))));
        QVERIFY2(
            mag[h] >= 0.1 * mag[fundamental],
            qPrintable(
                QString("harmonic near %1 Hz too weak: %2").arg(nominal).arg(mag[h] / mag[fundamental])));
        for (std::size_t i = 0; i < mag.size(); ++i)
            if (std::fabs(freqOf(i) - freqOf(h)) <= 10)
                inHarmonics += mag[i] * mag[i];
    }
    QVERIFY2(inHarmonics >= 0.8 * energy,
             qPrintable(QString("only %1 of the energy in the four harmonics").arg(inHarmonics / energy)));
}

// A cue never touches the limits of the 8-bit range (where it would sound
// clipped), and it ends on silence: the step into the quiet after it is
// at most one sample step, and the last millisecond has died away.
// "Fehler" is the exception to the fade: its loudness course holds its full
// level into its last slice of six samples, so it ends on a steep zero
// crossing instead.
void CueCatalogue::noClippingNoTickAtTheEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lastMsAtMost");  // largest step from silence in the last millisecond
    for (const CatalogueEntry& e : Catalogue())
        QTest::newRow(e.cue) << QString(e.file) << (QByteArray(e.cue) == "Fehler" ? 128 : 2);
}

void CueCatalogue::noClippingNoTickAtTheEnd()
{
    QFETCH(QString, file);
    QFETCH(int, lastMsAtMost);
    const WaveLayout w = ReadWave(file);
    const Chunk* data = w.find("data");
    QVERIFY(data);
    const auto sample = [&](quint32 i) { return int(quint8(w.bytes[data->offset + i])); };
    int atLimits = 0;
    for (quint32 i = 0; i < data->size; ++i)
        atLimits += sample(i) == 0 || sample(i) == 255;
    QCOMPARE(atLimits, 0);

    const int last = sample(data->size - 1) - 128;
    QVERIFY2(std::abs(last) <= 1, qPrintable(QString("the last sample lies %1 steps off silence").arg(last)));
    int loudest = 0;
    for (quint32 i = data->size - kRate / 1000; i < data->size; ++i)
        loudest = std::max(loudest, std::abs(sample(i) - 128));
    QVERIFY2(loudest <= lastMsAtMost,
             qPrintable(QString("%1 steps off silence in the last millisecond").arg(loudest)));
}

// Every cue is carried, byte for byte the file in assets/, and the player
// finds it by its Cue.
void CueCatalogue::lookup_data()
{
    QTest::addColumn<rondelix::Cue>("cue");
    QTest::addColumn<QString>("file");
    for (const CatalogueEntry& e : Catalogue())
        QTest::newRow(e.cue) << e.id << QString(e.file);
}

void CueCatalogue::lookup()
{
    QFETCH(rondelix::Cue, cue);
    QFETCH(QString, file);
    const QByteArrayView carried = rondelix::CuePlayer::waveFor(cue);
    QVERIFY(!carried.isEmpty());
    QCOMPARE(carried.data(), rondelix::EmbeddedCue(QLatin1StringView(file.toLatin1())).data());
    QFile source(QStringLiteral(RONDELIX_SOURCE_DIR "/assets/") + file);
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
    QVERIFY(carried == source.readAll());
    QVERIFY(rondelix::EmbeddedCue(QLatin1StringView("NONE.wav")).isEmpty());
}

// Every cue is read and played, never replaced by the alert (run without a
// sound server, a cue that could not be read would show as an alert).
void CueCatalogue::playFindsCue_data()
{
    QTest::addColumn<rondelix::Cue>("cue");
    for (const CatalogueEntry& e : Catalogue())
        QTest::newRow(e.cue) << e.id;
}

void CueCatalogue::playFindsCue()
{
    QFETCH(rondelix::Cue, cue);
    rondelix::CuePlayer player;
    int alerts = 0;
    player.setAlert([&] { ++alerts; });
    QCoreApplication::processEvents();
    player.play(cue);
    player.play(cue);
    QCOMPARE(alerts, 0);
}

// Reading the cues waits for the event loop, so building the window that
// owns the player is not held up; a cue asked for before that still plays.
void CueCatalogue::cuesLoadOnFirstEventLoopTurn()
{
    {
        rondelix::CuePlayer player;
        QVERIFY(!player.isLoaded());
        QTRY_VERIFY_WITH_TIMEOUT(player.isLoaded(), 5000);
    }
    {
        rondelix::CuePlayer player;
        int count = 0;
        player.setAlert([&] { ++count; });
        player.play(rondelix::Cue::Sieg);
        QVERIFY(player.isLoaded());
        QCOMPARE(count, 0);
    }
}

QTEST_GUILESS_MAIN(CueCatalogue)
#include "tst_cuecatalogue.moc"
