// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "highscorewindow.h"

#include "colours.h"
#include "flatbutton.h"
#include "fonts.h"
#include "image.h"
#include "label.h"

#include <QLabel>

namespace rondelix {
namespace {

// A one-line label in bold white over the picture, cut off at its right
// edge.
QLabel* MakeRowLabel(QWidget* parent, const QString& name, const QString& text, int pixelHeight,
                     Qt::Alignment alignment, const QRect& geometry)
{
    return MakeLabel(parent, name, text, geometry, {MsSansSerif(pixelHeight, true), kWhite, alignment});
}

}  // namespace

// Keeps references to the caller's table and dialogs, so both must outlive the window; the path is
// stored in a string of its own.
TForm5::TForm5(HighscoreTable& highscores, HighscoreDialogs& dialogs, const std::string& path,
               QWidget* parent)
    : FixedDialog(QStringLiteral("Highscore"), QSize(450, 337), parent), highscores_(highscores),
      dialogs_(dialogs), path_(path)
{
    setObjectName(QStringLiteral("Form5"));
    FillBlack(this);

    // Back to front.
    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Covers the whole 450 by 337 client area; as the first child made, it lies beneath the button
    // and labels that follow.
    Image1->setGeometry(0, 0, 450, 337);
    Image1->setAutoSize(true);
    Image1->setPicture(TPicture::fromResource(QStringLiteral(":/highscore.png")));

    SpeedButton1 = new FlatSpeedButton(QStringLiteral("OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(396, 300, 49, 33);
    SpeedButton1->setFont(MsSansSerif(24, true));
    SpeedButton1->setTextColor(kWhite);
    connect(SpeedButton1, &FlatSpeedButton::clicked, this, &TForm5::SpeedButton1Click);

    for (int i = 0; i < kHighscoreRanks; ++i) {
        const QString text = QStringLiteral("%1.").arg(i + 1);
        // Sized to the text: as wide as the number, one line high.
        QLabel* label = MakeRowLabel(this, QStringLiteral("Label%1").arg(i + 1), text, 13, Qt::AlignLeft,
                                     QRect(120, kRowTops[std::size_t(i)], 13, 16));
        // The width of 13 given above is only a start: the text's advance in the label's own font
        // replaces it.
        label->resize(QFontMetrics(label->font()).horizontalAdvance(text), 16);
        ranks_[std::size_t(i)] = label;
    }
    // Takes a rank counted from 1, while kRowTops counts from 0: rank 5 reads kRowTops[4], top
    // 312. Right alignment ends the numbers at the same edge, 248 + 80 = 328.
    const auto scoreLabel = [this](int rank) {
        return MakeRowLabel(this, QStringLiteral("p%1").arg(rank), QStringLiteral("0"), 11, Qt::AlignRight,
                            QRect(248, kRowTops[std::size_t(rank - 1)], 80, 16));
    };
    // Qt stacks later siblings higher, so p5 lies below the names, and p1 to p4 above them.
    scores_[4] = scoreLabel(5);
    for (int i = 0; i < kHighscoreRanks; ++i)
        names_[std::size_t(i)] =
            MakeRowLabel(this, QStringLiteral("n%1").arg(i + 1), QStringLiteral("leer"), 13, Qt::AlignLeft,
                         QRect(136, kRowTops[std::size_t(i)], 105, 16));
    for (int rank = 1; rank <= 4; ++rank)
        scores_[std::size_t(rank - 1)] = scoreLabel(rank);

    // Has to come last: it writes through names_ and scores_, whose pointers are null until the
    // loops above have filled them.
    FormCreate();
}

void TForm5::FormCreate()
{
    // After a failed read the labels keep their initial "leer" and "0".
    if (!ReadHighscores(highscores_, dialogs_, path_))
        return;
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        const THighscoreEntry& entry = highscores_[rank];
        // The table holds names in Windows-1252, but fromStdString expects UTF-8; without the
        // conversion an umlaut, a single byte there, would be garbled.
        names_[std::size_t(rank - 1)]->setText(QString::fromStdString(Cp1252ToUtf8(entry.name)));
        scores_[std::size_t(rank - 1)]->setText(QString::number(entry.score));
    }
}

void TForm5::SpeedButton1Click() { closeByButton(); }

}  // namespace rondelix
