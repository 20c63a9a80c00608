// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "image.h"

#include "devicepixels.h"
#include "embeddedpictures.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rondelix {
namespace {

double Sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    x *= M_PI;
    return std::sin(x) / x;
}

constexpr double kLobes = 3.0;

double Lanczos(double x) { return std::abs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0.0; }

// The filter taps of one axis: for each output pixel the first input pixel
// it reads and its weights, which add up to one.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;
    std::vector<float> weights;
};

Taps MakeTaps(int in, int out)
{
    Taps taps;
    const double step = double(in) / out;
    // Shrinking widens the filter so that every input pixel counts.
    const double widen = std::max(1.0, step);
    const double reach = kLobes * widen;
    std::vector<double> w;
    for (int i = 0; i < out; ++i) {
        const double centre = (i + 0.5) * step;
        const int lo = std::max(0, int(std::floor(centre - reach)));
        const int hi = std::min(in, int(std::ceil(centre + reach)));
        w.clear();
        double sum = 0.0;
        for (int j = lo; j < hi; ++j) {
            w.push_back(Lanczos((j + 0.5 - centre) / widen));
            sum += w.back();
        }
        taps.first.push_back(lo);
        taps.count.push_back(hi - lo);
        taps.offset.push_back(int(taps.weights.size()));
        for (double v : w)
            taps.weights.push_back(float(v / sum));
    }
    return taps;
}

}  // namespace

// What copies of a picture share: the images as read, and every device size
// made of them so far.
struct TPicture::Source {
    QImage image;
    QImage image2x;
    QString path2x;  // where the @2x image is still to be read from
    struct Made {
        QSize size;
        bool keyed;
        QImage image;
    };
    std::vector<Made> made;

    void decode2x()
    {
        if (path2x.isEmpty())
            return;
        image2x.load(path2x);
        // The loader takes "@2x" in a name as a device pixel ratio of 2; the
        // picture keeps its own idea of which image is which.
        image2x.setDevicePixelRatio(1.0);
        path2x.clear();
    }
};

TPicture::TPicture(QImage image, QImage image2x)
{
    if (image.isNull())
        return;
    source_ = std::make_shared<Source>();
    source_->image = std::move(image);
    source_->image2x = std::move(image2x);
}

TPicture TPicture::fromResource(const QString& path)
{
    // The program's own pictures were decoded when it was built, and it
    // knows which of them have a @2x image.
    QString hiRes;
    QImage base = EmbeddedImage(path, &hiRes);
    if (!base.isNull()) {
        TPicture picture(std::move(base));
        picture.source_->path2x = std::move(hiRes);
        return picture;
    }
    base.load(path);
    if (base.isNull())
        return TPicture();
    base.setDevicePixelRatio(1.0);
    TPicture picture(std::move(base));
    const QFileInfo info(path);
    QString hiResPath = info.completeBaseName() + QStringLiteral("@2x");
    if (!info.suffix().isEmpty())
        hiResPath += QLatin1Char('.') + info.suffix();
    // Keep the spelling of the given path (":/x.png" stays a resource path).
    if (path.contains(QLatin1Char('/')))
        hiResPath = info.path() + QLatin1Char('/') + hiResPath;
    if (QFileInfo::exists(hiResPath))
        picture.source_->path2x = hiResPath;
    return picture;
}

QSize TPicture::size() const { return source_ ? source_->image.size() : QSize(); }

const QImage& TPicture::image() const
{
    static const QImage none;
    return source_ ? source_->image : none;
}

const QImage& TPicture::image2x() const
{
    static const QImage none;
    if (!source_)
        return none;
    source_->decode2x();
    return source_->image2x;
}

bool TPicture::has2x() const { return source_ && (!source_->path2x.isEmpty() || !source_->image2x.isNull()); }

bool TPicture::hiResDecoded() const { return source_ && !source_->image2x.isNull(); }

QImage TPicture::atDeviceSize(const QSize& deviceSize, bool keyed) const
{
    if (!source_ || deviceSize.isEmpty())
        return QImage();
    for (const Source::Made& m : source_->made) {
        if (m.size == deviceSize && m.keyed == keyed)
            return m.image;
    }
    // The best source: the @2x image for any screen with more pixels than
    // the 1x image has.
    const QSize base = source_->image.size();
    const bool hiRes = has2x() && (deviceSize.width() > base.width() || deviceSize.height() > base.height());
    const QImage& from = hiRes ? image2x() : source_->image;
    QImage made = keyed ? TPicture::keyed(from) : from;
    const QSize fromSize = made.size();
    const int times = deviceSize.width() / fromSize.width();
    if (fromSize * times == deviceSize) {
        // A whole multiple of the source, as a picture without an @2x image
        // at scale 2: each pixel is repeated, exactly as drawn at scale 1.
        if (times > 1)
            made = made.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        made = resampled(made, deviceSize);
    }
    source_->made.push_back({deviceSize, keyed, std::move(made)});
    return source_->made.back().image;
}

