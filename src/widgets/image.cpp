// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "image.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace rondelix {

TPicture::TPicture(QImage image, QImage image2x) : image_(std::move(image)), image2x_(std::move(image2x))
{
    if (image_.isNull())
        image2x_ = QImage();
}

TPicture TPicture::fromResource(const QString& path)
{
    QImage base(path);
    if (base.isNull())
        return TPicture();
    const QFileInfo info(path);
    const QString dir = info.path();
    QString hiResPath = info.completeBaseName() + QStringLiteral("@2x");
    if (!info.suffix().isEmpty())
        hiResPath += QLatin1Char('.') + info.suffix();
    // Keep the spelling of the given path (":/x.png" stays a resource path).
    if (path.contains(QLatin1Char('/')))
        hiResPath = dir + QLatin1Char('/') + hiResPath;
    QImage hiRes;
    if (QFileInfo::exists(hiResPath))
        hiRes.load(hiResPath);
    // The loader takes "@2x" in a name as a device pixel ratio of 2; the
    // picture keeps its own idea of which image is which.
    base.setDevicePixelRatio(1.0);
    hiRes.setDevicePixelRatio(1.0);
    return TPicture(std::move(base), std::move(hiRes));
}

TPicture TPicture::fromResourceForScreens(const QString& path)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (drawsHiRes(screen->devicePixelRatio()))
            return fromResource(path);
    }
    return TPicture(QImage(path));
}

const QImage& TPicture::imageFor(qreal devicePixelRatio) const
{
    if (drawsHiRes(devicePixelRatio) && has2x())
        return image2x_;
    return image_;
}

QImage TPicture::keyed(const QImage& image)
{
    if (image.isNull())
        return QImage();
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    argb.setDevicePixelRatio(1.0);
    const int w = argb.width();
    const int h = argb.height();
    const QRgb key = reinterpret_cast<const QRgb*>(argb.constScanLine(h - 1))[0];
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (line[x] == key)
                line[x] = 0;
        }
    }
    return argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    // Nothing of its own behind the picture: with Transparent on, or where
    // the picture is smaller than the control, the parent shows.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TImage::setPicture(const TPicture& picture)
{
    picture_ = picture;
    dropKeyedCache();
    applyAutoSize();
    update();
}

void TImage::setAutoSize(bool on)
{
    autoSize_ = on;
    applyAutoSize();
}

void TImage::setTransparent(bool on)
{
    if (transparent_ == on)
        return;
    transparent_ = on;
    dropKeyedCache();
    update();
}

void TImage::applyAutoSize()
{
    if (autoSize_ && !picture_.isEmpty() && size() != picture_.size())
        resize(picture_.size());
}

void TImage::dropKeyedCache()
{
    keyed1x_ = QImage();
    keyed2x_ = QImage();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (picture_.isEmpty())
        return;
    const QImage* image = &picture_.imageFor(devicePixelRatioF());
    if (transparent_) {
        const bool hiRes = image == &picture_.image2x();
        QImage& cache = hiRes ? keyed2x_ : keyed1x_;
        if (cache.isNull())
            cache = TPicture::keyed(*image);
        image = &cache;
    }
    QPainter painter(this);
    // The picture stands at its own size in the top left corner; a 2x image
    // fills the same area with twice the detail.
    painter.drawImage(QRect(QPoint(0, 0), picture_.size()), *image);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace rondelix
