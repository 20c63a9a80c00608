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

#include <memory>

namespace rondelix {

// A picture as the windows hold it: the image at its own size and,
// optionally, one of twice the size for screens that have more pixels. A
// value type: copies are independent of each other, but share what has been
// decoded and resampled, so that the sixteen fields showing a symbol cost
// one resample of it.
//
// A screen gets the picture at its exact size in device pixels: at scale 1
// the 1x image and at scale 2 the @2x image, pixel for pixel; at any other
// scale the @2x image (the 1x one where there is none) resampled with a
// Lanczos filter. Each device size is made once and kept.
class TPicture {
public:
    TPicture() = default;
    explicit TPicture(QImage image, QImage image2x = QImage());

    // The picture at `path` (a file or ":/name.png"), with "<name>@2x.<ext>"
    // beside it when that exists. Only the 1x image is decoded here, unless
    // the program holds it decoded already (EmbeddedImage); the @2x one when
    // a screen first asks for it. An empty picture when `path` cannot be
    // read.
    static TPicture fromResource(const QString& path);

    bool isEmpty() const { return !source_; }
    // The size on screen in device-independent pixels: that of the 1x image.
    QSize size() const;
    const QImage& image() const;
    // The @2x image, decoded on the first call (a null image where the
    // picture has none).
    const QImage& image2x() const;
    bool has2x() const;
    // Whether the @2x image has been decoded yet.
    bool hiResDecoded() const;

    // The picture as `deviceSize` device pixels show it; with `keyed`, its
    // key colour made see-through first (see keyed()). Made on the first
    // call for that size and kept.
    QImage atDeviceSize(const QSize& deviceSize, bool keyed) const;

    // The image with every pixel whose colour equals its bottom-left pixel's
    // made fully transparent. The colour is compared exactly, alpha included.
    static QImage keyed(const QImage& image);
    // `image` resampled to `size` by a Lanczos filter of three lobes,
    // widened by the shrink factor when shrinking, on premultiplied alpha:
    // a see-through pixel adds nothing to its neighbours, so no key colour
    // and no dark fringe reaches the edges. Returns a premultiplied image.
    static QImage resampled(const QImage& image, const QSize& size);

    bool operator==(const TPicture& other) const;

private:
    struct Source;
    std::shared_ptr<Source> source_;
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

    TPicture picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
    bool pressed_ = false;
    int tag_ = 0;
};

}  // namespace rondelix
