// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "embeddedpictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <span>

namespace rondelix {
namespace {

std::span<const EmbeddedPicture> All() { return {kEmbeddedPictures, kEmbeddedPictureCount}; }

const EmbeddedPicture* Find(const QString& path)
{
    for (const EmbeddedPicture& p : All())
        if (path == QLatin1String(p.path))
            return &p;
    return nullptr;
}

// On the constant pixels: QImage copies them only if they are ever written
// to, which the windows never do.
QImage ImageOf(const EmbeddedPicture& p)
{
    QImage image(p.pixels, p.width, p.height, p.bytesPerLine, QImage::Format(p.format));
    if (p.colours)
        image.setColorTable(QList<QRgb>(p.colours, p.colours + p.colourCount));
    return image;
}

class EmbeddedIconEngine : public QIconEngine {
public:
    explicit EmbeddedIconEngine(QList<QImage> images) : images_(std::move(images)) {}

    QIconEngine* clone() const override { return new EmbeddedIconEngine(images_); }
    QString key() const override { return QStringLiteral("RondelixEmbeddedIcon"); }
    bool isNull() override { return images_.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const QImage& image : images_)
            sizes << image.size();
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QImage* image = best(size);
        return image ? Fitted(image->size(), size) : QSize();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QImage* image = best(size);
        if (!image)
            return QPixmap();
        // Shrunk as a pixmap, premultiplied, as QIcon shrinks its own.
        QPixmap pixmap = QPixmap::fromImage(*image);
        const QSize fitted = Fitted(image->size(), size);
        if (fitted != image->size())
            pixmap = pixmap.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
    }

private:
    // Never grown: a larger size than asked for is shrunk to fit into it.
    static QSize Fitted(const QSize& have, const QSize& asked)
    {
        return have.width() <= asked.width() && have.height() <= asked.height()
                   ? have
                   : have.scaled(asked, Qt::KeepAspectRatio);
    }

    // The size asked for; else the smallest that covers it; else the largest.
    const QImage* best(const QSize& size) const
    {
        const QImage* covering = nullptr;
        const QImage* largest = nullptr;
        for (const QImage& image : images_) {
            if (image.size() == size)
                return &image;
            const bool covers = image.width() >= size.width() && image.height() >= size.height();
            if (covers && (!covering || image.width() < covering->width()))
                covering = &image;
            if (!largest || image.width() > largest->width())
                largest = &image;
        }
        return covering ? covering : largest;
    }

    QList<QImage> images_;
};

}  // namespace

QImage EmbeddedImage(const QString& path, QString* hiResPath)
{
    const EmbeddedPicture* p = Find(path);
    if (hiResPath)
        *hiResPath = p && p->path2x ? QString::fromLatin1(p->path2x) : QString();
    return p ? ImageOf(*p) : QImage();
}

QStringList EmbeddedPaths()
{
    QStringList paths;
    for (const EmbeddedPicture& p : All())
        paths << QString::fromLatin1(p.path);
    return paths;
}

QIcon EmbeddedIcon(const QString& prefix)
{
    QList<QImage> images;
    for (const EmbeddedPicture& p : All()) {
        if (QLatin1String(p.path).startsWith(prefix))
            images << ImageOf(p);
    }
    // Smallest first, as the window system lists them: a reader that stops
    // early (xprop) still sees every size.
    std::sort(images.begin(), images.end(), [](const QImage& a, const QImage& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    return QIcon(new EmbeddedIconEngine(std::move(images)));
}

}  // namespace rondelix
