// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help viewer: it opens on the contents, follows the links of the help
// text, comes back to the contents, and Quit closes it. And the help text
// itself: what it tells of the rules, the menu and the keys, its titles and
// links, its pictures, and its tables at the viewer's width.
#include "helpviewer.h"
#include "mainwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include <memory>

using rondelix::HelpViewer;
using rondelix::HelpWindow;

namespace {

// Reads the page's raw markup from the compiled-in resources, not from the browser. A page that
// cannot be opened gives an empty string, which linksResolve() uses to detect a link to a page
// that does not exist.
QString ReadHelp(const QString& name)
{
    QFile file(QStringLiteral(":/help/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Looks only in the help folder itself, not in subfolders, and returns bare file names. Sorting
// fixes the order of the data rows that PageRows() makes from this list.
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
    // Compiled once and kept for later calls. It takes only targets in double quotes, and an
    // anchor stays part of the result, as in "runden.html#punkte".
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

// The page the first link of a page leads to.
QString FirstPageLink(const QString& html)
{
    for (const QString& link : Links(html)) {
        // Cuts off the anchor before testing, so a link into the middle of a page still counts as
        // a page link, while a link such as "#oben" leaves nothing before the # and is passed
        // over.
        if (link.section('#', 0, 0).endsWith(QLatin1String(".html")))
            return link.section('#', 0, 0);
    }
    return QString();
}

// The pages in the order of the contents, as the contents link them.
QStringList ContentsOrder()
{
    // A target with an anchor does not end in ".html" and is left out, and a page linked twice
    // keeps its first place. titlesAndPageLinks() takes neighbours in this list as the previous
    // and next pages, so the order matters.
    QStringList order;
    for (const QString& link : Links(ReadHelp(QStringLiteral("index.html")))) {
        if (link.endsWith(QLatin1String(".html")) && !order.contains(link))
            order << link;
    }
    return order;
}

// Returns the first group of the first match, or an empty string if nothing matches. The dot also
// matches line breaks, so an element may span several lines; callers write their groups non-greedy
// so that the match ends at the first closing tag.
QString Captured(const QString& html, const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)
        .match(html)
        .captured(1);
}

QString Title(const QString& html) { return Captured(html, QStringLiteral("<title>(.*?)</title>")); }

// A link's text, markup removed, by its target.
QString LinkText(const QString& html, const QString& target)
{
    // The target is escaped because the dot in a name like "runden.html" would otherwise match any
    // character. The link is found only if href is the tag's sole attribute and the target is
    // written exactly so, anchor included.
    QString text =
        Captured(html, QStringLiteral("<a href=\"%1\">(.*?)</a>").arg(QRegularExpression::escape(target)));
    // Dropping the tags and collapsing white space makes the result comparable with text taken
    // from the laid-out document.
    return text.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).simplified();
}

// The page as the viewer shows it, laid out at the width of the help
// window as it opens.
struct ShownPage {
    // The browser belongs to the viewer's window, so the pointer, and any document or table
    // obtained through it, must not be used after this object is gone.
    HelpViewer viewer;
    QTextBrowser* browser = nullptr;

    explicit ShownPage(const QString& page)
    {
        // The window does not exist until the contents have been shown, so this call has to come
        // before window(). The page asked for is then loaded over the contents, in a window of its
        // usual size.
        viewer.ShowContents();
        browser = viewer.window()->browser();
        browser->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
        document()->documentLayout()->documentSize();  // the whole layout, not just the visible part
    }
    QTextDocument* document() const { return browser->document(); }
    // As the player reads it: the word joiners that keep a path on one line
    // are invisible.
    QString text() const { return browser->toPlainText().remove(QChar(0x2060)); }
};

// A "page" column with a row for each page whose markup holds `markup`
// (every page for an empty one).
void PageRows(const QString& markup = QString())
{
    // Meant to be called from a _data() slot; the test that goes with it fetches "page". The row
    // is named after the page, so a failure says which one it was.
    QTest::addColumn<QString>("page");
    for (const QString& page : HelpPages()) {
        if (ReadHelp(page).contains(markup))
            QTest::newRow(qPrintable(page)) << page;
    }
}

// The page drawn as the viewer draws it, at the browser's scale.
QImage Drawn(const ShownPage& page)
{
    // The image is sized in device pixels but painted in document units: a document of 600 by 900
    // at scale 2 gives 1200 by 1800 pixels. Callers that read single pixels must multiply document
    // positions by the same scale. The white fill is needed because a new QImage holds undefined
    // pixels.
    const qreal dpr = page.browser->devicePixelRatioF();
    QImage canvas(page.document()->size().toSize() * dpr, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    page.document()->drawContents(&painter);
    return canvas;
}

// Selects from the cell's first to its last cursor position. selectedText() marks the break
// between two paragraphs with a separator character, which becomes a space here, so a cell with
// the paragraphs "a" and "b" reads "a b".
QString CellText(const QTextTableCell& cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, ' ').simplified();
}

// Walks the frame tree breadth first from the root. A QTextTable is itself a frame, so its
// children are queued like those of other frames, which also finds tables nested in cells, after
// the ones around them. The document keeps ownership of the tables.
QList<QTextTable*> Tables(QTextDocument* document)
{
    QList<QTextTable*> tables;
    QList<QTextFrame*> frames{document->rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeFirst();
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables << table;
        frames << frame->childFrames();
    }
    return tables;
}

// The row of some table whose first cell reads `first`, cell by cell.
QStringList Row(QTextDocument* document, const QString& first)
{
    // The first cell must match in full, and the first such row in table order wins. With no match
    // the list is empty, so callers check the size before they index into it, or compare the whole
    // list.
    for (QTextTable* table : Tables(document)) {
        for (int r = 0; r < table->rows(); ++r) {
            if (CellText(table->cellAt(r, 0)) != first)
                continue;
            QStringList row;
            for (int c = 0; c < table->columns(); ++c)
                row << CellText(table->cellAt(r, c));
            return row;
        }
    }
    return {};
}

// Whether `picture` stands somewhere in `canvas`, pixel for pixel.
bool Contains(const QImage& canvas, const QImage& picture)
{
    // Both images get the same 32-bit layout, so that a row can be read as an array of QRgb below.
    const QImage c = canvas.convertToFormat(QImage::Format_RGB32);
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    // The bounds keep the picture wholly inside the canvas; if it is larger than the canvas, the
    // loops do not run and the answer is no.
    for (int y = 0; y + p.height() <= c.height(); ++y) {
        for (int x = 0; x + p.width() <= c.width(); ++x) {
            bool same = true;
            // The first differing row ends the comparison at this position, which keeps the search
            // over a whole page affordable, since most positions fail at once.
            for (int py = 0; same && py < p.height(); ++py) {
                const auto* a = reinterpret_cast<const QRgb*>(c.constScanLine(y + py)) + x;
                const auto* b = reinterpret_cast<const QRgb*>(p.constScanLine(py));
                same = std::equal(b, b + p.width(), a);
            }
            if (same)
                return true;
        }
    }
    return false;
}

// The caption of a menu item as shown, and its underlined letter.
QString Shown(const QString& caption) { return QString(caption).remove('&'); }
// Takes the character after the ampersand: "&Neu" gives "N". Upper case matches the way the help
// page writes the keys.
QString AccessKey(const QString& caption) { return caption.mid(caption.indexOf('&') + 1, 1).toUpper(); }

}  // namespace

// Qt Test runs these slots in the order declared and feeds each one from its _data() partner, if
// it has one. Tests that need a window build their own HelpViewer, directly or through ShownPage,
// so history, scroll position and focus do not carry over from one to the next.
class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    void opensOnContents();
    void contentsLinkEveryPage();
    void linksResolve_data();
    void linksResolve();
    void pagesTellTheRules_data();
    void pagesTellTheRules();
    void factsStatedOnce_data();
    void factsStatedOnce();
    void spacesThatDoNotBreak_data();
    void spacesThatDoNotBreak();
    void codeStaysWhole();
    void bulletsStandApart_data();
    void bulletsStandApart();
    void statusTextsQuoted();
    void titlesAndPageLinks();
    void scoringTable_data();
    void scoringTable();
    void menuAndAccessKeys();
    void picturesShow_data();
    void picturesShow();
    void cellsBreakBetweenWords_data();
    void cellsBreakBetweenWords();
    void helpWindowKeys_data();
    void helpWindowKeys();
    void contentsStartAtTheTop_data();
    void contentsStartAtTheTop();
    void focusedButtonsShowIt();
    void backToContents();
    void quit();
    void neverKeepsTheProgramAlive();
};

