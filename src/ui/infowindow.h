// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program-info window TForm2, and the rules it shares with the
// highscore window.
//
// Made for each opening and destroyed after it:
//   TForm2 info(this);
//   info.exec();
#pragma once

#include <QDialog>
#include <QSize>

class QLabel;

namespace rondelix {

class FlatSpeedButton;
class TImage;

// A small modal window of fixed size that only its own button closes: no
// close box, no system menu, no default or cancel button (Enter and Escape
// do nothing), and the window manager's close request is refused. It comes
// up centred on the screen.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog(const QString& caption, QSize clientSize, QWidget* parent);

    // Escape and close requests end here, and nothing happens.
    void reject() override {}

protected:
    // Ends the modal display; for the window's own button.
    void closeByButton() { QDialog::accept(); }

    void showEvent(QShowEvent* event) override;
};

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
