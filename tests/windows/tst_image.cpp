// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The image control: pictures by copy, the colour key, AutoSize, the click,
// and which of a picture's two images a screen gets.
#include "image.h"

#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using rondelix::TImage;
using rondelix::TPicture;

namespace {

const QColor kGround(0, 128, 0);  // what the parent paints beneath
const QColor kGold(180, 167, 141);
const QColor kBlack(0, 0, 0);

// A 10x10 picture in `body` with a one-pixel ring of `edge` round it and a
// 2x2 hole of `edge` at (4, 4): the bottom-left pixel is `edge`. The top-left
// pixel is white, so that a key taken from the wrong corner shows.
QImage Framed(const QColor& body, const QColor& edge)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(edge);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x)
            image.setPixelColor(x, y, body);
    for (int y = 4; y < 6; ++y)
        for (int x = 4; x < 6; ++x)
            image.setPixelColor(x, y, edge);
    image.setPixelColor(0, 0, Qt::white);
    return image;
}

QImage Filled(const QSize& size, const QColor& colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// A parent that paints the ground, with one image control on it.
struct Scene {
    QWidget parent;
    TImage* image;

    Scene()
    {
        parent.resize(40, 40);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kGround);
        parent.setPalette(palette);
        image = new TImage(&parent);
        image->setGeometry(5, 5, 20, 20);
    }

    // The parent as it is drawn, in device pixels.
    QImage Shot() { return parent.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The colour at (x, y) of the image control's logical coordinates.
    QColor At(const QImage& shot, int x, int y) const
    {
        const qreal dpr = shot.devicePixelRatio();
        const QPoint p = image->mapToParent(QPoint(x, y));
        return shot.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
    }
};

}  // namespace

class TestImage : public QObject {
    Q_OBJECT

private slots:
    void pictureIsCopied();
    void noPictureDrawsNothing();
    void colourKey_data();
    void colourKey();
    void autoSize_data();
    void autoSize();
    void click_data();
    void click();
    void fromResource_data();
    void fromResource();
    void hiResDrawing();
    void gamePictures_data();
    void gamePictures();
    void screenChange();
};

void TestImage::pictureIsCopied()
{
    Scene scene;
    TImage source(&scene.parent);
    QImage red = Filled({10, 10}, Qt::red);
    source.setPicture(TPicture(red));
    scene.image->setPicture(source.Picture());

    // Later changes to the source, and to the image the source was made of,
    // must not reach the copy.
    source.setPicture(TPicture(Filled({10, 10}, Qt::blue)));
    red.fill(Qt::yellow);
    source.hide();

    QCOMPARE(scene.image->Picture().image().pixelColor(3, 3), QColor(Qt::red));
    QCOMPARE(scene.image->Picture().size(), QSize(10, 10));
    const QImage shot = scene.Shot();
    QCOMPARE(scene.At(shot, 3, 3), QColor(Qt::red));

    // And the other way round: a new picture for the copy leaves the source.
    scene.image->setPicture(TPicture(Filled({10, 10}, Qt::white)));
    QCOMPARE(source.Picture().image().pixelColor(3, 3), QColor(Qt::blue));
}

void TestImage::noPictureDrawsNothing()
{
    Scene scene;
    scene.image->setPicture(TPicture(Filled({20, 20}, Qt::red)));
    scene.image->clearPicture();
    QVERIFY(scene.image->Picture().isEmpty());
    const QImage shot = scene.Shot();
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 10), QPoint(19, 19)})
        QCOMPARE(scene.At(shot, p.x(), p.y()), kGround);
}