void TestHelpViewer::opensOnContents()
{
    HelpViewer viewer;
    // Constructing a viewer makes no window; the first ShowContents() does. Code that uses
    // window() has to allow for null.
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
    // One form of the title, in the window and on the page.
    QCOMPARE(Title(ReadHelp(QStringLiteral("index.html"))), HelpViewer::Title());
    QVERIFY(text.contains(HelpViewer::Title()));
    // German umlauts arrive as such, not as mojibake.
    QVERIFY(text.contains(QString::fromUtf8("äußeren")));
    // This letter is what the first byte of a UTF-8 umlaut turns into when the text is read as
    // Latin-1: "ä" is stored as C3 A4 and would show up as "Ã¤".
    QVERIFY(!text.contains(QString::fromUtf8("Ã")));
    // The contents are seen without scrolling, the last entry whole.
    const QString lastEntry = LinkText(ReadHelp(QStringLiteral("index.html")), ContentsOrder().constLast());
    // The loop does not stop at the first hit, so if the same words also occur further up, the
    // lowest block is the one measured.
    QTextBlock last;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().simplified() == lastEntry)
            last = block;
    }
    QVERIFY2(last.isValid(), qPrintable(lastEntry));
    // The rectangle is in document coordinates. It can be compared with the viewport's height
    // because the page has just been opened and is not scrolled.
    const QRectF box = browser->document()->documentLayout()->blockBoundingRect(last);
    QVERIFY2(box.bottom() <= browser->viewport()->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(box.bottom()).arg(browser->viewport()->height())));
}

void TestHelpViewer::contentsLinkEveryPage()
{
    const QStringList pages = HelpPages();
    // Without a lower bound, an empty resource folder would leave the loop below nothing to check
    // and the test would pass.
    QVERIFY(pages.size() >= 5);
    QVERIFY(pages.contains(QStringLiteral("index.html")));
    const QStringList links = Links(ReadHelp(QStringLiteral("index.html")));
    for (const QString& page : pages) {
        // The target has to be the bare page name; a link to an anchor within the page does not
        // count as its entry.
        if (page != QLatin1String("index.html"))
            QVERIFY2(links.contains(page), qPrintable(page + " is not in the contents"));
    }
}

void TestHelpViewer::linksResolve_data() { PageRows(); }

// Checks the markup first, link by link and picture by picture, then loads the page into a real
// browser. The order helps: a broken target is reported by name before the more general check of
// the rendered text.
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
        // "runden.html#bonus" splits into the file "runden.html" and the anchor "bonus". For
        // "#bonus" the file part is empty, and the anchor is then looked for in the page itself.
        const QString file = link.section('#', 0, 0);
        const QString anchor = link.section('#', 1);
        const QString target = file.isEmpty() ? html : ReadHelp(file);
        QVERIFY2(!target.isEmpty(), qPrintable(page + ": " + link));
        // Only a name="…" attribute counts as an anchor; an id="…" does not satisfy this check.
        if (!anchor.isEmpty())
            QVERIFY2(target.contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                     qPrintable(page + ": " + link));
    }
    // Every picture is one compiled into the program, at its own size.
    static const QRegularExpression img(
        QStringLiteral("<img src=\"([^\"]+)\" width=\"(\\d+)\" height=\"(\\d+)\""));
    // Counts the tags the pattern understands, for comparison with the plain count of "<img" after
    // the loop.
    qsizetype pictures = 0;
    for (auto it = img.globalMatch(html); it.hasNext(); ++pictures) {
        const auto m = it.next();
        QVERIFY2(m.captured(1).startsWith(QStringLiteral(":/")), qPrintable(page + ": " + m.captured(1)));
        const QImage picture(m.captured(1));
        QVERIFY2(!picture.isNull(), qPrintable(page + ": " + m.captured(1)));
        // The stated size must be the file's real one, so the picture is not scaled at scale 1.
        // picturesShow() relies on this when it looks for the exact pixels.
        QCOMPARE(picture.size(), QSize(m.captured(2).toInt(), m.captured(3).toInt()));
    }
    // The pattern wants src, width and height in this order. A tag written differently would slip
    // past the loop unchecked; the two counts then differ and the test fails.
    QCOMPARE(pictures, html.count(QStringLiteral("<img")));
    // The browser shows it: the file is found and rendered.
    HelpViewer viewer;
    viewer.ShowContents();
    QTextBrowser* browser = viewer.window()->browser();
    browser->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
    // A page that failed to load leaves little or no text, so a length above 200 characters tells
    // a rendered page from an empty one.
    QVERIFY(browser->toPlainText().size() > 200);
}

