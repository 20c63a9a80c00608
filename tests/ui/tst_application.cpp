// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program sets for the whole application before its first window:
// its names on the desktop, its icon in every size of the icon theme on
// every window and box, and Qt's own strings in German.
#include "dialogs.h"
#include "fixture.h"
#include "helpviewer.h"
#include "highscorewindow.h"
#include "infowindow.h"
#include "mainwindow.h"
#include "modal.h"
#include "program.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>

using rdxtest::ModalAnswerer;

namespace {

// The path comes from the compile-time macro RONDELIX_SOURCE_DIR, so the icon tests read the
// source tree and need it present at run time; an installed icon theme is not consulted.
const QString kIconTheme = QStringLiteral(RONDELIX_SOURCE_DIR "/packaging/icons/hicolor");

// The texts of a context menu's entries, without access keys and shortcuts.
QStringList Entries(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions()) {
        // A standard menu entry carries its shortcut after a tab: "&Copy\tCtrl+C" is cut to
        // "&Copy" and then stripped to "Copy". The tests compare whole strings, so both steps
        // matter.
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    return texts;
}

QStringList LineEditEntries()
{
    QLineEdit edit(QStringLiteral("Anna"));
    // The caller owns the menu Qt creates here. It is declared after the field, so it is destroyed
    // first.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    return Entries(menu.get());
}

// Opens one of the program's windows or boxes and hands it to `look`.
using Opener = std::function<void(const std::function<void(QWidget*)>& look)>;

}  // namespace

// Lets the std::function travel through a QTest data column. The macro has to stand at global
// scope, hence its place after the anonymous namespace.
Q_DECLARE_METATYPE(Opener)

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopIdentity();
    void iconSizes_data();
    void iconSizes();
    void everyWindowShowsTheIcon_data();
    void everyWindowShowsTheIcon();
    void qtStringsInGerman_data();
    void qtStringsInGerman();

private:
    // What PrepareApplication returned. It is kept instead of checked in initTestCase, where a
    // failure would make QTest skip the identity and icon tests too; qtStringsInGerman judges it.
    bool prepared_ = false;
    QStringList englishEntries_;
};

void TestApplication::initTestCase()
{
    // Without the program's set-up Qt speaks English: the German below is
    // the set-up's doing.
    englishEntries_ = LineEditEntries();
    QVERIFY2(englishEntries_.contains(QStringLiteral("Copy")), qPrintable(englishEntries_.join(u'|')));
    prepared_ = rondelix::PrepareApplication(*qApp);
}

void TestApplication::desktopIdentity()
{
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.rondelix.Rondelix"));
    // The name checked above is also the file's base name, giving
    // packaging/org.rondelix.Rondelix.desktop.in.
    QFile desktop(QStringLiteral(RONDELIX_SOURCE_DIR "/packaging/%1.desktop.in")
                      .arg(QGuiApplication::desktopFileName()));
    QVERIFY2(desktop.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(desktop.fileName()));
    // The X11 window class is the application name; docks match the window
    // to its launcher by it.
    const QStringList lines = QString::fromUtf8(desktop.readAll()).split(QLatin1Char('\n'));
    // The list is searched for a whole line, so a different case or a trailing blank in the
    // desktop file fails.
    QVERIFY(lines.contains(QStringLiteral("StartupWMClass=") + QCoreApplication::applicationName()));
    // Pins the literal as well; the check above would still pass if the name changed in both
    // places.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("rondelix"));
}

void TestApplication::iconSizes_data()
{
    QTest::addColumn<QString>("file");
    QDirIterator it(kIconTheme, {QStringLiteral("org.rondelix.Rondelix.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int rows = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        // The row is named after the first folder below the theme: a file at 48x48/apps/ gets the
        // tag "48x48".
        QTest::newRow(qPrintable(QDir(kIconTheme).relativeFilePath(file).section(u'/', 0, 0))) << file;
        ++rows;
    }
    // If the folder is missing or has moved, the loop adds no rows; this turns that into a
    // failure.
    QVERIFY2(rows >= 3, qPrintable(kIconTheme));
}

// Every size of the icon theme that window managers read, pixel for pixel;
// the larger ones are the theme's alone (for launchers), and a window asked
// for one gets the largest it carries.
void TestApplication::iconSizes()
{
    QFETCH(QString, file);
    const QImage theme = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!theme.isNull());
    const QIcon icon = QApplication::windowIcon();
    if (theme.width() > 128) {
        QVERIFY(!icon.availableSizes().contains(theme.size()));
        QCOMPARE(icon.actualSize(theme.size()), QSize(128, 128));
        return;
    }
    QVERIFY(icon.availableSizes().contains(theme.size()));
    const QImage shown =
        icon.pixmap(theme.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), theme.size());
    QVERIFY(shown == theme);
}

