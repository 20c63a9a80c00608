// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program on a real X server with a window manager, driven with real
// input (xdotool) and checked from screenshots of the whole screen:
//   - the greeting window, centred, showing the info picture, over the board;
//   - OK clicked with the mouse; the bare board, empty fields, hidden marks;
//   - "&Neu" clicked in the menu; every field identified from its pixels
//     against the legend's pictures: each ring holds every symbol once, the
//     centre shows symbol 1, exactly the matched symbols have their marks;
//   - a move made with two clicks, and its result on the screen;
//   - the close box asks "Programm beenden?"; Escape keeps the program,
//     Alt+F4 and Enter end it.
// Runs only where DISPLAY names an X server (scripts/with-test-env).
#include "xwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <optional>

#ifndef RONDELIX_PROGRAM
#error "RONDELIX_PROGRAM names the program under test"
#endif

using namespace rdxtest;

namespace {

constexpr QPoint kFieldAt[2][8] = {
    {{334, 162}, {364, 251}, {334, 340}, {245, 368}, {156, 340}, {128, 251}, {156, 162}, {245, 128}},
    {{394, 102}, {449, 251}, {394, 398}, {245, 456}, {98, 398}, {43, 251}, {98, 102}, {245, 48}},
};
constexpr QPoint kCentre{245, 251};
constexpr QPoint kPanel2{529, 97};  // in the client area

QPoint LegendAt(int symbol) { return kPanel2 + QPoint(symbol <= 4 ? 31 : 87, 16 + 56 * ((symbol - 1) % 4)); }
QPoint MarkAt(int symbol) { return kPanel2 + QPoint(symbol <= 4 ? 7 : 143, 32 + 56 * ((symbol - 1) % 4)); }

using xwindow::Run;

// The first visible window with exactly that title, or an empty string.
// xdotool matches the title's bytes in the C locale, so a letter beyond
// ASCII is matched by any run of bytes.
QString FindWindow(const QString& title)
{
    QString re = QStringLiteral("^");
    for (QChar c : title)
        re += c.unicode() < 0x80 ? QRegularExpression::escape(QString(c)) : QStringLiteral(".+");
    re += QStringLiteral("$");
    return Run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", re}).section('\n', 0, 0);
}

QString WaitForWindow(const QString& title, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        const QString id = FindWindow(title);
        if (!id.isEmpty())
            return id;
        QTest::qWait(50);
    }
    return QString();
}

bool WaitForNoWindow(const QString& title, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (FindWindow(title).isEmpty())
            return true;
        QTest::qWait(50);
    }
    return false;
}