// Each row names one topic, the page that must cover it, phrases that have to appear and phrases
// that must not. Several rows may name the same page, so that a failure points to the topic. The
// phrases are matched literally, including case, so rewording a help page means changing them here
// too.
void TestHelpViewer::pagesTellTheRules_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("facts");
    // Claims that were wrong, or words the help does not use.
    QTest::addColumn<QStringList>("absent");
    // What a player needs to find in each part of the help.
    QTest::newRow("contents in short") << "index.html"
                                       << QStringList{"In aller Kürze",
                                                      "noch einmal an",
                                                      "kostet keinen Zug",
                                                      "fünf Leben",
                                                      "Ist das letzte verloren, ist das Spiel zu Ende",
                                                      "spätestens mit dem letzten Zug der Runde",
                                                      "Jede gewonnene Runde bringt Punkte",
                                                      "für jedes passende Symbol einen Trostpreis",
                                                      "Rondelix ist ein Denkspiel"}
                                       << QStringList{"Partner", "Legespiel"};
    QTest::newRow("board and spokes")
        << "spiel.html"
        << QStringList{"Speiche", "gedachte Linie von der Mitte nach außen durch beide Felder", "innere Ring",
                       "äußere Ring", "keine Speichen"}
        << QStringList{};
    QTest::newRow("goal") << "spiel.html"
                          << QStringList{"spätestens mit dem letzten Zug der Runde", "aber nie alle acht",
                                         "Spielziel"}
                          << QStringList{"bevor die Züge der Runde aufgebraucht sind"};
    QTest::newRow("check marks")
        << "spiel.html"
        << QStringList{"Häkchen", "Außenseite",
                       "links neben den Symbolen 1 bis 4, rechts neben den Symbolen 5 bis 8"}
        << QStringList{};
    QTest::newRow("target at the start of a round")
        << "spiel.html"
        << QStringList{"Zielsymbol", "Jede Runde beginnt in beiden Spielmodi mit Symbol 1",
                       "auch dann, wenn er beim Austeilen schon passt",
                       "nächste Symbol Zielsymbol, das noch nicht passt"}
        << QStringList{};
    QTest::newRow("counters") << "spiel.html" << QStringList{"Züge:", "Punkte:", "Leben:", "50, 0 und 5"}
                              << QStringList{};
    // The absent phrases are matched as parts of words as well: "Partner" would also be found
    // inside a compound.
    QTest::newRow("moves") << "zuege.html"
                           << QStringList{"Nachbarfeld im selben Ring", "Jedes Feld hat genau zwei Nachbarn",
                                          "Sie halten den Stein danach weiter",
                                          "Abgewiesene Klicks kosten keinen Zug", "zählt um eins herunter"}
                           << QStringList{"Nordosten sind ebenso Nachbarn", "Partner",
                                          "Halten Sie einen Stein,"};
    // A condition, not two orders.
    QTest::newRow("putting back")
        << "zuege.html"
        << QStringList{"Wenn Sie den gehaltenen Stein noch einmal anklicken, legen Sie "
                       "ihn zurück"}
        << QStringList{"Klicken Sie den gehaltenen Stein noch einmal an, legen Sie"};
    QTest::newRow("two moves worked through") << "zuege.html"
                                              << QStringList{"Ein Beispiel mit zwei Zügen", "zeigt 50",
                                                             "zeigt 49", "zeigt 48", "erscheint sein Häkchen"}
                                              << QStringList{};
    QTest::newRow("targets in both modes")
        << "zuege.html" << QStringList{"in der Reihenfolge 1, 2, …, 8 und dann wieder 1"} << QStringList{};
    QTest::newRow("eight texts, six cues")
        << "zuege.html"
        << QStringList{"sechs Klänge", "„Gültige Auswahl“ und „Rücknahme.“ klingen gleich",
                       "ebenso „Ungültige Auswahl“ und „Fehler“"}
        << QStringList{"Jede Meldung hat ihren eigenen Klang"};
    QTest::newRow("nothing happens") << "zuege.html"
                                     << QStringList{"Es passiert nichts?", "Läuft ein Spiel?",
                                                    "Zeigt der Stein das Zielsymbol?",
                                                    "Halten Sie schon einen Stein im anderen Ring?"}
                                     << QStringList{};
    // The sums use the rates that scoringTable_data() lists. Leicht with 12 moves left gives 1400
    // + 12 × 50 = 2000; Schwer with 5 left gives 6600 + 5 × 80 = 7000, and 3000 more makes 10000.
    // If a rate changes, the examples in the help, these phrases and that table have to change
    // together.
    QTest::newRow("scoring") << "runden.html"
                             << QStringList{"1400 + 12 × 50 = 2000",
                                            "6600 + 5 × 80 + 3000 = 10000",
                                            "Mittel, Normal, mit dem letzten Zug gewonnen: 3800",
                                            "3800 + 3000 = 6800",
                                            "3 × 200 = 600",
                                            "bei Mittel 300, bei Leicht 150",
                                            "3000 Punkte für jede gewonnene Runde",
                                            "fünf Leben"}
                             << QStringList{"5 Leben"};
    QTest::newRow("scoring footnotes") << "runden.html"
                                       << QStringList{"Züge je Runde", "Rundenbonus für jede gewonnene Runde",
                                                      "Punkte je übrigen Zug einer gewonnenen Runde",
                                                      "Trostpreis je passendes Symbol einer verlorenen Runde"}
                                       << QStringList{};
    QTest::newRow("abandoned game, rounds")
        << "runden.html" << QStringList{"Was aus den Punkten eines abgebrochenen Spiels wird"}
        << QStringList{};
    QTest::newRow("points left per move") << "runden.html" << QStringList{"je übrigen Zug"} << QStringList{};
    QTest::newRow("modes") << "modi.html"
                           << QStringList{"Leicht",
                                          "Mittel",
                                          "Schwer",
                                          "Normal",
                                          "Verschärft",
                                          "3000 Punkte",
                                          "Wenn Sie einen Stein eines passenden Symbols ziehen"}
                           << QStringList{"Ziehen Sie einen Stein"};
    QTest::newRow("menu marks and start settings")
        << "modi.html"
        << QStringList{"Ein Punkt vor einem Eintrag", "die Soundeffekte sind eingeschaltet",
                       "auch die Markierung im Menü", "ohne Rückfrage"}
        << QStringList{"Haken", "ohne Frage"};
    QTest::newRow("highscores")
        << "highscore.html"
        << QStringList{"fünf besten Ergebnisse",
                       "„Highscore“",
                       "„Highscoreeintrag“",
                       "„Bitte Name angeben“",
                       "bis zu 255 Zeichen",
                       "Windows-1252",
                       "nur eine Liste für alle Schwierigkeitsgrade und Spielmodi",
                       "jeder Ordner, in dem Sie das Programm starten, hat seine eigene"}
        << QStringList{};
    QTest::newRow("who moves down")
        << "highscore.html"
        << QStringList{"Bei Gleichstand steht das neue Ergebnis also über dem älteren",
                       "Der bisherige Eintrag auf diesem Platz und alle Einträge darunter",
                       "der bisherige fünfte Platz fällt heraus"}
        << QStringList{};
    QTest::newRow("abandoned game, highscores")
        << "highscore.html"
        << QStringList{"In die Liste kommt nur ein Spiel, dessen letztes Leben verloren ist",
                       "Ein abgebrochenes Spiel kommt nie hinein", "Auch ein Spiel mit 0 Punkten"}
        << QStringList{};
    QTest::newRow("highscore file") << "highscore.html"
                                    << QStringList{"Highscore.rdx",
                                                   "nicht im Ordner, in dem es installiert ist",
                                                   "~/.local/share/rondelix", "$XDG_DATA_HOME/rondelix",
                                                   "beenden Sie zuerst Rondelix"}
                                    << QStringList{"aus dem Rondelix gestartet wurde"};
    QTest::newRow("highscore file failures")
        << "highscore.html"
        << QStringList{"„Dateizugriff verweigert.“", "läuft danach weiter",
                       "Das Ergebnis des Spiels wird dann", "scheitert schon beim Lesen",
                       "eine leere Datei oder eine, die mitten in einem Eintrag endet"}
        << QStringList{"spielt weiter", "abgeschnittene"};
    // The folder cannot be written: the box at start-up, and what follows.
    QTest::newRow("highscore file not made")
        << "highscore.html"
        << QStringList{"schon beim Start einen Fehler", "konnte es die fehlende Datei nicht anlegen",
                       "„Datei nicht gefunden.“", "in einem Ordner, in dem Sie schreiben dürfen"}
        << QStringList{};
    QTest::newRow("menu and keys") << "menue.html"
                                   << QStringList{"F1",
                                                  "F2",
                                                  "fragt „Programm beenden?“ Mit",
                                                  "800 × 600",
                                                  "beim Beenden nicht gespeichert",
                                                  "die Schaltfläche × in der Titelleiste",
                                                  "So beginnen Sie mit Alt+S und dann N ein neues Spiel",
                                                  "Wenn Sie eine Rückfrage schließen"}
                                   << QStringList{"„Programm beenden?“.", "Schließfeld", "So beginnt Alt+S"};
    QTest::newRow("windows closed by OK")
        << "menue.html"
        << QStringList{"nur mit ihrer Schaltfläche OK",
                       "die Eingabetaste und die Esc-Taste schließen sie nicht"}
        << QStringList{};
    // One of the phrases is built with the program's own FieldAccessibleName(), so the example in
    // the help cannot drift from the name the program gives a field.
    QTest::newRow("play by keys") << "menue.html"
                                  << QStringList{"Pfeil rechts",
                                                 "Pfeil links",
                                                 "Pfeil hoch",
                                                 "Pfeil runter",
                                                 "Leertaste oder Eingabetaste",
                                                 "inneren Feld im Norden",
                                                 "Ein Mausklick auf ein Feld blendet den Rahmen aus",
                                                 "„" + rondelix::FieldAccessibleName(1, 3, 4) + "“",
                                                 "von 1 im Nordosten bis 8 im Norden"}
                                  << QStringList{};
    QTest::newRow("tips") << "tipps.html"
                          << QStringList{"um genau einen Schritt", "vier Schritte", "80 Punkte",
                                         "der andere Stein desselben Symbols",
                                         "Wenn Sie einen der beiden Steine in die Richtung ziehen"}
                          << QStringList{"Partner", "näher kommt", "macht die Runde also kürzer",
                                         "Ziehen Sie einen der beiden Steine"};
}

