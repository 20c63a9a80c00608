// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's pictures. Every drawing function takes the output scale (1 for
// the catalogue's size, 2 for the double-size copies) and draws the same
// picture from the same geometry at that resolution.
#pragma once

#include "raster.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <vector>

namespace artgen {

// An RGB picture and, for the transparent ones, the pixels that are to be
// see-through (written as the key black).
struct Picture {
    QImage rgb;
    std::vector<bool> key;
    bool transparent = false;
};

Picture drawBoard(int scale);
Picture drawSymbol(int symbol, int scale);  // 1..8
Picture drawCheckmark(int scale);
Picture drawInfo(int scale);
Picture drawHighscore(int scale);

// The program icon: the 32 x 32 picture in the 16-colour palette (palette
// indices, 255 where transparent), and the same emblem drawn as vectors at
// any size for the desktop's icon theme.
std::vector<int> iconIndices32();
void paintIcon(QPainter& p, double size, bool pixelGrid);

// Shared parts.
QFont loadFont(const QString& fileName, const QString& style, int pixelSize);
// "Rondelix" as an outline fitted into `box` (logical coordinates).
QPainterPath titlePath(const QRectF& box);
// Renders the glossy red title lettering with its drop shadow onto `c`.
// `path` is in logical coordinates; `shadowOffset` in logical pixels.
void renderTitle(Canvas& c, const QPainterPath& path, QPointF shadowOffset, float shadowStrength,
                 float bevel);

// The board's ornament drawn onto a canvas whose logical size is the board's
// (700 x 525); the info picture reuses it in miniature.
void renderBoardOrnament(Canvas& c);
void renderBoardGround(Canvas& c);
Field boardOrnamentCoverage(const Canvas& c);

// Turns a supersampled canvas plus coverage into a transparent picture on
// black: edges smoothed against black (or into `rim`, a thin dark outline),
// or hard for `hardEdges`. Pinholes and loose grains too small to read are
// closed and dropped.
Picture finishTransparent(const Canvas& colour, const Field& cov, int factor, bool hardEdges,
                          const Rgb* rim = nullptr);
Picture finishOpaque(const Canvas& colour, int factor);

}  // namespace artgen
