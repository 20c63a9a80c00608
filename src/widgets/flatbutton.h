// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A flat speed button: no face of its own, the caption drawn straight on
// what lies beneath, a thin raised frame while the mouse is over it and a
// sunken one while it is held down (in kBevelHighlight and kBevelShadow).
// It never takes the keyboard focus, so no key (Space, Enter, Escape)
// presses it; only the mouse does.
//
//   auto* ok = new FlatSpeedButton(QStringLiteral("OK"), panel);
//   ok->setGeometry(144, 0, 105, 33);
//   ok->setFont(MsSansSerif(24, true));
//   ok->setTextColor(QColor(0, 255, 0));
//   connect(ok, &FlatSpeedButton::clicked, this, &TForm2::SpeedButton1Click);
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace rondelix {

class FlatSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit FlatSpeedButton(QWidget* parent = nullptr);
    FlatSpeedButton(const QString& caption, QWidget* parent = nullptr);

    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);

    // What the frame shows at this moment.
    enum class Frame { None, Raised, Sunken };
    Frame frame() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Keys are not the button's business, even when sent to it straight.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QColor textColor_{0, 0, 0};
    bool hovered_ = false;
};

}  // namespace rondelix
