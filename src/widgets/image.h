// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The image control of the windows: a picture drawn at the control's top
// left corner, optionally with a colour key, and a click.
//
//   auto* f11 = new TImage(this);
//   f11->setGeometry(334, 162, 50, 50);
//   f11->setTransparent(true);
//   f11->setTag(11);
//   connect(f11, &TImage::clicked, this, [this] { f18Click(FieldId{1, 1}); });
//   ...
//   f11->setPicture(s3->Picture());   // a copy: s3 keeps its own
//
// Visibility is the widget's own flag (setVisible / isHidden).
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

namespace rondelix {

// A picture as the windows hold it: the image at its own size and, for
// screens with a device pixel ratio of 1.5 or more, an optional image of
// twice the size. A value type: copies are independent of each other
// (QImage shares its pixels until one side changes them).
class TPicture {
public:
    TPicture() = default;
    explicit TPicture(QImage image, QImage image2x = QImage());

    // The picture at `path` (a file or ":/name.png") together with
    // "<name>@2x.<ext>" beside it when that exists. An empty picture when
    // `path` cannot be read.
    static TPicture fromResource(const QString& path);
    // The same, but with the @2x image only where a screen of the program
    // draws it: decoding those costs more than the rest of the start-up's
    // pictures together.
    static TPicture fromResourceForScreens(const QString& path);

    // The one rule for the @2x images: a screen of that device pixel ratio
    // shows them.
    static bool drawsHiRes(qreal devicePixelRatio) { return devicePixelRatio >= 1.5; }

    bool isEmpty() const { return image_.isNull(); }
    // The size on screen in device-independent pixels: that of the 1x image.
    QSize size() const { return image_.size(); }
    const QImage& image() const { return image_; }
    const QImage& image2x() const { return image2x_; }
    bool has2x() const { return !image2x_.isNull(); }

    // The image a screen of that device pixel ratio shows (the 1x image
    // where the picture has no @2x one).
    const QImage& imageFor(qreal devicePixelRatio) const;

    // The image with every pixel whose colour equals its bottom-left pixel's
    // made fully transparent. The colour is compared exactly, alpha included.
    static QImage keyed(const QImage& image);

    bool operator==(const TPicture& other) const
    {
        return image_ == other.image_ && image2x_ == other.image2x_;
    }

private:
    QImage image_;
    QImage image2x_;
};

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)

public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture is taken by copy; later changes to the source's picture
    // do not reach this control.
    const TPicture& Picture() const { return picture_; }
    void setPicture(const TPicture& picture);
    void clearPicture() { setPicture(TPicture()); }

    // On: the control takes the size of its picture whenever it gets one
    // (and at once when switched on). An empty picture leaves the size.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    // On: pixels of the bottom-left pixel's colour are not drawn, so what
    // lies beneath the control shows through them.
    bool Transparent() const { return transparent_; }
    void setTransparent(bool on);

    int Tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

signals:
    // A left button pressed and released inside the control's bounds.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyAutoSize();
    void dropKeyedCache();

    TPicture picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
    bool pressed_ = false;
    int tag_ = 0;
    // The keyed images, made when first drawn and kept while picture and
    // Transparent stay the same.
    QImage keyed1x_;
    QImage keyed2x_;
};

}  // namespace rondelix
