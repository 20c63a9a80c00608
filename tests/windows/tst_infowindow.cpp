// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program-info window: its controls as laid out, its picture, and that
// only OK closes it.
#include "fixed_dialog_checks.h"
#include "flatbutton.h"
#include "fonts.h"
#include "image.h"
#include "infowindow.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

using namespace rondelix;
using rdxtest::TextColour;

namespace {

// Text pixels: anti-aliasing blends the edges with the black beneath.
bool Yellowish(const QColor& c) { return c.red() > 128 && c.green() > 128 && c.blue() < 64; }

bool Limeish(const QColor& c) { return c.green() > 128 && c.red() < 64 && c.blue() < 64; }

}  // namespace

class TestInfoWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LoadFonts(); }
    void frame();
    void controls_data();
    void controls();
    void drawingOrder();
    void creditLine();
    void button();
    void picture();
    void onlyOkCloses();
    void freshWindowEachTime();
};

void TestInfoWindow::frame()
{
    TForm2 form;
    rdxtest::CheckFrame(form, QStringLiteral("Programminfo"), QSize(400, 425));
    QCOMPARE(form.objectName(), QStringLiteral("Form2"));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(0, 0, 0));
    QVERIFY(form.autoFillBackground());
    QCOMPARE(QFontInfo(form.font()).pixelSize(), 11);
}

void TestInfoWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");  // in the parent

    QTest::newRow("Image1") << "Image1"
                            << "Form2" << QRect(0, 0, 400, 300);
    QTest::newRow("Panel1") << "Panel1"
                            << "Form2" << QRect(0, 384, 400, 41);
    QTest::newRow("SpeedButton1") << "SpeedButton1"
                                  << "Panel1" << QRect(144, 0, 105, 33);
}

void TestInfoWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    TForm2 form;
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QTEST(control->geometry(), "geometry");
}

void TestInfoWindow::drawingOrder()
{
    TForm2 form;
    QStringList order;
    for (QObject* child : form.children())
        if (child->isWidgetType())
            order << child->objectName();
    // children() is the stacking order, bottom first.
    QCOMPARE(order, (QStringList{"Image1", "Label2", "Panel1"}));
    // The credit line lies over the picture, and the picture shows around it.
    auto* label = form.findChild<QLabel*>("Label2");
    QVERIFY(form.findChild<TImage*>("Image1")->geometry().contains(label->geometry()));
    QCOMPARE(form.childAt(label->geometry().center()), label);
}

void TestInfoWindow::creditLine()
{
    TForm2 form;
    auto* label = form.findChild<QLabel*>("Label2");
    QVERIFY(label);
    QCOMPARE(label->text(), TForm2::CreditText());
    QVERIFY(!label->text().isEmpty());
    QVERIFY(!label->text().contains('\n'));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->pos(), QPoint(8, 280));
    // One line 13 pixels high, as wide as its text.
    QCOMPARE(label->height(), 13);
    QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
    QVERIFY(label->width() < 400 - 8);
    QCOMPARE(label->font(), MsSansSerif(11, true));
    QCOMPARE(TextColour(label), QColor(255, 255, 0));
    QVERIFY(!label->autoFillBackground());
    QVERIFY(!label->wordWrap());

    // Drawn: yellow pixels on the label, nothing of it outside.
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int yellow = 0;
    for (int y = 280; y < 293; ++y)
        for (int x = 8; x < 8 + label->width(); ++x)
            yellow += Yellowish(shot.pixelColor(x, y));
    QVERIFY2(yellow > 40, qPrintable(QString::number(yellow)));
    for (int x = 0; x < 400; ++x) {
        QVERIFY(!Yellowish(shot.pixelColor(x, 294)));
        QVERIFY(!Yellowish(shot.pixelColor(x, 279)));
    }
}

void TestInfoWindow::button()
{
    TForm2 form;
    auto* button = form.findChild<FlatSpeedButton*>("SpeedButton1");
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("OK"));
    QCOMPARE(button->font(), MsSansSerif(24, true));
    QCOMPARE(button->textColor(), QColor(0, 255, 0));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->mapTo(&form, QPoint(0, 0)), QPoint(144, 384));

    // Black all round, "OK" in lime in the middle of the button.
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint p : {QPoint(200, 340), QPoint(5, 301), QPoint(395, 383), QPoint(10, 400),
                           QPoint(140, 395), QPoint(300, 420), QPoint(144, 384), QPoint(248, 416)})
        QCOMPARE(shot.pixelColor(p), QColor(0, 0, 0));
    int lime = 0;
    for (int y = 384; y < 417; ++y)
        for (int x = 144; x < 249; ++x)
            lime += Limeish(shot.pixelColor(x, y));
    QVERIFY2(lime > 100, qPrintable(QString::number(lime)));
}

void TestInfoWindow::picture()
{
    QVERIFY2(QFile::exists(":/info.png"), "the info picture is not among the resources");
    TForm2 form;
    auto* image = form.findChild<TImage*>("Image1");
    const QImage expected(":/info.png");
    QCOMPARE(image->Picture().size(), QSize(400, 300));
    QVERIFY(!image->Transparent());
    QVERIFY(image->AutoSize());
    QCOMPARE(image->size(), QSize(400, 300));
    // The sharp picture for high-density screens, once it is drawn.
    QCOMPARE(image->Picture().has2x(), QFile::exists(":/info@2x.png"));
    if (image->Picture().has2x())
        QCOMPARE(image->Picture().image2x().size(), QSize(800, 600));
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Away from the credit line the window shows the picture as it is.
    for (const QPoint p : {QPoint(0, 0), QPoint(399, 0), QPoint(200, 150), QPoint(399, 299), QPoint(3, 299)})
        QCOMPARE(shot.pixelColor(p), expected.pixelColor(p));
}

void TestInfoWindow::onlyOkCloses()
{
    TForm2 form;
    rdxtest::CheckOnlyOkCloses(form);
}

void TestInfoWindow::freshWindowEachTime()
{
    // Each opening is a new window of the same look, with nothing carried
    // over from the last one.
    QImage first;
    for (int i = 0; i < 2; ++i) {
        TForm2 form;
        QVERIFY(form.findChildren<TForm2*>().isEmpty());
        const QImage shot = form.grab().toImage();
        if (i == 0)
            first = shot;
        else
            QCOMPARE(shot, first);
        rdxtest::CheckOnlyOkCloses(form);
    }
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                         [](QWidget* w) { return qobject_cast<TForm2*>(w) != nullptr; }));
}

QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
