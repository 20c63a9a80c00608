// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program-info window TForm2.
//
// Made for each opening and destroyed after it:
//   TForm2 info(this);
//   info.exec();
#pragma once

#include "fixeddialog.h"

class QLabel;

namespace rondelix {

class FlatSpeedButton;
class TImage;

class TForm2 : public FixedDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // The credit line of Label2.
    static QString CreditText();

public slots:
    void SpeedButton1Click();

private:
    TImage* Image1;
    QLabel* Label2;
    QWidget* Panel1;
    FlatSpeedButton* SpeedButton1;
};

}  // namespace rondelix
