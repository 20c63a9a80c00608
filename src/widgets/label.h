// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The labels of the windows: one line of plain text (a name is shown as
// typed, markup and all), no wrapping, no margin, cut off at the label's
// edges.
//
//   MakeLabel(panel, QStringLiteral("lzuege"), QStringLiteral("0"), QRect(8, 24, 121, 24),
//             {MsSansSerif(19, true), kYellow, Qt::AlignRight, LabelGround::Black});
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace rondelix {

// What shows behind a label's text: the parent (a picture, say), or black.
enum class LabelGround { Parent, Black };

struct LabelStyle {
    QFont font;
    QColor colour;
    // Horizontal alignment; the text always starts at the top.
    Qt::Alignment alignment = Qt::AlignLeft;
    LabelGround ground = LabelGround::Parent;
    // On: a click on the label reaches what lies beneath it.
    bool clickThrough = false;
};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  const LabelStyle& style);

}  // namespace rondelix
