// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a click in the main window takes to be heard: from the mouse
// click on a field to the cue's first sample leaving the sound server's
// sink. The real window and its player, on the offscreen platform, play to
// a null sink of the benchmark's own whose monitor is recorded; every
// delivery of the recording is stamped on arrival, which puts the sink's
// samples on the clock the clicks are stamped with. Each window measures
// its first cue after start-up (a fresh player) and then a run of picks and
// moves. Prints the figures, judges nothing.
#include "cuematch.h"
#include "cueplayer.h"
#include "engine.h"
#include "image.h"
#include "mainwindow.h"
#include "procusage.h"
#include "recorder.h"
#include "testsink.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

using namespace rdxtest::cue;

namespace {

class FixedSeed final : public rondelix::RandomSource {
public:
    int Next() override { return int(generator_() % 8); }

private:
    std::mt19937 generator_{20261218u};
};

struct Click {
    qint64 atNs;     // when the mouse went down
    qsizetype from;  // the recording's length then
    QString cue;     // what the window asked for
    bool first;      // the first cue of a fresh window
};

struct Figures {
    std::vector<double> ms;
    double median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// How far ahead of playing the sink makes its samples: its configured
// latency, as the server reports it.
double SinkLatencyMs(const QString& sink)
{
    QByteArray out;
    if (!RunCommand("pactl", {"list", "sinks"}, &out))
        return 0;
    const qsizetype at = out.indexOf("Name: " + sink.toUtf8());
    const qsizetype latency = out.indexOf("configured ", at);
    if (at < 0 || latency < 0)
        return 0;
    return out.mid(latency + 11, out.indexOf(' ', latency + 11) - latency - 11).toDouble() / 1000;
}

void ClickField(QWidget* window, int ring, int position)
{
    auto* field = window->findChild<rondelix::TImage*>(QStringLiteral("f%1%2").arg(ring).arg(position));
    if (field)
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int windows = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const int movesPerWindow = argc > 2 ? std::max(1, atoi(argv[2])) : 6;
    TestServer sink;
    const QString error = sink.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_cuelatency: %s\n", qPrintable(error));
        return 2;
    }
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    Recorder rec(sink.monitor());
    if (!rec.startedAndFlowing()) {
        std::fprintf(stderr, "bench_cuelatency: no recording: %s\n", qPrintable(rec.errorText()));
        return 2;
    }

    FixedSeed random;
    std::vector<Click> clicks;
    QString asked;
    const auto click = [&](QWidget* window, int ring, int position, bool first) {
        asked.clear();
        const qsizetype from = rec.sampleCount();
        const qint64 at = Recorder::nowNs();
        ClickField(window, ring, position);
        if (!asked.isEmpty())
            clicks.push_back({at, from, asked, first});
        Idle(700);  // the cue plays out
    };
    for (int w = 0; w < windows; ++w) {
        auto form = std::make_unique<rondelix::TForm1>(&random);
        form->engine().state().showinfo = false;
        QObject::connect(form.get(), &rondelix::TForm1::cueRequested,
                         [&](const QString& cue) { asked = cue; });
        form->cuePlayer()->setOutput(sink.sink().toUtf8());
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            std::fprintf(stderr, "bench_cuelatency: the window was never shown\n");
            return 2;
        }
        form->findChild<QAction*>("Neu1")->trigger();
        // As soon as the player has read its cues: the earliest a click
        // can come.
        while (!form->cuePlayer()->isLoaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        for (int m = 0; m < movesPerWindow; ++m) {
            const rondelix::GameState& s = form->state();
            int p = 1;
            while (p < 8 && s.ring1[p] != s.stage)
                ++p;
            click(form.get(), 1, p, m == 0);         // picks the target up: Auswahl
            click(form.get(), 1, p % 8 + 1, false);  // moves it: Setzen (or Sieg, Runde)
        }
    }
    Idle(300);
    const double ahead = SinkLatencyMs(sink.sink());
    rec.stop();

    const std::vector<double> r = rec.samples();
    Figures first, later;
    qsizetype inserted = 0, lost = 0, notFound = 0, cut = 0;
    for (const Click& c : clicks) {
        const std::vector<double> x = CueSamples(c.cue);
        const Match m =
            Locate(r, x, c.from - kRate / 10, std::min<qsizetype>(qsizetype(r.size()), c.from + kRate));
        if (m.correlation <= 0.99) {
            ++notFound;
            continue;
        }
        const Heard h = Listen(r, x, m.lag);
        inserted += h.inserted;
        lost += h.lost;
        cut += h.end() != qsizetype(x.size());
        const double ms = double(rec.timeOfSampleNs(m.lag) - c.atNs) / 1e6 + ahead;
        (c.first ? first : later).ms.push_back(ms);
    }
    std::printf("cue latency, click to the first sample played by the null sink (%d windows, %zu clicks;\n"
                "  the sink makes its samples %.1f ms ahead of playing them)\n",
                windows, clicks.size(), ahead);
    std::printf("  later cues:  median %.1f ms, max %.1f ms (%zu cues)\n", later.median(), later.max(),
                later.ms.size());
    std::printf("  first cue:   median %.1f ms, max %.1f ms (%zu windows)\n", first.median(), first.max(),
                first.ms.size());
    std::printf("  underruns:   %lld ms of silence put in, %lld samples skipped; %lld cues not heard whole, "
                "%lld not found\n",
                (long long)(inserted * 1000 / kRate), (long long)lost, (long long)cut, (long long)notFound);
    return 0;
}
