// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program from start to end on an offscreen screen of a given size: the
// screen check at its edge, the greeting, closing with the question.
//
// Each case runs this executable again as a child ("--child") with the
// offscreen platform configured to that screen; the child runs the real
// program and answers its boxes, reporting each one on its standard output.
#include "embeddedpictures.h"
#include "image.h"
#include "mainwindow.h"
#include "program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <signal.h>
#include <sys/resource.h>

namespace {

void Report(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString OneLine(QString text) { return text.replace(QLatin1Char('\n'), QLatin1String("\\n")); }

// The image controls under `window` whose picture is not on the pixels the
// program holds decoded since it was built (EmbeddedImage): decoded or
// copied while it started.
QString CopiedPictures(QWidget* window)
{
    QStringList copied;
    for (auto* image : window->findChildren<rondelix::TImage*>()) {
        if (image->Picture().isEmpty())
            continue;
        const uchar* bits = image->Picture().image().constBits();
        bool embedded = false;
        for (std::size_t i = 0; i < rondelix::kEmbeddedPictureCount; ++i) {
            const rondelix::EmbeddedPicture& p = rondelix::kEmbeddedPictures[i];
            embedded = embedded || (bits >= p.pixels && bits < p.pixels + p.height * p.bytesPerLine);
        }
        if (!embedded)
            copied << image->objectName();
    }
    return copied.isEmpty() ? QStringLiteral("none") : copied.join(u' ');
}

// Watches for the main window being shown, answers every box, and closes
// the main window once it has been greeted.
class ChildDriver : public QObject {
public:
    ChildDriver()
    {
        qApp->installEventFilter(this);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Form1") && !shown_) {
            shown_ = true;
            auto* board = watched->findChild<rondelix::TImage*>(QStringLiteral("Image1"));
            Report(QStringLiteral("SHOWN %1x%2").arg(board->width()).arg(board->height()));
            Report(QStringLiteral("COPIED PICTURES ") + CopiedPictures(static_cast<QWidget*>(watched)));
        }
        return false;
    }

private:
    void poll()
    {
        if (QWidget* w = QApplication::activeModalWidget()) {
            if (w->property("answered").toBool() || !w->isVisible())
                return;
            w->setProperty("answered", true);
            QString text;
            QString icon;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                text = box->text();
                icon = QString::number(int(box->icon()));
            }
            Report(QStringLiteral("BOX\t%1\t%2\t%3\t%4")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), icon,
                            OneLine(text)));
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                if (b->text() == QLatin1String("&Ja") || b->text() == QLatin1String("OK") ||
                    b->objectName() == QLatin1String("SpeedButton1")) {
                    b->click();
                    return;
                }
            }
            return;
        }
        if (shown_ && !closing_) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<rondelix::TForm1*>(top);
                // The greeting has come and gone: now close the program.
                if (form && form->isVisible() && !form->state().showinfo && ++idleTurns_ > 5) {
                    closing_ = true;
                    // Which pictures the window has decoded once drawn: the
                    // @2x ones only where the screen has more pixels.
                    form->grab();
                    const auto decoded = [form](const char* name) {
                        auto* image = form->findChild<rondelix::TImage*>(QLatin1String(name));
                        return image->Picture().hiResDecoded() ? QStringLiteral("2x") : QStringLiteral("1x");
                    };
                    Report(QStringLiteral("DRAWN %1 %2").arg(decoded("Image1"), decoded("s1")));
                    // Not from inside this timer: the question it asks
                    // needs this timer to answer it.
                    QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
                }
            }
        }
    }

    QTimer timer_;
    bool shown_ = false;
    bool closing_ = false;
    int idleTurns_ = 0;
};

int RunChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    ChildDriver driver;
    const int status = rondelix::RunRondelix(app);
    Report(QStringLiteral("EXIT %1").arg(status));
    return status;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void screenCheck_data();
    void screenCheck();
    void fileSizeLimit_data();
    void fileSizeLimit();
};

namespace {

// Writes the offscreen platform's configuration of one screen.
bool ScreenConfig(const QString& file, int width, int height, int dpr)
{
    QJsonObject screen{{"name", "Test"},       {"x", 0},           {"y", 0},
                       {"width", width},       {"height", height}, {"logicalDpi", 96},
                       {"logicalBaseDpi", 96}, {"dpr", dpr}};
    QJsonObject root{{"screens", QJsonArray{screen}}};
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(root).toJson()) > 0;
}

}  // namespace

