// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The flat speed button: caption on what lies beneath, the hover and press
// frames, the click, and no keyboard focus.
#include "colours.h"
#include "flatbutton.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using rondelix::FlatSpeedButton;

namespace {

// The two colours share no channel value that would let one pass for the other, so an exact pixel
// match tells caption from ground.
const QColor kGround(0, 0, 128);
const QColor kLime(0, 255, 0);

// A parent filled with kGround holds one button at (20, 10), 105 by 33 pixels, so the button
// covers x 20 to 124 and y 10 to 42 of a shot. The scene is not shown on screen; grab() renders it
// on demand. The parent owns the button, so the raw pointer lives as long as the scene.
struct Scene {
    QWidget parent;
    FlatSpeedButton* button;

    Scene()
    {
        parent.resize(200, 100);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kGround);
        parent.setPalette(palette);
        button = new FlatSpeedButton(QStringLiteral("OK"), &parent);
        button->setGeometry(20, 10, 105, 33);
        QFont font = button->font();
        font.setPixelSize(24);
        font.setBold(true);
        button->setFont(font);
        button->setTextColor(kLime);
    }

    // RGB32 has no transparency, so pixelColor() yields opaque colours that compare equal to the
    // constants above.
    QImage Shot() { return parent.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QColor At(const QImage& shot, int x, int y) const
    {
        // Takes button coordinates and reads the parent's shot: (0, 0) becomes (20, 10), and (104,
        // 32), the button's last pixel, becomes (124, 42).
        return shot.pixelColor(button->mapToParent(QPoint(x, y)));
    }

    // Delivers the enter event directly and synchronously, so the result does not depend on where
    // the real mouse pointer is. The local point (5, 5) is (25, 15) in the parent.
    void Hover()
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(25, 15), QPointF(25, 15));
        QCoreApplication::sendEvent(button, &enter);
    }
};

// Pixels of `colour` inside `area` of the shot.
int Count(const QImage& shot, const QRect& area, const QColor& colour)
{
    // Each exact match adds one; the blended pixels at the edges of the letters count for neither
    // colour.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += shot.pixelColor(x, y) == colour;
    return n;
}

}  // namespace

class TestFlatButton : public QObject {
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void captionOnTheGround();
    void mouseClick();
    void noKeyboard_data();
    void noKeyboard();
};

void TestFlatButton::frames_data()
{
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");

    const QColor light = rondelix::kBevelHighlight;
    const QColor dark = rondelix::kBevelShadow;
    // Raised and sunken use the same two colours with the corners swapped. A button at rest must
    // show the parent's ground even on its outermost pixels.
    QTest::newRow("idle: no frame") << false << false << int(FlatSpeedButton::Frame::None) << kGround
                                    << kGround;
    QTest::newRow("hovered: raised") << true << false << int(FlatSpeedButton::Frame::Raised) << light << dark;
    QTest::newRow("held down: sunken")
        << true << true << int(FlatSpeedButton::Frame::Sunken) << dark << light;
}

void TestFlatButton::frames()
{
    QFETCH(bool, hover);
    QFETCH(bool, down);
    Scene scene;
    if (hover)
        scene.Hover();
    if (down)
        QTest::mousePress(scene.button, Qt::LeftButton, {}, QPoint(50, 16));
    QTEST(int(scene.button->frame()), "frame");
    const QImage shot = scene.Shot();
    // The frame lies on the button's outermost pixels, one pixel wide.
    QTEST(scene.At(shot, 0, 0), "topLeft");
    QTEST(scene.At(shot, 50, 0), "topLeft");
    QTEST(scene.At(shot, 0, 16), "topLeft");
    QTEST(scene.At(shot, 104, 32), "bottomRight");
    QTEST(scene.At(shot, 50, 32), "bottomRight");
    QTEST(scene.At(shot, 104, 16), "bottomRight");
    // (1, 1) and (103, 31) lie one step inside opposite corners; ground there shows that the frame
    // is no thicker than one pixel.
    QCOMPARE(scene.At(shot, 1, 1), kGround);
    QCOMPARE(scene.At(shot, 103, 31), kGround);
    // Nothing of the button outside its area.
    QCOMPARE(shot.pixelColor(19, 9), kGround);
    QCOMPARE(shot.pixelColor(126, 44), kGround);
    if (down)
        QTest::mouseRelease(scene.button, Qt::LeftButton, {}, QPoint(50, 16));
}

void TestFlatButton::captionOnTheGround()
{
    Scene scene;
    const QImage shot = scene.Shot();
    const QRect area = scene.button->geometry();
    const int lime = Count(shot, area, kLime);
    const int ground = Count(shot, area, kGround);
    // "OK" at 24 pixels covers a fair part of the area; all the rest is the
    // parent's ground (anti-aliased edges mix the two).
    QVERIFY2(lime > 100, qPrintable(QString::number(lime)));
    // The area is 105 × 33 = 3465 pixels, so more than 1732 of them must be untouched ground.
    QVERIFY(ground > area.width() * area.height() / 2);
    // Centred: the caption's lime pixels balance about the middle.
    long sumX = 0;
    long sumY = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixelColor(x, y) == kLime) {
                sumX += x;
                sumY += y;
            }
    // The check above for more than 100 lime pixels also keeps this division from dividing by
    // zero. Subtracting the area's origin gives a mean in button coordinates, to be compared with
    // the middle at 52.5 and 16.5.
    const double cx = double(sumX) / lime - area.left();
    const double cy = double(sumY) / lime - area.top();
    QVERIFY2(qAbs(cx - area.width() / 2.0) < 6, qPrintable(QString::number(cx)));
    QVERIFY2(qAbs(cy - area.height() / 2.0) < 6, qPrintable(QString::number(cy)));
}

void TestFlatButton::mouseClick()
{
    Scene scene;
    QSignalSpy clicks(scene.button, &FlatSpeedButton::clicked);
    QTest::mouseClick(scene.button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), 1);
    // Pressed inside, released outside: no click.
    QTest::mousePress(scene.button, Qt::LeftButton, {}, QPoint(10, 10));
    // x = 150 lies beyond the button's width of 105. The count must stay at 1, and the frame must
    // be gone although no click ended the press.
    QTest::mouseRelease(scene.button, Qt::LeftButton, {}, QPoint(150, 10));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(scene.button->frame(), FlatSpeedButton::Frame::None);
}

void TestFlatButton::noKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

void TestFlatButton::noKeyboard()
{
    QFETCH(int, key);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new FlatSpeedButton(QStringLiteral("OK"), &window);
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QSignalSpy clicks(button, &FlatSpeedButton::clicked);
    // Neither Tab nor a click gives it the focus, so no key reaches it.
    QTest::keyClick(&window, Qt::Key_Tab);
    QVERIFY(!button->hasFocus());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!button->hasFocus());
    QTest::keyClick(&window, Qt::Key(key));
    // The key goes first to the window, then straight to the button, past the focus rules. The
    // count stays at the 1 from the mouse click only if the button itself ignores the key too.
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(clicks.size(), 1);
}

QTEST_MAIN(TestFlatButton)
#include "tst_flatbutton.moc"
