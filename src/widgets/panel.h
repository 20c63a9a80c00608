// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A panel: a filled rectangle with up to two bevelled edges, the outer one
// drawn first and the inner one inside it, each `bevelWidth` pixels wide,
// in kBevelHighlight and kBevelShadow.
#pragma once

#include <QColor>
#include <QWidget>

namespace rondelix {

class DevicePixels;

class TPanel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    explicit TPanel(QWidget* parent = nullptr);

    void setBevelOuter(Bevel bevel);
    void setBevelInner(Bevel bevel);
    void setBevelWidth(int width);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The device pixels inside this panel's edges, its area being `area`
    // in the coordinates `device` maps.
    QRect insideEdges(const DevicePixels& device, const QRectF& area) const;

    Bevel outer_ = Bevel::Raised;
    Bevel inner_ = Bevel::None;
    int width_ = 1;
    QColor color_;
};

}  // namespace rondelix