bool TPicture::operator==(const TPicture& other) const
{
    if (source_ == other.source_)
        return true;
    if (!source_ || !other.source_ || image() != other.image())
        return false;
    // Two @2x images still to be read from one place are the same, and need
    // not be decoded to tell.
    if (!hiResDecoded() && !other.hiResDecoded())
        return source_->path2x == other.source_->path2x;
    return image2x() == other.image2x();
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

QImage TPicture::resampled(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    const QImage in = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int inW = in.width(), inH = in.height();
    const int outW = size.width(), outH = size.height();
    const Taps across = MakeTaps(inW, outW);
    const Taps down = MakeTaps(inH, outH);

    // Across every input row first, into floats, then down the columns.
    std::vector<float> rows(std::size_t(inH) * std::size_t(outW) * 4);
    std::vector<float> unpacked(std::size_t(inW) * 4);
    for (int y = 0; y < inH; ++y) {
        // Each input pixel feeds several output pixels: unpacked once.
        const auto* pixels = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        for (std::size_t x = 0; x < std::size_t(inW); ++x) {
            unpacked[4 * x] = float(qAlpha(pixels[x]));
            unpacked[4 * x + 1] = float(qRed(pixels[x]));
            unpacked[4 * x + 2] = float(qGreen(pixels[x]));
            unpacked[4 * x + 3] = float(qBlue(pixels[x]));
        }
        float* out = &rows[std::size_t(y) * std::size_t(outW) * 4];
        for (int x = 0; x < outW; ++x) {
            const std::size_t i = std::size_t(x);
            const float* w = &across.weights[std::size_t(across.offset[i])];
            const float* p = &unpacked[std::size_t(across.first[i]) * 4];
            float v[4] = {0, 0, 0, 0};
            for (int k = 0; k < across.count[i]; ++k, p += 4) {
                for (int c = 0; c < 4; ++c)
                    v[c] += w[k] * p[c];
            }
            for (int c = 0; c < 4; ++c)
                out[4 * i + std::size_t(c)] = v[c];
        }
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<float> sum(std::size_t(outW) * 4);
    const auto level = [](float v, int limit) { return v <= 0.0f ? 0 : std::min(int(v + 0.5f), limit); };
    for (int y = 0; y < outH; ++y) {
        const std::size_t j = std::size_t(y);
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* w = &down.weights[std::size_t(down.offset[j])];
        for (int k = 0; k < down.count[j]; ++k) {
            const float* row = &rows[std::size_t(down.first[j] + k) * std::size_t(outW) * 4];
            for (std::size_t c = 0; c < sum.size(); ++c)
                sum[c] += w[k] * row[c];
        }
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < outW; ++x) {
            const float* v = &sum[std::size_t(x) * 4];
            // Lanczos rings a little at hard edges. Where the coverage
            // overshoots, the colours are scaled back with it, so that an
            // edge keeps its hue; no colour is brighter than its pixel is
            // opaque.
            const float over = v[0] > 255.0f ? 255.0f / v[0] : 1.0f;
            const int a = level(v[0], 255);
            line[x] = qRgba(level(v[1] * over, a), level(v[2] * over, a), level(v[3] * over, a), a);
        }
    }
    return result;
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
    update();
}

void TImage::applyAutoSize()
{
    if (autoSize_ && !picture_.isEmpty() && size() != picture_.size())
        resize(picture_.size());
}

void TImage::paintEvent(QPaintEvent*)
{
    if (picture_.isEmpty())
        return;
    QPainter painter(this);
    const QRectF area(QPointF(0, 0), QSizeF(picture_.size()));
    const DevicePixels device(painter);
    if (!device.aligned()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, picture_.atDeviceSize(picture_.size(), transparent_));
        return;
    }
    // The picture stands at its own size in the top left corner, made for
    // exactly the device pixels it covers there.
    const QRect target = device.rect(area);
    const QImage image = picture_.atDeviceSize(target.size(), transparent_);
    device.begin(painter);
    painter.drawImage(target.topLeft(), image);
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