void TestStartup::screenCheck_data()
{
    QTest::addColumn<int>("width");  // as the screen reports it
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpr");        // the screen's own device pixel ratio
    QTest::addColumn<QString>("scale");  // QT_SCALE_FACTOR
    QTest::addColumn<bool>("starts");
    QTest::newRow("800 x 600") << 800 << 600 << 1 << "" << true;
    QTest::newRow("799 x 600") << 799 << 600 << 1 << "" << false;
    QTest::newRow("800 x 599") << 800 << 599 << 1 << "" << false;
    QTest::newRow("640 x 480") << 640 << 480 << 1 << "" << false;
    QTest::newRow("1920 x 1080") << 1920 << 1080 << 1 << "" << true;
    QTest::newRow("600 x 800, turned") << 600 << 800 << 1 << "" << false;
    // The check counts the window's pixels: a screen scaled by 2 needs
    // 1600 x 1200 device pixels.
    QTest::newRow("800 x 600 of ratio 2") << 800 << 600 << 2 << "" << true;
    QTest::newRow("799 x 600 of ratio 2") << 799 << 600 << 2 << "" << false;
    QTest::newRow("1600 x 1200 scaled by 2") << 1600 << 1200 << 1 << "2" << true;
    QTest::newRow("1600 x 1198 scaled by 2") << 1600 << 1198 << 1 << "2" << false;
    // A fractional scale draws from the @2x pictures too.
    QTest::newRow("1000 x 750 scaled by 1.25") << 1000 << 750 << 1 << "1.25" << true;
}

void TestStartup::screenCheck()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dpr);
    QFETCH(QString, scale);
    QFETCH(bool, starts);

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QVERIFY(ScreenConfig(config, width, height, dpr));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scale.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(dir.path());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    QVERIFY(child.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);

    const QString tooSmall =
        QStringLiteral(
            "BOX\tQMessageBox\tFehler\t%1\tDieses Programm benötigt zur Ausführung eine Bildschirmauflösung "
            "von mindestens 800 x 600 Pixel. Bitte ändern Sie zuvor die entsprechenden Einstellungen in der "
            "Systemsteuerung.")
            .arg(int(QMessageBox::Critical));
    QStringList expected;
    if (starts) {
        const bool high = dpr >= 2 || scale.toDouble() > 1;
        const QString pictures = high ? QStringLiteral("2x 2x") : QStringLiteral("1x 1x");
        expected << QStringLiteral("SHOWN 700x525") << QStringLiteral("COPIED PICTURES none")
                 << QStringLiteral("BOX\trondelix::TForm2\tProgramminfo\t\t")
                 << QStringLiteral("DRAWN ") + pictures
                 << QStringLiteral("BOX\tQMessageBox\tBestätigung\t%1\tProgramm beenden?")
                        .arg(int(QMessageBox::Question))
                 << QStringLiteral("EXIT 0");
    } else {
        expected << tooSmall << QStringLiteral("EXIT 1");
    }
    // The boxes come from a subclass in the program; name them by their base.
    QStringList seen;
    for (QString line : lines)
        seen << line.replace(QRegularExpression(QStringLiteral("^BOX\\t[^\\t]*MessageBox\\t")),
                             QStringLiteral("BOX\tQMessageBox\t"));
    QVERIFY2(seen == expected, qPrintable(seen.join(QLatin1Char('\n')) + QStringLiteral("\n---\n") + errors));
    QCOMPARE(child.exitCode(), starts ? 0 : 1);
    // A screen too small ends the start-up before the highscore file.
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("Highscore.rdx"))), starts);
}

void TestStartup::fileSizeLimit_data()
{
    QTest::addColumn<int>("limit");  // RLIMIT_FSIZE in bytes
    for (const int limit : {0, 130, 260, 390, 520, 650, 780, 910, 1040, 1299, 1300})
        QTest::addRow("%d bytes", limit) << limit;
}

// A file-size limit stops the default file's write; the program tells the
// player and starts all the same, leaving nothing in its folder.
void TestStartup::fileSizeLimit()
{
    QFETCH(int, limit);
    QTemporaryDir configDir;
    QTemporaryDir dir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QVERIFY(ScreenConfig(config, 800, 600, 1));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(dir.path());
    child.setChildProcessModifier([limit] {
        // SIGXFSZ at its default, as a shell leaves it.
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit fsize{rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &fsize);
    });
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    QVERIFY(child.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(errors));

    const bool fits = limit >= 1300;
    QStringList expected;
    if (!fits) {
        expected << QStringLiteral("BOX\tQMessageBox\tTst_ui_startup\t%1\tZu wenig Speicherplatz.")
                        .arg(int(QMessageBox::Critical));
    }
    expected << QStringLiteral("SHOWN 700x525") << QStringLiteral("COPIED PICTURES none")
             << QStringLiteral("BOX\trondelix::TForm2\tProgramminfo\t\t") << QStringLiteral("DRAWN 1x 1x")
             << QStringLiteral("BOX\tQMessageBox\tBestätigung\t%1\tProgramm beenden?")
                    .arg(int(QMessageBox::Question))
             << QStringLiteral("EXIT 0");
    QStringList seen;
    for (QString line : lines)
        seen << line.replace(QRegularExpression(QStringLiteral("^BOX\\t[^\\t]*MessageBox\\t")),
                             QStringLiteral("BOX\tQMessageBox\t"));
    QVERIFY2(seen == expected, qPrintable(seen.join(QLatin1Char('\n')) + QStringLiteral("\n---\n") + errors));
    QCOMPARE(child.exitCode(), 0);
    // Neither the file nor a temporary one beside it.
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(left, fits ? QStringList{QStringLiteral("Highscore.rdx")} : QStringList());
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
