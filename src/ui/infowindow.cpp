// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "infowindow.h"

#include "colours.h"
#include "flatbutton.h"
#include "fonts.h"
#include "image.h"
#include "label.h"

#include <QLabel>

namespace rondelix {

// Every child has this window or Panel1 as its parent, so Qt deletes them with it and no
// destructor is needed.
TForm2::TForm2(QWidget* parent) : FixedDialog(QStringLiteral("Programminfo"), QSize(400, 425), parent)
{
    setObjectName(QStringLiteral("Form2"));
    FillBlack(this);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 400, 300);
    Image1->setAutoSize(true);
    Image1->setPicture(TPicture::fromResource(QStringLiteral(":/info.png")));

    const QFont credit = MsSansSerif(11, true);
    // The width is measured in the label's own font, so the box follows a changed text. It spans y
    // 280 to 293, over the picture's lower edge, and shows because later siblings stack above
    // Image1.
    Label2 =
        MakeLabel(this, QStringLiteral("Label2"), CreditText(),
                  QRect(8, 280, QFontMetrics(credit).horizontalAdvance(CreditText()), 13), {credit, kYellow});

    // 384 + 41 = 425, so the strip ends exactly at the window's bottom.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 384, 400, 41);
    FillBlack(Panel1);

    // Placed relative to Panel1: its top is at 384 in the window.
    SpeedButton1 = new FlatSpeedButton(QStringLiteral("OK"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(144, 0, 105, 33);
    SpeedButton1->setFont(MsSansSerif(24, true));
    SpeedButton1->setTextColor(kLime);
    connect(SpeedButton1, &FlatSpeedButton::clicked, this, &TForm2::SpeedButton1Click);
}

QString TForm2::CreditText() { return QString::fromUtf8("© 2026 Rondelix-Team"); }

void TForm2::SpeedButton1Click() { closeByButton(); }

}  // namespace rondelix
