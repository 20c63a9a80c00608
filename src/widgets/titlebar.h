// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's own title bar, for window systems where the program draws
// its windows' decorations itself (Wayland). Qt's own decorations there
// show minimise, maximise and close on every window, whatever the window
// allows; this one shows the caption and only the buttons a window has.
#pragma once

#include <QFlags>
#include <QWidget>

namespace rondelix {

class TitleBar final : public QWidget {
    Q_OBJECT
public:
    enum Button { Minimise = 1, Close = 2 };
    Q_DECLARE_FLAGS(Buttons, Button)

    static constexpr int kHeight = 30;

    TitleBar(QWidget* window, Buttons buttons);

    // Where a button is drawn, in the bar's coordinates; empty when the
    // bar has no such button.
    QRect buttonRect(Button button) const;
    // Wide enough for the whole caption beside the buttons.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int slotLeft(int fromRight) const;
    QFont captionFont() const;

    Buttons buttons_;
    Button pressed_{};
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TitleBar::Buttons)

// True where the program draws its windows' title bars itself.
bool DrawsOwnTitleBars();

// Gives a top-level window the program's own title bar along its top edge,
// inside its client area, which the caller makes room for; Qt's decorations
// are switched off. Null where the window system draws title bars.
TitleBar* AddOwnTitleBar(QWidget* window, TitleBar::Buttons buttons);

}  // namespace rondelix