void TestImage::colourKey_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("atEdge");   // (0, 9), the key pixel itself
    QTest::addColumn<QColor>("atHole");   // (4, 4), inside the body
    QTest::addColumn<QColor>("atBody");   // (2, 2)
    QTest::addColumn<QColor>("outside");  // (15, 15): the control, beyond the picture

    QTest::newRow("black key, holes show the parent")
        << Framed(kGold, kBlack) << true << kGround << kGround << kGold << kGround;
    QTest::newRow("opaque draws the key colour")
        << Framed(kGold, kBlack) << false << kBlack << kBlack << kGold << kGround;
    // The key is whatever the bottom-left pixel holds, not black as such.
    QTest::newRow("blue key, black stays")
        << Framed(kBlack, QColor(0, 0, 255)) << true << kGround << kGround << kBlack << kGround;
    // Exact comparison: one step off the key is drawn.
    QTest::newRow("near-black is drawn")
        << Framed(QColor(0, 0, 1), kBlack) << true << kGround << kGround << QColor(0, 0, 1) << kGround;
    // A palette picture, as the assets are stored.
    QTest::newRow("indexed picture") << Framed(kGold, kBlack).convertToFormat(QImage::Format_Indexed8) << true
                                     << kGround << kGround << kGold << kGround;
}

void TestImage::colourKey()
{
    QFETCH(QImage, picture);
    QFETCH(bool, transparent);
    Scene scene;
    scene.image->setTransparent(transparent);
    scene.image->setPicture(TPicture(picture));
    QCOMPARE(scene.image->Transparent(), transparent);
    const QImage shot = scene.Shot();
    QTEST(scene.At(shot, 0, 9), "atEdge");
    QTEST(scene.At(shot, 9, 0), "atEdge");
    QCOMPARE(scene.At(shot, 0, 0), QColor(Qt::white));
    QTEST(scene.At(shot, 4, 4), "atHole");
    QTEST(scene.At(shot, 5, 5), "atHole");
    QTEST(scene.At(shot, 2, 2), "atBody");
    QTEST(scene.At(shot, 15, 15), "outside");

    // Switching the key after the first drawing takes effect on the next.
    scene.image->setTransparent(!transparent);
    const QImage again = scene.Shot();
    QCOMPARE(scene.At(again, 4, 4) == kGround, !transparent);
}

void TestImage::autoSize_data()
{
    QTest::addColumn<bool>("autoSizeFirst");  // switched on before the picture is given
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("on, then picture") << true << true << QSize(50, 30) << QSize(50, 30);
    QTest::newRow("picture, then on") << false << true << QSize(450, 337) << QSize(450, 337);
    QTest::newRow("off keeps the box") << false << false << QSize(50, 30) << QSize(20, 20);
    QTest::newRow("on, empty picture keeps the box") << true << true << QSize() << QSize(20, 20);
}

void TestImage::autoSize()
{
    QFETCH(bool, autoSizeFirst);
    QFETCH(bool, autoSize);
    QFETCH(QSize, picture);
    Scene scene;
    const TPicture pic = picture.isValid() ? TPicture(Filled(picture, Qt::red)) : TPicture();
    if (autoSizeFirst)
        scene.image->setAutoSize(autoSize);
    scene.image->setPicture(pic);
    if (!autoSizeFirst)
        scene.image->setAutoSize(autoSize);
    QTEST(scene.image->size(), "expected");
    QCOMPARE(scene.image->pos(), QPoint(5, 5));
    QCOMPARE(scene.image->AutoSize(), autoSize);
}

void TestImage::click_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("emitted");

    QTest::newRow("inside") << QPoint(10, 10) << QPoint(10, 10) << Qt::LeftButton << true;
    // A click lands anywhere in the bounds, also on a see-through pixel.
    QTest::newRow("on a key pixel") << QPoint(4, 4) << QPoint(5, 5) << Qt::LeftButton << true;
    QTest::newRow("corner") << QPoint(19, 19) << QPoint(0, 0) << Qt::LeftButton << true;
    QTest::newRow("released outside") << QPoint(10, 10) << QPoint(25, 10) << Qt::LeftButton << false;
    QTest::newRow("right button") << QPoint(10, 10) << QPoint(10, 10) << Qt::RightButton << false;
}

