// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window at the scale of this run (QT_SCALE_FACTOR), on a screen
// large enough for it, as the screen shows it: every picture against a
// reference resample of the @2x art by ImageMagick's Lanczos filter (at
// scales 1 and 2 against the art itself, pixel for pixel), no key colour on
// the board, and panel edges of one width all round.
#include "colours.h"
#include "fixture.h"
#include "panel.h"

#include <QPainter>
#include <QProcess>
#include <QScreen>

using namespace rdxtest;
using rondelix::FieldId;
using rondelix::TForm1;

namespace {

qreal Scale()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

bool Integer(qreal scale) { return scale == 1.0 || scale == 2.0; }

// The device pixels of a logical rectangle of the window: every edge on the
// nearest device pixel.
QRect DeviceRect(const QRect& logical, qreal scale)
{
    const QPoint topLeft(qRound(logical.left() * scale), qRound(logical.top() * scale));
    const QPoint end(qRound((logical.left() + logical.width()) * scale),
                     qRound((logical.top() + logical.height()) * scale));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

// A picture of the resources at `size` device pixels, its black see-through
// where `keyed`: the 1x or @2x image itself where it has that size, else
// ImageMagick's Lanczos resample of the @2x image.
QImage Reference(const QString& name, const QSize& size, bool keyed, const QString& dir)
{
    const QString base = QStringLiteral(":/") + name;
    for (const QString& exact : {base + QStringLiteral(".png"), base + QStringLiteral("@2x.png")}) {
        QImage image(exact);
        if (image.size() != size)
            continue;
        image = image.convertToFormat(QImage::Format_ARGB32);
        image.setDevicePixelRatio(1.0);
        for (int y = 0; keyed && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0))
                    image.setPixel(x, y, 0);
        return image;
    }
    const QString in = dir + QLatin1Char('/') + name + QStringLiteral("@2x.png");
    const QString out = dir + QStringLiteral("/reference.png");
    QFile::remove(in);
    QFile::remove(out);
    if (!QFile::copy(base + QStringLiteral("@2x.png"), in))
        return QImage();
    QStringList args{in};
    if (keyed)
        args << QStringLiteral("-transparent") << QStringLiteral("#000000");
    args << QStringLiteral("-filter") << QStringLiteral("Lanczos") << QStringLiteral("-resize")
         << QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()) << QStringLiteral("PNG32:") + out;
    QProcess convert;
    convert.start(QStringLiteral("convert"), args);
    if (!convert.waitForFinished(120000) || convert.exitCode() != 0) {
        qWarning("convert: %s", convert.readAllStandardError().constData());
        return QImage();
    }
    QImage image(out);
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct Difference {
    double mean = 0;  // per channel, in levels of 255
    int worst = 0;
    int keyPixels = 0;  // exact black where the reference has none
};

Difference Compare(const QImage& shot, const QImage& reference)
{
    Difference d;
    long long sum = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = shot.pixel(x, y), b = reference.pixel(x, y);
            for (const int diff : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                sum += std::abs(diff);
                d.worst = std::max(d.worst, std::abs(diff));
            }
            if ((a & 0xffffff) == 0 && (b & 0xffffff) != 0)
                ++d.keyPixels;
        }
    d.mean = double(sum) / (3.0 * reference.width() * reference.height());
    return d;
}

}  // namespace

class TestScales : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pictures_data();
    void pictures();
    void panelEdges_data();
    void panelEdges();

private:
    QRect windowRect(const QWidget* widget, const QRect& area) const
    {
        return QRect(widget->mapTo(form_, area.topLeft()), area.size());
    }

    WorkingFolder* folder_ = nullptr;
    TForm1* form_ = nullptr;
    QImage shot_;
    QImage board_;  // the board's reference at the device size it has
    QRect boardRect_;
};

void TestScales::initTestCase()
{
    folder_ = new WorkingFolder;
    QVERIFY(folder_->ok());
    form_ = new TForm1;
    // No greeting: this suite looks at the board only.
    form_->engine().state().showinfo = false;
    form_->Neu1Click();
    for (int symbol = 1; symbol <= 8; ++symbol)
        form_->SetMarkVisible(symbol, true);
    form_->show();
    // Generous: the desktop of its own may still be starting on a busy machine.
    QVERIFY(QTest::qWaitForWindowExposed(form_, 60000));
    // Drawn and handed to the X server before the server is asked for it.
    form_->repaint();
    const qreal scale = Scale();
    QCOMPARE(form_->devicePixelRatioF(), scale);
    shot_ = form_->screen()->grabWindow(form_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // The window's size in device pixels is the window system's rounding.
    QVERIFY(shot_.width() >= qRound(form_->width() * scale) - 1);
    QVERIFY(shot_.height() >= qRound(form_->height() * scale) - 1);
    shot_.setDevicePixelRatio(1.0);

    auto* board = Image(form_, QStringLiteral("Image1"));
    boardRect_ = DeviceRect(windowRect(board, board->rect()), scale);
    board_ = Reference(QStringLiteral("board"), boardRect_.size(), false, folder_->path());
    QVERIFY(!board_.isNull());
}

void TestScales::cleanupTestCase()
{
    delete form_;
    delete folder_;
}

void TestScales::pictures_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("area");  // in the control; empty: all of it
    QTest::addColumn<bool>("onBoard");
    // The board where nothing covers it: the title and the rays at the left.
    QTest::newRow("board, title") << "Image1" << QRect(380, 5, 140, 85) << true;
    QTest::newRow("board, left rays") << "Image1" << QRect(0, 140, 40, 250) << true;
    for (int ring = 1; ring <= 2; ++ring)
        for (int position = 1; position <= 8; ++position)
            QTest::addRow("field f%d%d", ring, position) << FieldName(ring, position) << QRect() << true;
    QTest::newRow("centre") << "istage" << QRect() << true;
    for (int symbol = 1; symbol <= 8; ++symbol) {
        QTest::addRow("legend s%d", symbol) << QStringLiteral("s%1").arg(symbol) << QRect() << false;
        QTest::addRow("check mark h%d", symbol) << QStringLiteral("h%1").arg(symbol) << QRect() << false;
    }
}

