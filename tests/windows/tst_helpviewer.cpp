// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help viewer: it opens on the contents, follows the links of the help
// text, comes back to the contents, and Quit closes it.
#include "helpviewer.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using rondelix::HelpViewer;
using rondelix::HelpWindow;

namespace {

QString ReadHelp(const QString& name)
{
    QFile file(QStringLiteral(":/help/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList HelpPages()
{
    QStringList pages;
    QDirIterator it(QStringLiteral(":/help"), {QStringLiteral("*.html")});
    while (it.hasNext())
        pages << it.next().section('/', -1);
    pages.sort();
    return pages;
}

// The targets of the links of one page, as written.
QStringList Links(const QString& html)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

}  // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    void opensOnContents();
    void contentsLinkEveryPage();
    void linksResolve_data();
    void linksResolve();
    void pagesTellTheRules_data();
    void pagesTellTheRules();
    void backToContents();
    void quit();
    void neverKeepsTheProgramAlive();
};

void TestHelpViewer::opensOnContents()
{
    HelpViewer viewer;
    QVERIFY(!viewer.window());
    viewer.ShowContents();
    HelpWindow* window = viewer.window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Rondelix-Hilfe"));
    QTextBrowser* browser = window->browser();
    QCOMPARE(browser->source(), HelpViewer::ContentsUrl());
    const QString text = browser->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Inhalt")), qPrintable(text.left(200)));
    QVERIFY(text.contains(QString::fromUtf8("Rondelix – Hilfe")));
    // German umlauts arrive as such, not as mojibake.
    QVERIFY(text.contains(QString::fromUtf8("äußeren")));
    QVERIFY(!text.contains(QString::fromUtf8("Ã")));
}

void TestHelpViewer::contentsLinkEveryPage()
{
    const QStringList pages = HelpPages();
    QVERIFY(pages.size() >= 5);
    QVERIFY(pages.contains(QStringLiteral("index.html")));
    const QStringList links = Links(ReadHelp(QStringLiteral("index.html")));
    for (const QString& page : pages) {
        if (page != QLatin1String("index.html"))
            QVERIFY2(links.contains(page), qPrintable(page + " is not in the contents"));
    }
}

void TestHelpViewer::linksResolve_data()
{
    QTest::addColumn<QString>("page");
    for (const QString& page : HelpPages())
        QTest::newRow(qPrintable(page)) << page;
}

void TestHelpViewer::linksResolve()
{
    QFETCH(QString, page);
    const QString html = ReadHelp(page);
    QVERIFY(!html.isEmpty());
    QVERIFY(html.contains(QStringLiteral("<h1>")));
    // Every page leads back to the contents.
    if (page != QLatin1String("index.html"))
        QVERIFY(Links(html).contains(QStringLiteral("index.html")));
    for (const QString& link : Links(html)) {
        QVERIFY2(!link.contains(QStringLiteral("://")), qPrintable(link));
        const QString file = link.section('#', 0, 0);
        const QString anchor = link.section('#', 1);
        const QString target = file.isEmpty() ? html : ReadHelp(file);
        QVERIFY2(!target.isEmpty(), qPrintable(page + ": " + link));
        if (!anchor.isEmpty())
            QVERIFY2(target.contains(QStringLiteral("name=\"%1\"").arg(anchor)), qPrintable(page + ": " + link));
    }
    // The browser shows it: the file is found and rendered.
    HelpViewer viewer;
    viewer.ShowContents();
    QTextBrowser* browser = viewer.window()->browser();
    browser->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
    QVERIFY(browser->toPlainText().size() > 200);
}

void TestHelpViewer::pagesTellTheRules_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("facts");
    // What a player needs to find in each part of the help.
    QTest::newRow("target") << "spiel.html"
                            << QStringList{"Speiche", "innere", "äußere", "Zielsymbol", "Häkchen", "Strahlenkranz",
                                           "Apfel"};
    QTest::newRow("moves") << "zuege.html"
                           << QStringList{"Nachbar", "Gültige Auswahl", "Ungültige Auswahl", "Rücknahme.",
                                          "Gültiger Zug.", "Runde gewonnen!", "Runde verloren!", "Spiel verloren"};
    QTest::newRow("scoring") << "runden.html"
                             << QStringList{"1400", "3800", "6600", "65", "80", "200", "3000", "5 Leben", "2000",
                                            "10000"};
    QTest::newRow("modes") << "modi.html" << QStringList{"Leicht", "Mittel", "Schwer", "Normal", "Verschärft"};
    QTest::newRow("highscores") << "highscore.html"
                                << QStringList{"Highscore.rdx", "fünf", "255", "Highscoreeintrag"};
    QTest::newRow("menu and keys") << "menue.html"
                                   << QStringList{"F1", "F2", "Neu", "Highscore anzeigen", "Beenden",
                                                  "Soundeffekte", "Programm beenden?"};
}

void TestHelpViewer::pagesTellTheRules()
{
    QFETCH(QString, page);
    QFETCH(QStringList, facts);
    HelpViewer viewer;
    viewer.ShowContents();
    QTextBrowser* browser = viewer.window()->browser();
    browser->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
    const QString text = browser->toPlainText();
    for (const QString& fact : facts)
        QVERIFY2(text.contains(fact), qPrintable(page + ": " + fact));
}

void TestHelpViewer::backToContents()
{
    HelpViewer viewer;
    viewer.ShowContents();
    HelpWindow* window = viewer.window();
    QTextBrowser* browser = window->browser();
    browser->setSource(QUrl(QStringLiteral("qrc:/help/runden.html")));
    auto* back = window->findChild<QPushButton*>(QStringLiteral("HelpBack"));
    QVERIFY(back && back->isEnabled());
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
    window->hide();

    // Opening again uses the same window, shown on the contents.
    viewer.ShowContents();
    QCOMPARE(viewer.window(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(browser->source(), HelpViewer::ContentsUrl());
    QCOMPARE(browser->verticalScrollBar()->value(), 0);

    // The navigation buttons: back to the page, the contents button home.
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(browser->source().fileName(), QStringLiteral("runden.html"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("HelpContents")), Qt::LeftButton);
    QCOMPARE(browser->source(), HelpViewer::ContentsUrl());
}

void TestHelpViewer::quit()
{
    HelpViewer viewer;
    viewer.Quit();  // nothing open: nothing happens
    QVERIFY(!viewer.window());
    viewer.ShowContents();
    QPointer<HelpWindow> window = viewer.window();
    QVERIFY(window && window->isVisible());
    viewer.Quit();
    QVERIFY(!window || !window->isVisible());
    QTRY_VERIFY(!window);  // and it is gone
    QVERIFY(!viewer.window());
    // Opened again after Quit: a new window on the contents.
    viewer.ShowContents();
    QVERIFY(viewer.window() && viewer.window()->isVisible());
    QCOMPARE(viewer.window()->browser()->source(), HelpViewer::ContentsUrl());
    // Closed by the player, then asked to quit: nothing more happens.
    viewer.window()->close();
    QTRY_VERIFY(!viewer.window());
    viewer.Quit();
}

void TestHelpViewer::neverKeepsTheProgramAlive()
{
    // The main window's close ends the event loop, help open or not.
    QWidget main;
    main.show();
    HelpViewer viewer;
    viewer.ShowContents();
    bool helpOpenAtClose = false;
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, &main, [&] {
        helpOpenAtClose = viewer.window() && viewer.window()->isVisible();
        main.close();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    closer.start(0);
    watchdog.start(3000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(helpOpenAtClose);
    viewer.Quit();
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