void TestHelpViewer::pagesTellTheRules()
{
    QFETCH(QString, page);
    QFETCH(QStringList, facts);
    QFETCH(QStringList, absent);
    // The page writes many of its spaces as no-break spaces. Taking the plain text and simplifying
    // it turns these, and line breaks, into single ordinary spaces, which is why the phrases above
    // can be typed with ordinary ones.
    const QString text = ShownPage(page).text().simplified();
    for (const QString& fact : facts)
        QVERIFY2(text.contains(fact), qPrintable(page + ": " + fact));
    for (const QString& wrong : absent)
        QVERIFY2(!text.contains(wrong), qPrintable(page + " still says: " + wrong));
}

void TestHelpViewer::factsStatedOnce_data()
{
    QTest::addColumn<QString>("fact");  // a pattern for any wording of it
    QTest::addColumn<QString>("page");  // the one page that states it
    // [^.]{0,60} allows up to sixty characters but no full stop, so both parts must stand close
    // together in one sentence. The \b at the end keeps "Symbol 1" from matching a longer number
    // such as "Symbol 12".
    QTest::newRow("each round starts with symbol 1") << "Runde[^.]{0,60}Symbol 1\\b"
                                                     << "spiel.html";
    QTest::newRow("an abandoned game never enters the list")
        << "abgebrochene\\w* Spiel\\w*[^.]*(nie|nicht)|(nicht|noch) in die Highscore-Liste"
        << "highscore.html";
    QTest::newRow("each folder has its own list") << "eigene\\w* Liste|hat seine eigene"
                                                  << "highscore.html";
}

// Searches all pages, not just the expected one, and records each hit as "page: words". A fact
// that is repeated in two places can go stale in one of them, so a second hit fails the test even
// on the right page.
void TestHelpViewer::factsStatedOnce()
{
    QFETCH(QString, fact);
    QFETCH(QString, page);
    const QRegularExpression pattern(fact);
    QStringList stating;
    for (const QString& p : HelpPages()) {
        const QString text = ShownPage(p).text().simplified();
        for (auto it = pattern.globalMatch(text); it.hasNext();)
            stating << p + ": " + it.next().captured(0);
    }
    // The size is tested first, so stating[0] is read only if there is an entry. On failure the
    // message lists all hits, which shows where the repetition is.
    QVERIFY2(stating.size() == 1 && stating[0].startsWith(page + ": "), qPrintable(stating.join(" | ")));
}

void TestHelpViewer::spacesThatDoNotBreak_data() { PageRows(); }

void TestHelpViewer::spacesThatDoNotBreak()
{
    // Places where a line must not end, written with an ordinary space: a
    // number and what it counts, a number that ends a sentence (alone at a
    // line's start it reads as a numbered item), the terms of a sum, and a
    // symbol's or a rank's number.
    static const QRegularExpression breakable(
        QStringLiteral("\\d (Punkte|Punkten|Züge|Zügen|Zug|Leben|Zeichen|Pixel|Pixeln|Schritte|Schritten)\\b"
                       "|(^| )\\d+\\.( |$)"
                       "|\\d [+×=]|[+×=] \\d"
                       "|\\b(Symbol|Symbole|Symbolen|Platz) \\d"));
    QFETCH(QString, page);
    ShownPage shown(page);
    // Reads the blocks rather than ShownPage::text(), because block.text() keeps a no-break space
    // as U+00A0 while the plain text turns it into an ordinary one. So "50 Züge" is reported only
    // if the space between is breakable. The walk over the blocks also covers those in lists and
    // table cells.
    for (QTextBlock block = shown.document()->begin(); block.isValid(); block = block.next()) {
        const auto m = breakable.match(block.text());
        QVERIFY2(!m.hasMatch(),
                 qPrintable(QStringLiteral("%1: \"%2\" in \"%3\"").arg(page, m.captured(0), block.text())));
    }
}

