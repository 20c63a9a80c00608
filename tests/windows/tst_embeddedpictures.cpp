// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures decoded when the program was built: every 1x picture and
// every size of the window icon is there, exactly as its PNG decodes, and
// the windows draw from the program's own pixels rather than a copy; the
// window icon made of them.
#include "embeddedpictures.h"
#include "image.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace rondelix;

namespace {

// Every PNG resource the program shows at scale 1 or as its icon: all but
// the @2x ones, which are decoded when a screen asks for them.
QStringList OneXResources()
{
    QStringList paths;
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Qt's own pictures are none of the program's.
        if (!path.endsWith(QLatin1String("@2x.png")) && !path.startsWith(QLatin1String(":/qt-project.org/")))
            paths << path;
    }
    paths.sort();
    return paths;
}

const EmbeddedPicture* Entry(const QString& path)
{
    for (std::size_t i = 0; i < kEmbeddedPictureCount; ++i) {
        if (path == QLatin1String(kEmbeddedPictures[i].path))
            return &kEmbeddedPictures[i];
    }
    return nullptr;
}

QImage Premultiplied(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

class TestEmbeddedPictures : public QObject {
    Q_OBJECT

private slots:
    void sameAsDecoded_data();
    void sameAsDecoded();
    void nothingElseEmbedded();
    void pictureDrawsEmbeddedPixels();
    void otherFilesDecoded();
    void iconSizes_data();
    void iconSizes();
};

void TestEmbeddedPictures::sameAsDecoded_data()
{
    QTest::addColumn<QString>("path");
    const QStringList paths = OneXResources();
    QVERIFY2(paths.contains(QStringLiteral(":/board.png")), qPrintable(paths.join(u' ')));
    QVERIFY2(paths.contains(QStringLiteral(":/appicon/128x128/apps/org.rondelix.Rondelix.png")),
             qPrintable(paths.join(u' ')));
    for (const QString& path : paths)
        QTest::newRow(qPrintable(path)) << path;
}

// Pixel for pixel, format, colour table and line length as QImage reads the
// PNG, on the embedded bytes themselves.
void TestEmbeddedPictures::sameAsDecoded()
{
    QFETCH(QString, path);
    const QImage decoded(path);
    QVERIFY(!decoded.isNull());
    QString embeddedHiRes = QStringLiteral("not set");
    const QImage embedded = EmbeddedImage(path, &embeddedHiRes);
    QVERIFY2(!embedded.isNull(), "not embedded");
    QCOMPARE(embedded.size(), decoded.size());
    QCOMPARE(embedded.format(), decoded.format());
    QCOMPARE(embedded.bytesPerLine(), decoded.bytesPerLine());
    QCOMPARE(embedded.colorTable(), decoded.colorTable());
    QCOMPARE(embedded.devicePixelRatio(), 1.0);
    for (int y = 0; y < decoded.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) {
            if (embedded.pixel(x, y) != decoded.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(embedded.pixel(x, y), 8, 16)
                                     .arg(decoded.pixel(x, y), 8, 16)));
        }
    }
    QVERIFY(embedded == decoded);
    // Its @2x resource, known without a look through the resources.
    const QString hiRes = path.chopped(4) + QStringLiteral("@2x.png");
    QCOMPARE(embeddedHiRes, QFile::exists(hiRes) ? hiRes : QString());
    const EmbeddedPicture* entry = Entry(path);
    QVERIFY(entry);
    QCOMPARE(static_cast<const void*>(embedded.constBits()), static_cast<const void*>(entry->pixels));
}

void TestEmbeddedPictures::nothingElseEmbedded()
{
    const QStringList resources = OneXResources();
    QStringList stray;
    for (const QString& path : EmbeddedPaths()) {
        if (!resources.contains(path))
            stray << path;
    }
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(u' ')));
    QCOMPARE(EmbeddedPaths().size(), resources.size());
}