void TestScales::pictures()
{
    QFETCH(QString, control);
    QFETCH(QRect, area);
    QFETCH(bool, onBoard);
    const qreal scale = Scale();
    auto* image = Image(form_, control);
    QVERIFY(image);
    if (area.isEmpty())
        area = image->rect();
    const QRect device = DeviceRect(windowRect(image, area), scale);

    // What lies beneath (the board, or the legend's black panel), and the
    // picture over it.
    QImage reference(device.size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(rondelix::kBlack);
    QPainter painter(&reference);
    if (onBoard)
        painter.drawImage(boardRect_.topLeft() - device.topLeft(), board_);
    QString picture;
    if (control.startsWith(QLatin1Char('f')) || control == QLatin1String("istage")) {
        const int symbol =
            control == QLatin1String("istage")
                ? int(form_->state().stage)
                : form_->shownSymbol(FieldId{control.at(1).digitValue(), control.at(2).digitValue()});
        QVERIFY(symbol >= 1 && symbol <= 8);
        picture = QStringLiteral("symbol%1").arg(symbol);
    } else if (control.startsWith(QLatin1Char('s'))) {
        picture = QStringLiteral("symbol") + control.mid(1);
    } else if (control.startsWith(QLatin1Char('h'))) {
        picture = QStringLiteral("checkmark");
    }
    if (!picture.isEmpty()) {
        const QImage over = Reference(picture, device.size(), true, folder_->path());
        QVERIFY(!over.isNull());
        painter.drawImage(0, 0, over);
    }
    painter.end();

    const Difference d = Compare(shot_.copy(device), reference.convertToFormat(QImage::Format_RGB32));
    qInfo("scale %.2f %s: %dx%d device pixels, mean error %.3f, worst %d, key-colour pixels %d", scale,
          qPrintable(control), device.width(), device.height(), d.mean, d.worst, d.keyPixels);
    if (Integer(scale)) {
        // Pixel for pixel.
        QCOMPARE(d.worst, 0);
        return;
    }
    if (onBoard)
        QCOMPARE(d.keyPixels, 0);
    QVERIFY2(d.mean <= 0.75, qPrintable(QString::number(d.mean)));
    QVERIFY2(d.worst <= 48, qPrintable(QString::number(d.worst)));
}

void TestScales::panelEdges_data()
{
    // A line across or down the whole side panel, through the middle of one
    // of its controls: the edges it crosses, from the outside in, as the
    // colours and widths (in logical pixels) they must have. The status line
    // lies on the lower panel's edges at the left, right and bottom: it must
    // leave them whole.
    QTest::addColumn<QString>("through");
    QTest::addColumn<Qt::Orientation>("direction");
    QTest::addColumn<QString>("edges");  // H highlight, S shadow, each with its width
    QTest::newRow("across the legend") << "Panel2" << Qt::Horizontal << "H1 S2 H2 S1";
    QTest::newRow("across the counters") << "Panel3" << Qt::Horizontal << "H1 S2 H2 S1";
    QTest::newRow("across the status line") << "lstat" << Qt::Horizontal << "H1 S2 H2 S1";
    QTest::newRow("down the side panel") << "Panel3" << Qt::Vertical << "H1 S2 H2 S2 H2 S1";
}

// The edges of the side panel come out even: each as wide as its logical
// width rounded to device pixels, on every side.
void TestScales::panelEdges()
{
    QFETCH(QString, through);
    QFETCH(Qt::Orientation, direction);
    QFETCH(QString, edges);
    const qreal scale = Scale();
    auto* widget = form_->findChild<QWidget*>(through);
    QVERIFY(widget);
    const QRect device = DeviceRect(windowRect(widget, widget->rect()), scale);
    auto* outer = form_->findChild<rondelix::TPanel*>(QStringLiteral("Panel1"));
    const QRect side = DeviceRect(windowRect(outer, outer->rect()), scale).adjusted(-2, -2, 2, 2);
    const bool across = direction == Qt::Horizontal;
    const QPoint middle = device.center();
    QStringList seen;
    QChar last;
    int run = 0;
    const auto close = [&] {
        if (!last.isNull())
            seen << QStringLiteral("%1%2").arg(last).arg(run);
    };
    for (int i = across ? side.left() : side.top(); i <= (across ? side.right() : side.bottom()); ++i) {
        const QRgb pixel = shot_.pixel(across ? QPoint(i, middle.y()) : QPoint(middle.x(), i));
        const QChar kind = pixel == rondelix::kBevelHighlight.rgb() ? QLatin1Char('H')
                           : pixel == rondelix::kBevelShadow.rgb()  ? QLatin1Char('S')
                                                                    : QChar();
        if (kind == last) {
            ++run;
            continue;
        }
        close();
        last = kind;
        run = 1;
    }
    close();
    QStringList expected;
    for (const QString& edge : edges.split(QLatin1Char(' ')))
        expected << edge.left(1) + QString::number(std::max(1, qRound(edge.mid(1).toInt() * scale)));
    QCOMPARE(seen.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

QTEST_MAIN(TestScales)
#include "tst_scales.moc"