void TestImage::click()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, emitted);
    Scene scene;
    scene.image->setTransparent(true);
    scene.image->setPicture(TPicture(Framed(kGold, kBlack)));
    scene.image->setTag(27);
    QCOMPARE(scene.image->Tag(), 27);
    QCOMPARE(scene.image->property("Tag").toInt(), 27);
    QSignalSpy clicks(scene.image, &TImage::clicked);
    QTest::mousePress(scene.image, button, {}, press);
    QTest::mouseRelease(scene.image, button, {}, release);
    QCOMPARE(clicks.size(), emitted ? 1 : 0);

    // A release that follows no press inside is no click.
    QTest::mouseRelease(scene.image, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), emitted ? 1 : 0);
}

void TestImage::fromResource_data()
{
    QTest::addColumn<bool>("withBase");
    QTest::addColumn<bool>("with2x");
    QTest::addColumn<bool>("expectEmpty");
    QTest::addColumn<bool>("expect2x");

    QTest::newRow("both") << true << true << false << true;
    QTest::newRow("1x only") << true << false << false << false;
    QTest::newRow("missing") << false << true << true << false;
}

void TestImage::fromResource()
{
    QFETCH(bool, withBase);
    QFETCH(bool, with2x);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (withBase)
        QVERIFY(Filled({8, 6}, Qt::red).save(dir.filePath("pic.png")));
    if (with2x)
        QVERIFY(Filled({16, 12}, Qt::blue).save(dir.filePath("pic@2x.png")));
    const TPicture picture = TPicture::fromResource(dir.filePath("pic.png"));
    QTEST(picture.isEmpty(), "expectEmpty");
    QTEST(picture.has2x(), "expect2x");
    if (picture.isEmpty())
        return;
    QCOMPARE(picture.size(), QSize(8, 6));
    // Scale 1 needs only the 1x image: the @2x one waits to be asked for.
    QCOMPARE(picture.atDeviceSize({8, 6}, false).pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(!picture.hiResDecoded());
    // Every scale above 1 is made from the @2x image where there is one.
    QCOMPARE(picture.atDeviceSize({10, 8}, false).pixelColor(5, 4), QColor(with2x ? Qt::blue : Qt::red));
    QCOMPARE(picture.hiResDecoded(), with2x);
    const QImage at2 = picture.atDeviceSize({16, 12}, false);
    QCOMPARE(at2.size(), QSize(16, 12));
    QCOMPARE(at2.pixelColor(15, 11), QColor(with2x ? Qt::blue : Qt::red));
    QCOMPARE(picture.image2x().isNull(), !with2x);
}

// Run twice: at scale 1, and with QT_SCALE_FACTOR=2 and RONDELIX_EXPECT_DPR=2.
void TestImage::hiResDrawing()
{
    const qreal expectedDpr = qEnvironmentVariableIsSet("RONDELIX_EXPECT_DPR")
                                  ? qEnvironmentVariable("RONDELIX_EXPECT_DPR").toDouble()
                                  : 1.0;
    Scene scene;
    scene.image->setTransparent(true);
    scene.image->setAutoSize(true);
    // 1x: gold body on a black key. 2x: a checkerboard of single device
    // pixels of red and black, which the 1x image cannot produce.
    QImage hi(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            hi.setPixelColor(x, y, (x + y) % 2 == 0 ? QColor(Qt::red) : kBlack);
    scene.image->setPicture(TPicture(Framed(kGold, kBlack), hi));
    QCOMPARE(scene.image->size(), QSize(10, 10));

    const QImage shot = scene.Shot();
    QCOMPARE(shot.devicePixelRatio(), expectedDpr);
    QCOMPARE(scene.image->devicePixelRatioF(), expectedDpr);
    const QPoint origin = scene.image->mapToParent(QPoint(0, 0)) * expectedDpr;
    if (expectedDpr >= 1.5) {
        // Every device pixel of the 10x10 area shows the 2x image as it is:
        // red where it is red, the ground where its key colour lies.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const QColor want = (x + y) % 2 == 0 ? QColor(Qt::red) : kGround;
                if (shot.pixelColor(origin + QPoint(x, y)) != want)
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2: %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shot.pixelColor(origin + QPoint(x, y)).name())));
            }
    } else {
        QCOMPARE(scene.At(shot, 2, 2), kGold);
        QCOMPARE(scene.At(shot, 3, 2), kGold);
        QCOMPARE(scene.At(shot, 4, 4), kGround);
    }
    // Beyond the picture's logical size nothing is drawn at either scale.
    QCOMPARE(scene.At(shot, 10, 10), kGround);
}