QImage Screenshot()
{
    QProcess p;
    p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    p.waitForFinished(20000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void Click(const QPoint& screen)
{
    Run(QStringLiteral("xdotool"),
        {"mousemove", "--sync", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

// The window that has the keyboard.
QString ActiveWindow() { return Run(QStringLiteral("xdotool"), {"getactivewindow"}).trimmed(); }

// Waits until the window of that title is up and has the keyboard.
bool WaitForActiveWindow(const QString& title, int ms = 10000)
{
    const QString id = WaitForWindow(title, ms);
    return !id.isEmpty() && QTest::qWaitFor([&] { return ActiveWindow() == id; }, ms);
}

// Takes screenshots until one passes `shows`, and returns it (or the last
// one, for the test's own checks to explain, when none did in time).
template <typename Shows>
QImage ScreenshotWhen(Shows shows, int ms = 10000)
{
    QImage shot;
    const bool shown = QTest::qWaitFor(
        [&] {
            shot = Screenshot();
            return shows(shot);
        },
        ms);
    Q_UNUSED(shown);  // the caller's checks say what is wrong with `shot`
    return shot;
}

void Key(const QString& key) { Run(QStringLiteral("xdotool"), {"key", key}); }

// Share of a picture's opaque pixels (those not of its key colour, the
// bottom-left pixel's) that the screen shows exactly at `at`.
double Match(const QImage& screen, const QImage& picture, const QPoint& at)
{
    const QRgb key = picture.pixel(0, picture.height() - 1);
    int total = 0, same = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (p == key)
                continue;
            ++total;
            if (QRect(QPoint(0, 0), screen.size()).contains(at + QPoint(x, y)) &&
                (screen.pixel(at + QPoint(x, y)) & 0xFFFFFF) == (p & 0xFFFFFF))
                ++same;
        }
    }
    return total ? double(same) / total : 0.0;
}

// The symbol whose picture a box shows; 0 when none fits well, -1 when it
// is ambiguous.
int SymbolAt(const QImage& screen, const std::array<QImage, 9>& symbols, const QPoint& at)
{
    int best = 0, good = 0;
    for (int k = 1; k <= 8; ++k) {
        if (Match(screen, symbols[std::size_t(k)], at) > 0.97) {
            best = k;
            ++good;
        }
    }
    return good > 1 ? -1 : best;
}

QImage Load(const QString& name) { return QImage(name).convertToFormat(QImage::Format_RGB32); }

}  // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playOnTheDesktop();
    void cleanupTestCase();

private:
    int screenSymbols(const QImage& shot, std::array<std::array<int, 9>, 3>& rings, QString& why);

    QTemporaryDir dir_;
    QProcess program_;
    QPoint client_;  // the board's top-left corner on the screen
    std::array<QImage, 9> symbols_;
    QImage check_;
};

void TestEndToEnd::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X server: DISPLAY is not set (run inside scripts/with-test-env)");
    for (const char* tool : {"xdotool", "import", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
    }
    if (!FindWindow(QStringLiteral("Rondelix V1.0")).isEmpty())
        QSKIP("another Rondelix is already on this display");
    for (int k = 1; k <= 8; ++k)
        symbols_[std::size_t(k)] = Load(QStringLiteral(":/symbol%1.png").arg(k));
    check_ = Load(QStringLiteral(":/checkmark.png"));
    QVERIFY(!symbols_[1].isNull() && !check_.isNull());
}

void TestEndToEnd::cleanupTestCase()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished();
    }
}

int TestEndToEnd::screenSymbols(const QImage& shot, std::array<std::array<int, 9>, 3>& rings, QString& why)
{
    for (int r = 1; r <= 2; ++r) {
        for (int p = 1; p <= 8; ++p) {
            rings[std::size_t(r)][std::size_t(p)] =
                SymbolAt(shot, symbols_, client_ + kFieldAt[r - 1][p - 1]);
            if (rings[std::size_t(r)][std::size_t(p)] <= 0)
                why += QStringLiteral("field f%1%2 shows no symbol; ").arg(r).arg(p);
        }
    }
    return SymbolAt(shot, symbols_, client_ + kCentre);
}