// A picture of the program, its copies and what a window draws of it at
// scale 1 stay on the embedded pixels: nothing decoded, nothing copied.
void TestEmbeddedPictures::pictureDrawsEmbeddedPixels()
{
    const auto* pixels = static_cast<const void*>(Entry(QStringLiteral(":/board.png"))->pixels);
    const TPicture picture = TPicture::fromResource(QStringLiteral(":/board.png"));
    QCOMPARE(static_cast<const void*>(picture.image().constBits()), pixels);
    QVERIFY(picture.has2x());
    QVERIFY(!picture.hiResDecoded());

    TImage image;
    image.setAutoSize(true);
    image.setPicture(picture);
    const QImage drawn = image.grab().toImage();
    QCOMPARE(drawn.size(), QSize(700, 525));
    QCOMPARE(drawn.pixel(270, 276), picture.image().pixel(270, 276));
    QCOMPARE(static_cast<const void*>(image.Picture().image().constBits()), pixels);
    QCOMPARE(static_cast<const void*>(picture.atDeviceSize(QSize(700, 525), false).constBits()), pixels);
}

// A file that is no resource of the program is read as before.
void TestEmbeddedPictures::otherFilesDecoded()
{
    QTemporaryDir dir;
    QImage made(6, 4, QImage::Format_RGB32);
    made.fill(QColor(10, 200, 30));
    made.setPixelColor(5, 3, QColor(250, 0, 0));
    QVERIFY(made.save(dir.filePath(QStringLiteral("board.png"))));
    QString hiRes = QStringLiteral("not set");
    QVERIFY(EmbeddedImage(dir.filePath(QStringLiteral("board.png")), &hiRes).isNull());
    QVERIFY(hiRes.isEmpty());
    const TPicture picture = TPicture::fromResource(dir.filePath(QStringLiteral("board.png")));
    QCOMPARE(picture.size(), QSize(6, 4));
    QCOMPARE(picture.image().pixel(5, 3), qRgb(250, 0, 0));
    QVERIFY(TPicture::fromResource(dir.filePath(QStringLiteral("none.png"))).isEmpty());
}

void TestEmbeddedPictures::iconSizes_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("32, embedded") << QSize(32, 32) << QSize(32, 32);
    QTest::newRow("128, embedded") << QSize(128, 128) << QSize(128, 128);
    QTest::newRow("16, from 32") << QSize(16, 16) << QSize(16, 16);
    QTest::newRow("40, from 48") << QSize(40, 40) << QSize(40, 40);
    QTest::newRow("100 x 60, from 128") << QSize(100, 60) << QSize(60, 60);
    QTest::newRow("256, never grown") << QSize(256, 256) << QSize(128, 128);
}

// The window icon shows as Qt's own icon of the same pictures would, in
// every size and mode, without holding a pixmap of them.
void TestEmbeddedPictures::iconSizes()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, shown);
    const QIcon icon = EmbeddedIcon(QStringLiteral(":/appicon/"));
    QVERIFY(!icon.isNull());
    QIcon qts;
    for (const int size : {32, 48, 64, 128})
        qts.addPixmap(QPixmap::fromImage(
            QImage(QStringLiteral(":/appicon/%1x%1/apps/org.rondelix.Rondelix.png").arg(size))));
    // Smallest first.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    QCOMPARE(icon.availableSizes(), qts.availableSizes());
    QCOMPARE(icon.actualSize(asked), shown);
    QCOMPARE(qts.actualSize(asked), shown);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
        const QImage ours = Premultiplied(icon.pixmap(asked, mode));
        QCOMPARE(ours.size(), shown);
        QVERIFY2(ours == Premultiplied(qts.pixmap(asked, mode)), qPrintable(QString::number(int(mode))));
        QImage canvas(asked, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QImage theirs = canvas;
        {
            QPainter painter(&canvas);
            icon.paint(&painter, canvas.rect(), Qt::AlignCenter, mode);
            QPainter other(&theirs);
            qts.paint(&other, theirs.rect(), Qt::AlignCenter, mode);
        }
        QVERIFY2(canvas == theirs, qPrintable(QString::number(int(mode))));
    }
    // Greyed out when disabled.
    QVERIFY(icon.pixmap(asked, QIcon::Disabled).toImage() != icon.pixmap(asked).toImage());
}

QTEST_MAIN(TestEmbeddedPictures)
#include "tst_embeddedpictures.moc"