void TestImage::gamePictures_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    for (int k = 1; k <= 8; ++k)
        QTest::addRow("symbol%d", k) << QStringLiteral(":/symbol%1.png").arg(k) << QSize(50, 50);
    QTest::newRow("checkmark") << QStringLiteral(":/checkmark.png") << QSize(20, 20);
}

// The game's see-through pictures on a field, at the scale this run has:
// exactly the pure-black pixels of the image the screen gets show what lies
// beneath, every other pixel shows the picture.
void TestImage::gamePictures()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QVERIFY2(QFile::exists(resource), qPrintable(resource + QStringLiteral(" is not among the resources")));
    const TPicture picture = TPicture::fromResource(resource);
    QCOMPARE(picture.size(), size);
    QVERIFY(picture.has2x());
    QCOMPARE(picture.image2x().size(), size * 2);

    Scene scene;
    scene.parent.resize(80, 80);
    scene.image->setGeometry(5, 5, 50, 50);
    scene.image->setTransparent(true);
    scene.image->setPicture(picture);
    const QImage shot = scene.Shot();
    const qreal dpr = shot.devicePixelRatio();
    const QImage shown =
        (dpr >= 2 ? picture.image2x() : picture.image()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), size * dpr);
    QCOMPARE(shown.pixelColor(0, shown.height() - 1), kBlack);
    const QPoint origin = scene.image->pos() * dpr;
    int seeThrough = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor own = shown.pixelColor(x, y);
            const QColor want = own == kBlack ? kGround : own;
            seeThrough += own == kBlack;
            if (shot.pixelColor(origin + QPoint(x, y)) != want)
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2").arg(x).arg(y)));
        }
    // A symbol leaves the ground visible around it and through its holes,
    // but covers a fair part of its square.
    QVERIFY(seeThrough > shown.width() * shown.height() / 5);
    QVERIFY(seeThrough < shown.width() * shown.height() * 9 / 10);
}

// Run on two screens, of device pixel ratios 1 and 2 (tst_image_screens): a
// window that moves to the second screen asks for the @2x image there, and
// is drawn from it; back on the first it is drawn from the 1x image again.
void TestImage::screenChange()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("needs a second screen of another ratio: run by tst_image_screens");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage hi = Filled({20, 20}, Qt::blue);
    QVERIFY(Filled({10, 10}, Qt::red).save(dir.filePath("pic.png")));
    QVERIFY(hi.save(dir.filePath("pic@2x.png")));
    Scene scene;
    scene.image->setPicture(TPicture::fromResource(dir.filePath("pic.png")));
    const auto shown = [&scene](QScreen* screen) {
        scene.parent.move(screen->geometry().topLeft() + QPoint(10, 10));
        scene.parent.show();
        if (!QTest::qWaitForWindowExposed(&scene.parent, 30000) ||
            !QTest::qWaitFor([&] { return scene.parent.screen() == screen; }, 30000))
            return QColor();
        return scene.At(scene.Shot(), 5, 5);
    };
    QCOMPARE(screens[0]->devicePixelRatio(), 1.0);
    QCOMPARE(screens[1]->devicePixelRatio(), 2.0);
    QCOMPARE(shown(screens[0]), QColor(Qt::red));
    QVERIFY(!scene.image->Picture().hiResDecoded());
    QCOMPARE(shown(screens[1]), QColor(Qt::blue));
    QVERIFY(scene.image->Picture().hiResDecoded());
    QCOMPARE(shown(screens[0]), QColor(Qt::red));
}

QTEST_MAIN(TestImage)
#include "tst_image.moc"
