// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The highscore window TForm5: the five best results on their picture.
//
// Made for each opening and destroyed after it; the constructor reads the
// file (FormCreate), so a failed read shows its error box before the window
// appears:
//   TForm5 list(highscores, dialogs, kHighscoreFileName, this);
//   list.exec();
#pragma once

#include "fixeddialog.h"
#include "highscore.h"

#include <array>
#include <string>

class QLabel;

namespace rondelix {

class FlatSpeedButton;
class TImage;

class TForm5 : public FixedDialog {
    Q_OBJECT
public:
    // `highscores` is the program's one table: the window reads the file
    // into it and shows it. `dialogs` shows the error box of a failed read.
    TForm5(HighscoreTable& highscores, HighscoreDialogs& dialogs,
           const std::string& path = kHighscoreFileName, QWidget* parent = nullptr);

    // Client-area tops of the five rows, rank 1 first.
    static constexpr std::array<int, kHighscoreRanks> kRowTops{206, 233, 259, 286, 312};

public slots:
    void SpeedButton1Click();

private:
    void FormCreate();

    HighscoreTable& highscores_;
    HighscoreDialogs& dialogs_;
    std::string path_;

    TImage* Image1;
    FlatSpeedButton* SpeedButton1;
    std::array<QLabel*, kHighscoreRanks> ranks_{};   // Label1 .. Label5
    std::array<QLabel*, kHighscoreRanks> names_{};   // n1 .. n5
    std::array<QLabel*, kHighscoreRanks> scores_{};  // p1 .. p5
};

}  // namespace rondelix