// Proves that lines do not break inside fixed-pitch text by laying the page out at many widths,
// and that the characters which hold a path together are not copied along with it.
void TestHelpViewer::codeStaysWhole()
{
    const QString page = QStringLiteral("highscore.html");
    ShownPage shown(page);
    const QString path = QStringLiteral("~/.local/share/rondelix");
    // The markup holds the path plainly, without word joiners, so whoever edits the page does not
    // have to type them.
    QVERIFY(ReadHelp(page).contains(QStringLiteral("<code>") + path + QStringLiteral("</code>")));
    // The fixed-pitch runs of text, as positions in the document.
    QList<QPair<int, int>> code;
    for (QTextBlock block = shown.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A run is known by its resolved font, not by its tag, and is stored as a half-open
            // range: start position, and the position just after its last character.
            if (QFontInfo(it.fragment().charFormat().font()).fixedPitch())
                code << qMakePair(it.fragment().position(),
                                  it.fragment().position() + it.fragment().length());
        }
    }
    // Guards against a font setup or a change of the page that leaves no runs to find, in which
    // case the loops below would check nothing.
    QVERIFY(code.size() >= 3);
    // At any width they fit in (with a list's indent), no line starts inside
    // one of them.
    qreal widest = 0;
    for (QTextBlock block = shown.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Measures the longest run, which sets the narrowest width worth trying: below it a
            // run could not stay on one line whatever the layout did.
            if (QFontInfo(it.fragment().charFormat().font()).fixedPitch())
                widest = qMax(widest, QFontMetricsF(it.fragment().charFormat().font())
                                          .horizontalAdvance(it.fragment().text().remove(QChar(0x2060))));
        }
    }
    // Works on a clone, so the shown document keeps its own width. The text is the same, so the
    // positions gathered above hold in the copy too.
    std::unique_ptr<QTextDocument> copy(shown.document()->clone());
    // The 80 added leaves room for the indent of a list. For a longest run of 200 the widths tried
    // are 280, 287, 294 and so on up to 640, so that line ends fall in many different places.
    for (int width = int(widest) + 80; width <= 640; width += 7) {
        copy->setTextWidth(width);
        // Asking for the size forces the layout to finish at the new width; the line data read
        // below would otherwise be incomplete.
        copy->documentLayout()->documentSize();
        for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 1; i < layout->lineCount(); ++i) {
                // textStart() counts from the start of the block, whereas the stored runs count
                // from the start of the document.
                const int at = block.position() + layout->lineAt(i).textStart();
                // A line may start exactly at a run or right after it, but not within. For a run
                // from 100 to 124, a line start at 100 or 124 passes and one at 110 fails.
                for (const auto& [from, to] : code)
                    QVERIFY2(at <= from || at >= to,
                             qPrintable(QStringLiteral("width %1: %2|%3")
                                            .arg(width)
                                            .arg(block.text().left(at - block.position()),
                                                 block.text().mid(at - block.position()))));
            }
        }
    }
    // Copied, the path is the path: nothing invisible comes along.
    shown.browser->selectAll();
    // Goes through the browser's own copy action, as the player would, and replaces what was on
    // the clipboard before.
    shown.browser->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.contains(path), qPrintable(copied.left(200)));
    QVERIFY(!copied.contains(QChar(0x2060)));
}

void TestHelpViewer::bulletsStandApart_data() { PageRows(QStringLiteral("<ul>")); }

void TestHelpViewer::bulletsStandApart()
{
    // Drawn as the viewer draws it, the gap between a bullet and the first
    // letter of its item is at least 0.4 of the text's height, at either scale.
    QFETCH(QString, page);
    ShownPage shown(page);
    QTextDocument* document = shown.document();
    const qreal dpr = shown.browser->devicePixelRatioF();
    const QImage canvas = Drawn(shown);
    // Tells whether column x has a pixel darker than mid-grey between the rows top (included) and
    // bottom (excluded). All arguments are in device pixels of the canvas.
    const auto ink = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            if (qGray(canvas.pixel(x, y)) < 128)
                return true;
        }
        return false;
    };
    int items = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Numbered lists and plain paragraphs are passed over, since they have no disc to measure
        // from.
        if (!block.textList() || block.textList()->format().style() != QTextListFormat::ListDisc)
            continue;
        const QTextLine line = block.layout()->lineAt(0);
        // The line's rectangle is relative to its block's layout; adding the layout's position
        // gives document coordinates, in which the canvas was painted.
        const QRectF text = line.naturalTextRect().translated(block.layout()->position());
        // Looks only at the middle half of the line's height, where the bullet sits, so that ink
        // from neighbouring lines is not taken for it. A line at 100 with a height of 20 gives
        // rows 210 to 230 at scale 2.
        const int top = int((text.top() + text.height() * 0.25) * dpr);
        const int bottom = int((text.bottom() - text.height() * 0.25) * dpr);
        const int left = int(text.left() * dpr);
        const qreal em = QFontInfo(block.charFormat().font()).pixelSize() * dpr;
        // Searches to the right from where the text begins, at most one em, because the first
        // letter may leave a little empty space before its ink.
        int letter = left;
        while (letter < left + em && !ink(letter, top, bottom))
            ++letter;
        // Searches to the left from just before the text, at most three ems, so the first ink met
        // is the bullet's edge nearest the text.
        int bullet = left - 1;
        while (bullet > left - 3 * em && !ink(bullet, top, bottom))
            --bullet;
        // Both searches must have ended on ink and not at their limit; otherwise the distance
        // below would measure nothing.
        QVERIFY2(letter < left + em && bullet > left - 3 * em, qPrintable(block.text()));
        // Counts only the empty columns between the two: with the bullet's edge at 41 and the
        // letter at 50 there are 8. At a text size of 16 pixels at least 6.4 are needed.
        QVERIFY2(letter - bullet - 1 >= 0.4 * em, qPrintable(QStringLiteral("%1 px at %2 px text: %3")
                                                                 .arg(letter - bullet - 1)
                                                                 .arg(em)
                                                                 .arg(block.text())));
        ++items;
    }
    QVERIFY(items > 0);
}

void TestHelpViewer::statusTextsQuoted()
{
    // The eight texts with their exact punctuation: some end in a full stop or an exclamation mark
    // and others do not, and the pages have to quote them just so.
    const QStringList texts{"Gültige Auswahl", "Ungültige Auswahl", "Fehler",          "Rücknahme.",
                            "Gültiger Zug.",   "Runde gewonnen!",   "Runde verloren!", "Spiel verloren"};
    // Every status text stands in German quotation marks, so its own full
    // stop never ends the sentence around it.
    static const QRegularExpression span(QStringLiteral("(.)<span class=\"status\">(.*?)</span>(.)"));
    int quoted = 0;
    for (const QString& page : HelpPages()) {
        const QString html = ReadHelp(page);
        for (auto it = span.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // The pattern also captures one character on each side of the span, which is how the
            // quotation marks, standing outside the markup, are checked on the next lines.
            QVERIFY2(texts.contains(m.captured(2)), qPrintable(page + ": " + m.captured(2)));
            QVERIFY2(m.captured(1) == QStringLiteral("„") && m.captured(3) == QStringLiteral("“"),
                     qPrintable(page + ": " + m.captured(0)));
            ++quoted;
        }
    }
    // If the class name in the markup changed, no span would match and the loop would pass without
    // a check; this catches that.
    QVERIFY(quoted > 0);
    // A quoted text's own full stop, question or exclamation mark is never
    // followed by the sentence's full stop.
    static const QRegularExpression doubled(QStringLiteral("[.?!]“\\."));
    for (const QString& page : HelpPages()) {
        const QString text = ShownPage(page).text();
        QVERIFY2(!doubled.match(text).hasMatch(), qPrintable(page + ": " + doubled.match(text).captured(0)));
    }
    // The moves page explains each of them.
    ShownPage moves(QStringLiteral("zuege.html"));
    for (const QString& t : texts) {
        // The explaining table is looked up by the text in its quotation marks and must have
        // exactly two columns, the second one filled.
        const QStringList row = Row(moves.document(), "„" + t + "“");
        QVERIFY2(row.size() == 2 && !row[1].isEmpty(), qPrintable(t));
    }
}

