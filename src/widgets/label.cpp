// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "label.h"

#include "colours.h"

#include <QLabel>

namespace rondelix {

// Builds a label fully set up from its arguments; Qt's parent ownership deletes it with `parent`,
// while a null parent leaves that to the caller.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  const LabelStyle& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setMargin(0);
    label->setIndent(0);
    label->setFont(style.font);
    // Replaces QLabel's default vertical centring, so `style.alignment` needs to carry horizontal
    // flags only.
    label->setAlignment(style.alignment | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.colour);
    // Set for either ground, but painted only when auto-fill is switched on below.
    palette.setColor(QPalette::Window, kBlack);
    label->setPalette(palette);
    label->setAutoFillBackground(style.ground == LabelGround::Black);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, style.clickThrough);
    label->setText(text);
    label->setGeometry(geometry);
    return label;
}

}  // namespace rondelix
