// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The title lettering "Rondelix": raised, glossy red letters with a dark
// rim and a drop shadow.
#include "art.h"
#include "relief.h"

#include <QPainterPathStroker>

#include <cmath>

namespace artgen {

QPainterPath titlePath(const QRectF& box)
{
    const QFont font = loadFont(QStringLiteral("URWBookman-Demi.otf"), QStringLiteral("Demi"), 400);
    QPainterPath p;
    p.addText(0, 0, font, QStringLiteral("Rondelix"));
    const QRectF r = p.boundingRect();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / r.width(), box.height() / r.height());
    t.translate(-r.left(), -r.top());
    return t.map(p);
}

void renderTitle(Canvas& c, const QPainterPath& path, QPointF shadowOffset, float shadowStrength, float bevel)
{
    QPainterPathStroker st;
    st.setWidth(2.2);
    st.setJoinStyle(Qt::RoundJoin);
    const QPainterPath rimPath = st.createStroke(path);
    const Field cov = coverage(c, path);
    const Field rimCov = coverage(c, [&](QPainter& p) {
        p.drawPath(rimPath);
        p.drawPath(path);
    });
    castShadow(c, rimCov, float(shadowOffset.x()), float(shadowOffset.y()), 4.f, shadowStrength);
    // The dark rim round the letters.
    for (size_t i = 0; i < c.px.size(); ++i)
        over(c.px[i], rgb8(52, 4, 4), rimCov.v[i]);
    const Field dist = insideDistance(cov, c.scale);
    Field h = bevelHeight(dist, bevel, bevel * 0.95f, Profile::Round);
    h = blur(h, std::max(1, int(c.scale * 0.35f)), 2);
    const QRectF box = path.boundingRect();
    const float top = float(box.top()), height = float(box.height());
    const Ramp red = {{-0.5f, rgb8(60, 0, 0)},    {0.0f, rgb8(110, 0, 4)},   {0.35f, rgb8(178, 8, 10)},
                      {0.56f, rgb8(214, 20, 16)}, {0.8f, rgb8(248, 70, 50)}, {1.f, rgb8(255, 150, 120)}};
    paintRelief(c, cov, h, dist, [&](float, float y, const Normal& n, float) {
        Rgb col = red(dot(n, light()));
        // A glossy sheen: the upper half of the letters mirrors a bright sky.
        const float v = (y - top) / height;
        col = col * (1.08f - 0.28f * v) + Rgb{1, 0.8f, 0.75f} * (0.12f * (1.f - smoothstep(0.25f, 0.5f, v)));
        return col + Rgb{1, 0.95f, 0.92f} * (0.95f * specular(n, 55.f));
    });
}

}  // namespace artgen