// Ties four things together for each page: its title, its heading, the words of its entry in the
// contents, and the links to its neighbours. Renaming or moving a page therefore means editing the
// contents and both neighbours as well.
void TestHelpViewer::titlesAndPageLinks()
{
    const QString index = ReadHelp(QStringLiteral("index.html"));
    QCOMPARE(Captured(index, QStringLiteral("<h1>(.*?)</h1>")), Title(index));
    const QStringList order = ContentsOrder();
    // The contents page does not list itself, hence the one added. Equal counts show that the list
    // neither misses a page nor names one that is absent.
    QCOMPARE(order.size() + 1, HelpPages().size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString page = order[i];
        const QString html = ReadHelp(page);
        const QString title = Title(html);
        QVERIFY2(!title.isEmpty(), qPrintable(page));
        QCOMPARE(Captured(html, QStringLiteral("<h1>(.*?)</h1>")), title);
        QCOMPARE(LinkText(index, page), title);
        // The page links turn the pages in the order of the contents; their
        // words do not clash with the window's history buttons.
        const QString nav = Captured(html, QStringLiteral("<p class=\"nav\">(.*?)</p>"));
        QVERIFY2(nav.contains(QStringLiteral("<a href=\"index.html\">Inhalt</a>")), qPrintable(page));
        // Checks one direction. Inside the list, the navigation line must hold the words, a colon
        // and a link that carries the neighbour's title. Outside it, the words must not appear at
        // all: the first page has no previous one (index -1) and the last has no next one (index
        // equal to the size).
        const auto expect = [&](const QString& words, qsizetype other) {
            const QString link = other >= 0 && other < order.size()
                                     ? QStringLiteral("%1: <a href=\"%2\">%3</a>")
                                           .arg(words, order[other], Title(ReadHelp(order[other])))
                                     : QString();
            if (link.isEmpty())
                QVERIFY2(!nav.contains(words), qPrintable(page + ": " + nav));
            else
                QVERIFY2(nav.contains(link), qPrintable(page + ": " + nav));
        };
        expect(QStringLiteral("vorige Seite"), i - 1);
        expect(QStringLiteral("nächste Seite"), i + 1);
    }
    // Goes over all pages again, this time including the contents, which the loop above leaves
    // out.
    for (const QString& page : HelpPages()) {
        static const QRegularExpression anchor(QStringLiteral("<a href=[^>]*>(.*?)</a>"));
        for (auto it = anchor.globalMatch(ReadHelp(page)); it.hasNext();) {
            const QString text = it.next().captured(1);
            QVERIFY2(!text.contains(QStringLiteral("zurück"), Qt::CaseInsensitive) &&
                         !text.contains(QStringLiteral("vorwärts"), Qt::CaseInsensitive),
                     qPrintable(page + ": " + text));
        }
        // The words before a page link stand outside the anchor, so the check of link texts above
        // does not see them; they are looked for separately, with their colon.
        QVERIFY2(!ReadHelp(page).contains(QStringLiteral("zurück:")), qPrintable(page));
        QVERIFY2(!ReadHelp(page).contains(QStringLiteral("weiter:")), qPrintable(page));
    }
}

void TestHelpViewer::scoringTable_data()
{
    QTest::addColumn<QString>("difficulty");
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("perMoveLeft");
    QTest::addColumn<int>("perMatchedSymbol");
    // The columns follow the order of the table in runden.html. The rate per move left is 100
    // minus the budget: 100 - 50 = 50, 100 - 35 = 65, 100 - 20 = 80.
    QTest::newRow("Leicht") << "Leicht" << 50 << 1400 << 50 << 50;
    QTest::newRow("Mittel") << "Mittel" << 35 << 3800 << 65 << 100;
    QTest::newRow("Schwer") << "Schwer" << 20 << 6600 << 80 << 200;
}

void TestHelpViewer::scoringTable()
{
    QFETCH(QString, difficulty);
    QFETCH(int, budget);
    QFETCH(int, bonus);
    QFETCH(int, perMoveLeft);
    QFETCH(int, perMatchedSymbol);
    const auto n = [](int v) { return QString::number(v); };
    ShownPage rounds(QStringLiteral("runden.html"));
    // Compares the entire row, so an extra or missing column fails as well as a wrong number. The
    // table in modi.html has just the name and the budget.
    QCOMPARE(Row(rounds.document(), difficulty),
             (QStringList{difficulty, n(budget), n(bonus), n(perMoveLeft), n(perMatchedSymbol)}));
    ShownPage modes(QStringLiteral("modi.html"));
    QCOMPARE(Row(modes.document(), difficulty), (QStringList{difficulty, n(budget)}));
    // The rate per move left is what the budget leaves of 100.
    QCOMPARE(perMoveLeft, 100 - budget);
}

// Builds the real main window and walks through its menu, so a command, key or budget that changes
// in the program fails here until the help follows. It works in one direction only: what the
// program has must be in the help.
void TestHelpViewer::menuAndAccessKeys()
{
    // The program's own menu: every command with its underlined letter and
    // its key, every submenu's items, the marks they carry and the budgets.
    QTemporaryDir folder;  // the window makes its highscore file here
    // The current directory belongs to the whole process. It is changed just for the construction
    // of the window and then put back, so that later tests do not run in a folder that is deleted
    // at the end of this one. As the form is declared after the folder, it is destroyed first.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    auto form = std::make_unique<rondelix::TForm1>(nullptr);
    QVERIFY(QDir::setCurrent(previous));

    ShownPage keys(QStringLiteral("menue.html"));
    ShownPage modes(QStringLiteral("modi.html"));
    const QString text = keys.text();
    int items = 0;
    for (QAction* top : form->menuBar()->actions()) {
        QVERIFY(top->menu());
        const QString heading = QStringLiteral("%1 (Alt+%2)").arg(Shown(top->text()), AccessKey(top->text()));
        QVERIFY2(text.contains(heading), qPrintable(heading));
        for (QAction* item : top->menu()->actions()) {
            if (item->isSeparator())
                continue;
            const QString caption = Shown(item->text());
            // A command is found by its caption without the ampersand. Its row must have three
            // cells: the name, the keys separated by a comma and a space, and the description.
            const QStringList row = Row(keys.document(), caption);
            QVERIFY2(row.size() == 3, qPrintable(caption));
            const QStringList rowKeys = row[1].split(QStringLiteral(", "));
            // The keys are split and compared one by one, so that a letter is not found by chance
            // inside another key's name.
            QVERIFY2(rowKeys.contains(AccessKey(item->text())), qPrintable(caption + ": " + row[1]));
            if (!item->shortcut().isEmpty())
                QVERIFY2(rowKeys.contains(item->shortcut().toString()), qPrintable(caption + ": " + row[1]));
            // The help uses different words for the two kinds of mark: "Haken" for a command that
            // is switched on or off, and "Ein Punkt" for one choice out of a group.
            if (item->isCheckable())
                QVERIFY2(row[2].contains(QStringLiteral("Haken")), qPrintable(caption + ": " + row[2]));
            // A command without a submenu is done at this point; one with a submenu goes on to
            // have each of its choices checked in the description cell.
            if (!item->menu()) {
                ++items;
                continue;
            }
            for (QAction* choice : item->menu()->actions()) {
                const QString entry =
                    QStringLiteral("%1 (%2)").arg(Shown(choice->text()), AccessKey(choice->text()));
                QVERIFY2(row[2].contains(entry), qPrintable(caption + ": " + entry));
                // One of a group of choices: Qt marks it with a dot.
                QVERIFY(choice->actionGroup() && choice->actionGroup()->isExclusive());
                QVERIFY2(row[2].contains(QStringLiteral("Ein Punkt markiert")), qPrintable(caption));
                // Only choices that carry a "Tag" property have a move budget to state. The number
                // must appear in the menu's description and in the row of the same name in
                // modi.html.
                if (choice->property("Tag").isValid()) {
                    const QString budget = QString::number(choice->property("Tag").toInt());
                    QVERIFY2(row[2].contains(budget), qPrintable(caption + ": " + budget));
                    const QString shown = Shown(choice->text());
                    QCOMPARE(Row(modes.document(), shown), (QStringList{shown, budget}));
                }
                ++items;
            }
        }
    }
    // Makes sure the nested loops met at least one command and did not pass on an empty menu.
    QVERIFY(items > 0);
}