void TestApplication::everyWindowShowsTheIcon_data()
{
    QTest::addColumn<Opener>("open");
    using Look = std::function<void(QWidget*)>;
    // The rows only store functions; a window is built when the test calls its opener. The form
    // receives a pointer to `random`, which is declared first so that it outlives the form.
    QTest::newRow("main window") << Opener([](const Look& look) {
        rdxtest::ScriptedRandom random;
        rondelix::TForm1 form(&random);
        look(&form);
    });
    QTest::newRow("program info") << Opener([](const Look& look) {
        rondelix::TForm2 info;
        look(&info);
    });
    QTest::newRow("highscores") << Opener([](const Look& look) {
        rondelix::HighscoreTable table;
        rondelix::WidgetHighscoreDialogs dialogs;
        // A failure here leaves the lambda without calling `look`, and the test then also fails on
        // `looked`.
        QVERIFY(rondelix::CreateDefaultHighscores(table, dialogs));
        rondelix::TForm5 highscores(table, dialogs);
        look(&highscores);
    });
    QTest::newRow("help") << Opener([](const Look& look) {
        rondelix::HelpWindow help;
        look(&help);
    });
    // The boxes, seen while they are open.
    const auto boxed = [](std::function<void()> show) {
        // `show` is captured by value because the opener runs long after this data function has
        // returned.
        return Opener([show](const Look& look) {
            ModalAnswerer answer;
            // The answer is queued before show(), which does not return until the box is closed.
            answer.then([look](QWidget* box) {
                look(box);
                box->close();
            });
            show();
            QCOMPARE(answer.seen().size(), 1);
        });
    };
    QTest::newRow("confirmation") << boxed([] {
        rondelix::ShowMessageBox(nullptr, rondelix::BoxKind::Confirmation,
                                 QStringLiteral("Programm beenden?"), rondelix::BoxButtons::YesNo);
    });
    QTest::newRow("error box") << boxed(
        [] { rondelix::ShowErrorBox(nullptr, QStringLiteral("Datei fehlt.")); });
    QTest::newRow("input box") << boxed([] {
        rondelix::ShowInputBox(nullptr, QStringLiteral("Highscore"), QStringLiteral("Name:"), QString());
    });
}

// The icon is the application's, not one of the window's own.
void TestApplication::everyWindowShowsTheIcon()
{
    QFETCH(Opener, open);
    rdxtest::WorkingFolder folder;
    const QIcon icon = QApplication::windowIcon();
    // Two null icons have the same cache key, so without this check the comparison below could
    // pass with no icon at all.
    QVERIFY(!icon.isNull());
    bool looked = false;
    open([&](QWidget* window) {
        looked = true;
        // Equal keys mean shared icon data; the same picture loaded a second time would have
        // another key.
        QCOMPARE(window->windowIcon().cacheKey(), icon.cacheKey());
    });
    QVERIFY(looked);
}

void TestApplication::qtStringsInGerman_data()
{
    QTest::addColumn<Opener>("open");
    using Look = std::function<void(QWidget*)>;
    // The menus themselves: a text field and the help's text.
    QTest::newRow("name field") << Opener([](const Look& look) {
        ModalAnswerer answer;
        answer.then([look](QWidget* box) {
            // The field is inspected while the box is open, since it goes away with the box. If
            // there is no field, null is passed on and the test's first check reports it.
            look(box->findChild<QLineEdit*>());
            box->close();
        });
        rondelix::ShowInputBox(nullptr, QStringLiteral("Highscore"), QStringLiteral("Name:"),
                               QStringLiteral("Anna"));
        QCOMPARE(answer.seen().size(), 1);
    });
    QTest::newRow("help text") << Opener([](const Look& look) {
        rondelix::HelpWindow help;
        help.showContentsPage();
        look(help.browser());
    });
}

void TestApplication::qtStringsInGerman()
{
    QFETCH(Opener, open);
    QVERIFY2(prepared_, "Qt's German translations (qt6-translations-l10n) are not installed");
    QStringList entries;
    open([&](QWidget* widget) {
        QVERIFY(widget);
        std::unique_ptr<QMenu> menu;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            menu.reset(edit->createStandardContextMenu());
        else if (auto* text = qobject_cast<QTextBrowser*>(widget))
            menu.reset(text->createStandardContextMenu());
        // Still null if the widget is neither a line edit nor a text browser.
        QVERIFY(menu);
        // The texts are copied out because widget and menu are gone once the opener returns; if a
        // check above fails, the list stays empty and the checks below fail too.
        entries = Entries(menu.get());
    });
    QVERIFY2(entries.contains(QStringLiteral("Kopieren")), qPrintable(entries.join(u'|')));
    QVERIFY2(entries.contains(QStringLiteral("Alles auswählen")), qPrintable(entries.join(u'|')));
    for (const QString& english : {QStringLiteral("Copy"), QStringLiteral("Select All")})
        QVERIFY2(!entries.contains(english), qPrintable(entries.join(u'|')));
}

// The macro creates the QApplication before any slot runs, so initTestCase can use qApp.
QTEST_MAIN(TestApplication)
#include "tst_application.moc"