void TestEndToEnd::playOnTheDesktop()
{
    QVERIFY(dir_.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    program_.setProcessEnvironment(env);
    program_.setWorkingDirectory(dir_.path());
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QStringLiteral(RONDELIX_PROGRAM), QStringList());
    QVERIFY(program_.waitForStarted());

    // The main window and, over it, the greeting.
    const QString main = WaitForWindow(QStringLiteral("Rondelix V1.0"));
    QVERIFY2(!main.isEmpty(), "the main window did not appear");
    const QString info = WaitForWindow(QStringLiteral("Programminfo"));
    QVERIFY2(!info.isEmpty(), "the greeting did not appear");
    const QImage infoPicture = Load(QStringLiteral(":/info.png"));
    QVERIFY(!infoPicture.isNull());
    const QImage board = Load(QStringLiteral(":/board.png"));
    QCOMPARE(board.size(), QSize(700, 525));
    // Where the board starts in a screenshot: the menu bar lies above it.
    // The top left corner of the board is covered by nothing of the program,
    // nor by the greeting's frame (the windows are centred).
    const auto menuBarIn = [&](const QImage& shot, const QRect& mainRect) {
        for (int dy = 0; dy <= 60; ++dy) {
            int same = 0, total = 0;
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 140; x += 2) {
                    const QPoint at = mainRect.topLeft() + QPoint(x, dy + y);
                    ++total;
                    same += shot.rect().contains(at) &&
                            (shot.pixel(at) & 0xFFFFFF) == (board.pixel(x, y) & 0xFFFFFF);
                }
            }
            if (total > 100 && same == total)
                return dy;
        }
        return -1;
    };
    // Both windows are drawn, and have found their places, once the greeting
    // shows its picture and the main window its board.
    const QImage first = ScreenshotWhen([&](const QImage& shot) {
        return Match(shot, infoPicture, xwindow::ClientArea(info).rect.topLeft()) > 0.99 &&
               menuBarIn(shot, xwindow::ClientArea(main).rect) > 0;
    });
    const QRect infoRect = xwindow::ClientArea(info).rect;
    const QRect mainRect = xwindow::ClientArea(main).rect;
    const QImage& screenSize = first;
    QVERIFY(!screenSize.isNull());
    const QPoint screenCentre(screenSize.width() / 2, screenSize.height() / 2);
    QCOMPARE(infoRect.size(), QSize(400, 425));
    QVERIFY2((infoRect.center() - screenCentre).manhattanLength() <= 40, "the greeting is not centred");
    QVERIFY2((mainRect.center() - screenCentre).manhattanLength() <= 40, "the main window is not centred");
    QCOMPARE(mainRect.width(), 700);

    const int menuBar = menuBarIn(first, mainRect);
    QVERIFY2(menuBar > 0, "the board picture is not at the top of the client area");
    QCOMPARE(mainRect.height(), 525 + menuBar);
    client_ = mainRect.topLeft() + QPoint(0, menuBar);

    // The greeting shows the info picture.
    QVERIFY2(Match(first, infoPicture, infoRect.topLeft()) > 0.99, "the greeting does not show its picture");

    // OK, clicked with the mouse, closes the greeting.
    Click(infoRect.topLeft() + QPoint(144 + 52, 384 + 16));
    QVERIFY2(WaitForNoWindow(QStringLiteral("Programminfo")), "OK did not close the greeting");

    // The bare board: every pixel outside the side panel and the credit line
    // is the board picture's, so every field and the centre are empty.
    const auto wrongPixels = [&](const QImage& shot) {
        int wrong = 0;
        for (int y = 0; y < 525; ++y) {
            for (int x = 0; x < 700; ++x) {
                if ((x >= 528 && y >= 96) || QRect(0, 504, 162, 16).contains(x, y))
                    continue;
                wrong += (shot.pixel(client_ + QPoint(x, y)) & 0xFFFFFF) != (board.pixel(x, y) & 0xFFFFFF);
            }
        }
        return wrong;
    };
    const QImage bare = ScreenshotWhen([&](const QImage& shot) { return wrongPixels(shot) == 0; });
    const int wrong = wrongPixels(bare);
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels of the bare board differ").arg(wrong)));
    for (int k = 1; k <= 8; ++k) {
        QVERIFY2(Match(bare, symbols_[std::size_t(k)], client_ + LegendAt(k)) > 0.99, "legend");
        QVERIFY2(Match(bare, check_, client_ + MarkAt(k)) < 0.05, "a mark is visible before the game");
    }

    // "&Neu" with the mouse: the "&Spiel" menu, once it covers the board,
    // then its first item.
    Click(mainRect.topLeft() + QPoint(20, menuBar / 2));
    const QPoint neu = mainRect.topLeft() + QPoint(40, menuBar + 12);
    ScreenshotWhen([&](const QImage& shot) {
        return (shot.pixel(neu) & 0xFFFFFF) != (board.pixel(neu - client_) & 0xFFFFFF);
    });
    Click(neu);

    // The deal, once every field shows a symbol.
    std::array<std::array<int, 9>, 3> rings{};
    QString why;
    const QImage dealt = ScreenshotWhen([&](const QImage& shot) {
        std::array<std::array<int, 9>, 3> seen{};
        QString missing;
        screenSymbols(shot, seen, missing);
        return missing.isEmpty();
    });
    const int target = screenSymbols(dealt, rings, why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    for (int r = 1; r <= 2; ++r) {
        QSet<int> seen;
        for (int p = 1; p <= 8; ++p)
            seen.insert(rings[std::size_t(r)][std::size_t(p)]);
        QVERIFY2(seen.size() == 8, "a ring does not hold every symbol once");
    }
    QCOMPARE(target, 1);
    std::array<bool, 9> matched{};
    for (int p = 1; p <= 8; ++p) {
        if (rings[1][std::size_t(p)] == rings[2][std::size_t(p)])
            matched[std::size_t(rings[1][std::size_t(p)])] = true;
    }
    int matchedCount = 0;
    for (int k = 1; k <= 8; ++k) {
        matchedCount += matched[std::size_t(k)];
        const double m = Match(dealt, check_, client_ + MarkAt(k));
        QVERIFY2(matched[std::size_t(k)] ? m > 0.99 : m < 0.05,
                 qPrintable(QStringLiteral("mark of symbol %1").arg(k)));
    }
    QVERIFY(matchedCount < 8);

    // A move: symbol 1 in the inner ring, then its clockwise neighbour.
    int from = 0;
    for (int p = 1; p <= 8; ++p) {
        if (rings[1][std::size_t(p)] == 1)
            from = p;
    }
    const int to = from % 8 + 1;
    const QPoint box(25, 25);
    // The pick-up shows in the status line, lime on black.
    const QRect status(client_ + QPoint(528 + 1 + 2, 96 + 249 + 149), QSize(163, 24));
    const auto statusShown = [&](const QImage& shot) {
        for (int y = status.top(); y <= status.bottom(); ++y) {
            for (int x = status.left(); x <= status.right(); ++x) {
                if ((shot.pixel(x, y) & 0xFFFFFF) != 0)
                    return true;
            }
        }
        return false;
    };
    Click(client_ + kFieldAt[0][from - 1] + box);
    QVERIFY2(statusShown(ScreenshotWhen(statusShown)), "the pick-up did not show in the status line");
    Click(client_ + kFieldAt[0][to - 1] + box);
    std::array<std::array<int, 9>, 3> expected = rings;
    std::swap(expected[1][std::size_t(from)], expected[1][std::size_t(to)]);
    const QImage moved = ScreenshotWhen([&](const QImage& shot) {
        std::array<std::array<int, 9>, 3> seen{};
        QString missing;
        screenSymbols(shot, seen, missing);
        return seen == expected;
    });
    std::array<std::array<int, 9>, 3> after{};
    why.clear();
    const int nextTarget = screenSymbols(moved, after, why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY2(after == expected, "the move did not swap the two pieces on the screen");
    // `make screenshot` keeps this picture of a game in play for the README.
    const QString keep = qEnvironmentVariable("RONDELIX_SCREENSHOT");
    if (!keep.isEmpty())
        QVERIFY2(moved.copy(mainRect).save(keep), qPrintable(keep));
    // The target moves on to the next symbol that is not matched now.
    std::array<bool, 9> nowMatched{};
    for (int p = 1; p <= 8; ++p) {
        if (expected[1][std::size_t(p)] == expected[2][std::size_t(p)])
            nowMatched[std::size_t(expected[1][std::size_t(p)])] = true;
    }
    bool all = true;
    for (int k = 1; k <= 8; ++k)
        all = all && nowMatched[std::size_t(k)];
    if (!all) {
        int next = 1;
        do {
            next = next % 8 + 1;
        } while (nowMatched[std::size_t(next)]);
        QCOMPARE(nextTarget, next);
    }

    // The close box of the window manager's frame: the question; Escape
    // keeps the program.
    const QMargins extents = xwindow::FrameExtents(main).value_or(QMargins());
    QVERIFY2(extents.top() > 0, "the window has no frame: is a window manager running?");
    Click(QPoint(mainRect.right() + extents.right() - 12, mainRect.top() - extents.top() / 2));
    // (openbox's default theme: the close button ends the title bar.)
    QVERIFY2(WaitForActiveWindow(QStringLiteral("Bestätigung")), "the close box did not ask");
    Key(QStringLiteral("Escape"));
    QVERIFY(WaitForNoWindow(QStringLiteral("Bestätigung")));
    // A program about to end would do so within this time.
    QVERIFY2(!program_.waitForFinished(500), "Escape ended the program");
    QVERIFY(!FindWindow(QStringLiteral("Rondelix V1.0")).isEmpty());

    // Alt+F4, the window manager's close command, and Enter for "&Ja".
    Run(QStringLiteral("xdotool"), {"windowactivate", "--sync", main});
    Key(QStringLiteral("alt+F4"));
    QVERIFY2(WaitForActiveWindow(QStringLiteral("Bestätigung")), "Alt+F4 did not ask");
    Key(QStringLiteral("Return"));
    QVERIFY2(program_.waitForFinished(10000), "the program did not end on Ja");
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
    QVERIFY(QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("Highscore.rdx"))));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