void TestHelpViewer::picturesShow_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("symbol");
    // The rows take their names from the program's SymbolName(), numbered from 1. Symbol 0 stands
    // for the check mark, which has no number or name in the table.
    for (int k = 1; k <= 8; ++k)
        QTest::newRow(qPrintable(rondelix::SymbolName(k))) << QStringLiteral(":/symbol%1.png").arg(k) << k;
    QTest::newRow("check mark") << QStringLiteral(":/checkmark.png") << 0;
}

void TestHelpViewer::picturesShow()
{
    QFETCH(QString, picture);
    QFETCH(int, symbol);
    ShownPage board(QStringLiteral("spiel.html"));
    // Run twice: at scale 1, and with QT_SCALE_FACTOR=2 and
    // RONDELIX_EXPECT_DPR=2, where the page shows the @2x pictures.
    const qreal dpr = board.browser->devicePixelRatioF();
    // The variable states the scale this run is meant for. Without the comparison, a scale factor
    // that had no effect would go unnoticed and the normal pictures would be tested twice.
    if (qEnvironmentVariableIsSet("RONDELIX_EXPECT_DPR"))
        QCOMPARE(dpr, qEnvironmentVariable("RONDELIX_EXPECT_DPR").toDouble());
    const QImage expected(
        dpr >= 1.5 ? QString(picture).replace(QStringLiteral(".png"), QStringLiteral("@2x.png")) : picture);
    QVERIFY(!expected.isNull());
    // Drawn as the viewer draws the page: the compiled-in picture, whole.
    QVERIFY2(Contains(Drawn(board), expected), qPrintable(picture));
    if (symbol == 0)
        return;
    // The table names it as the program does, beside its number.
    bool named = false;
    for (QTextTable* table : Tables(board.document())) {
        for (int r = 0; r < table->rows(); ++r) {
            // The name is expected two columns to the right of the number. Every column is tried
            // as a start because one row may describe several symbols side by side; the bound
            // keeps c + 2 within the table.
            for (int c = 0; c + 2 < table->columns(); ++c) {
                if (CellText(table->cellAt(r, c)) == QString::number(symbol))
                    named = named || CellText(table->cellAt(r, c + 2)) == rondelix::SymbolName(symbol);
            }
        }
    }
    QVERIFY2(named, qPrintable(rondelix::SymbolName(symbol)));
}

void TestHelpViewer::cellsBreakBetweenWords_data() { PageRows(QStringLiteral("<table")); }

void TestHelpViewer::cellsBreakBetweenWords()
{
    QFETCH(QString, page);
    ShownPage shown(page);
    // The page has to fit the visible width to begin with; a document laid out wider would avoid
    // bad breaks merely by scrolling sideways.
    QVERIFY(shown.document()->textWidth() <= shown.browser->viewport()->width());
    for (QTextTable* table : Tables(shown.document())) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell may hold several paragraphs, so the walk goes on until a block starts
                // beyond the cell's last position.
                for (QTextBlock block = cell.firstCursorPosition().block();
                     block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
                    const QTextLayout* layout = block.layout();
                    for (int i = 1; i < layout->lineCount(); ++i) {
                        const int start = layout->lineAt(i).textStart();
                        // Looks at the character just before the line break. The index is at least
                        // 0, since a line after the first starts behind some text. A break after a
                        // space or a hyphen is fine, but "Spiel|modus" fails.
                        const QChar before = block.text().at(start - 1);
                        QVERIFY2(
                            before.isSpace() || before == '-',
                            qPrintable(QStringLiteral("%1: \"%2|%3\"")
                                           .arg(page, block.text().left(start), block.text().mid(start))));
                    }
                }
            }
        }
    }
}

void TestHelpViewer::helpWindowKeys_data()
{
    QTest::addColumn<QStringList>("documented");
    QTest::addColumn<QKeySequence>("keys");
    // The page shown before the keys: runden.html, reached from the
    // contents; "back" has gone back to the contents once.
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("expected");  // the page then shown; empty: closed
    QTest::newRow("contents") << QStringList{"Alt+I"} << QKeySequence(Qt::ALT | Qt::Key_I) << false
                              << "index.html";
    QTest::newRow("back") << QStringList{"Alt+Z"} << QKeySequence(Qt::ALT | Qt::Key_Z) << false
                          << "index.html";
    QTest::newRow("forward") << QStringList{"Alt+V"} << QKeySequence(Qt::ALT | Qt::Key_V) << true
                             << "runden.html";
    QTest::newRow("close") << QStringList{"Alt+S"} << QKeySequence(Qt::ALT | Qt::Key_S) << false << "";
    QTest::newRow("escape") << QStringList{"Esc"} << QKeySequence(Qt::Key_Escape) << false << "";
    // Tab to the first link of the page, Return follows it.
    QTest::newRow("follow a link") << QStringList{"Tab", "Eingabetaste"}
                                   << QKeySequence(Qt::Key_Tab, Qt::Key_Return) << true
                                   << FirstPageLink(ReadHelp(QStringLiteral("index.html")));
}

// Checks each key twice: that the help's menu page lists it, and that pressing it in a real window
// does what the row expects.
void TestHelpViewer::helpWindowKeys()
{
    QFETCH(QStringList, documented);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, back);
    QFETCH(QString, expected);

    // The menu page lists the key in its table of the help window's keys.
    ShownPage keysPage(QStringLiteral("menue.html"));
    for (const QString& key : documented) {
        bool listed = false;
        for (QTextTable* table : Tables(keysPage.document())) {
            for (int r = 0; r < table->rows(); ++r) {
                // A cell may name several keys, as in "Alt+S oder Esc". It is split so that a key
                // must match one part exactly, not just occur somewhere in the cell.
                static const QRegularExpression separator(QStringLiteral(" oder |, "));
                listed = listed || CellText(table->cellAt(r, 0)).split(separator).contains(key);
            }
        }
        QVERIFY2(listed, qPrintable(key));
    }

    HelpViewer viewer;
    viewer.ShowContents();
    // The guarded pointer turns null when the window is destroyed, which is how the rows that
    // close the window see that it is gone.
    QPointer<HelpWindow> window = viewer.window();
    window->activateWindow();
    // Key presses and focus depend on the window being active, so the test waits for that before
    // it sends any.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTextBrowser* browser = window->browser();
    // Loading a second page puts the contents into the history, giving Alt+Z something to return
    // to; going back then makes the forward step available.
    browser->setSource(QUrl(QStringLiteral("qrc:/help/runden.html")));
    if (back)
        browser->backward();
    // With the focus in the browser, the Tab key starts at the links of the page and not at the
    // window's buttons.
    browser->setFocus();
    QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), keys);
    if (expected.isEmpty()) {
        // Waits until the window has been destroyed, not merely hidden, because the deletion may
        // happen only after the key has been handled.
        QTRY_VERIFY(!window);
    } else {
        // A button pressed by its key shows the press before it acts.
        QTRY_COMPARE(browser->source().fileName(), expected);
        QVERIFY(window && window->isVisible());
    }
}

void TestHelpViewer::contentsStartAtTheTop_data()
{
    QTest::addColumn<QString>("page");  // shown when Alt+I is pressed
    // The second row is the harder case: the address does not change, so the marked link must be
    // reset even though no other page is loaded.
    QTest::newRow("from another page") << "runden.html";
    QTest::newRow("on the contents") << "index.html";
}

void TestHelpViewer::contentsStartAtTheTop()
{
    // After Alt+I, Tab goes to the first link of the contents, not on from
    // the link marked before.
    QFETCH(QString, page);
    HelpViewer viewer;
    viewer.ShowContents();
    HelpWindow* window = viewer.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTextBrowser* browser = window->browser();
    browser->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
    browser->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The browser marks the focused link by selecting its text, so a selection shows that the
    // three Tab presses did reach a link.
    QVERIFY(browser->textCursor().hasSelection());
    // On the contents page the address is the same before and after the key, so it cannot show
    // that the key worked; the count of clicks can.
    QSignalSpy pressed(window->findChild<QPushButton*>(QStringLiteral("HelpContents")),
                       &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(pressed.count(), 1);  // a button pressed by its key shows the press first
    QCOMPARE(browser->source(), HelpViewer::ContentsUrl());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), browser);
    const QString index = ReadHelp(QStringLiteral("index.html"));
    // The selected text must be that of the first page link in the markup, which proves that the
    // search for links started from the top again.
    QCOMPARE(browser->textCursor().selectedText(), LinkText(index, FirstPageLink(index)));
}

void TestHelpViewer::focusedButtonsShowIt()
{
    // A button that the keyboard has focused looks different inside its
    // frame, not just at its outline. Run at scale 1 and 2.
    HelpViewer viewer;
    viewer.ShowContents();
    HelpWindow* window = viewer.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->browser()->setFocus();
    // Takes a picture of every button while the browser has the focus, to be compared later with
    // the same button focused. The browser must get the focus first, or one of these pictures
    // could already show a focused button.
    QHash<QPushButton*, QImage> unfocused;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        unfocused[button] = button->grab().toImage();
    // Tab past the page's links to the first button.
    for (int i = 0; i < 50 && !qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(button);
    const QImage before = unfocused.value(button);
    const QImage after = button->grab().toImage();
    QCOMPARE(after.size(), before.size());
    // Leaves out four units on each side, scaled to device pixels, so that a change of the outline
    // alone does not count.
    const int inset = int(4 * button->devicePixelRatioF());
    int changed = 0;
    for (int y = inset; y < after.height() - inset; ++y) {
        for (int x = inset; x < after.width() - inset; ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    }
    // At least a dotted frame's worth of the inner perimeter.
    const int perimeter = 2 * (after.width() + after.height() - 4 * inset);
    // The perimeter is that of the area inside the inset. A button of 80 by 24 at scale 1 leaves
    // 72 by 16, so 2 × (104 - 16) = 176 pixels, of which at least 44 must differ.
    QVERIFY2(changed >= perimeter / 4, qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(perimeter)));
}

void TestHelpViewer::backToContents()
{
    HelpViewer viewer;
    viewer.ShowContents();
    HelpWindow* window = viewer.window();
    QTextBrowser* browser = window->browser();
    // Brings the window into a state that opening it again has to undo: another page, scrolled to
    // its end, and the window hidden. Hiding keeps the object alive, so the pointers taken above
    // stay valid.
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
    // The contents must start at the top and not keep the scroll position of the page shown
    // before.
    QCOMPARE(browser->verticalScrollBar()->value(), 0);

    // The navigation buttons: back to the page, the contents button home.
    QTest::mouseClick(back, Qt::LeftButton);
    // Opening the contents again adds a step to the history and does not clear it, so the player
    // can go back to the page read last.
    QCOMPARE(browser->source().fileName(), QStringLiteral("runden.html"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("HelpContents")), Qt::LeftButton);
    QCOMPARE(browser->source(), HelpViewer::ContentsUrl());
}

// Goes through the life of the window as the viewer sees it: none yet, open, closed by Quit(),
// opened anew, and closed by the player. Quit() must be harmless in those states where there is no
// window.
void TestHelpViewer::quit()
{
    HelpViewer viewer;
    viewer.Quit();  // nothing open: nothing happens
    QVERIFY(!viewer.window());
    viewer.ShowContents();
    QPointer<HelpWindow> window = viewer.window();
    QVERIFY(window && window->isVisible());
    viewer.Quit();
    // Directly after Quit() the window may still exist, waiting to be deleted, but it must no
    // longer be visible. The next line lets events run until it is really gone.
    QVERIFY(!window || !window->isVisible());
    QTRY_VERIFY(!window);  // and it is gone
    QVERIFY(!viewer.window());
    // Opened again after Quit: a new window on the contents.
    viewer.ShowContents();
    QVERIFY(viewer.window() && viewer.window()->isVisible());
    QCOMPARE(viewer.window()->browser()->source(), HelpViewer::ContentsUrl());
    // Closed by the player, then asked to quit: nothing more happens.
    viewer.window()->close();
    // Closing by hand must also clear the viewer's window, so that the Quit() after it does not
    // touch a deleted object.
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
    // With a delay of 0 the timer fires once the event loop runs, so the main window is closed
    // from within exec(), as it is in the program.
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, &main, [&] {
        helpOpenAtClose = viewer.window() && viewer.window()->isVisible();
        main.close();
    });
    // If the open help window kept the loop running, exec() would not return. After three seconds
    // this ends it with code 1, which turns a hang into a failed comparison with 0.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    closer.start(0);
    watchdog.start(3000);
    QCOMPARE(QCoreApplication::exec(), 0);
    // Shows that the help was really open when the main window closed; without it, the test could
    // pass for the simple case with no help window.
    QVERIFY(helpOpenAtClose);
    viewer.Quit();
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
