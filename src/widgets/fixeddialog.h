// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A small modal window of fixed size that only its own button closes: no
// close box, no system menu, no default or cancel button (Enter and Escape
// do nothing), and the window manager's close request is refused. It comes
// up centred on the screen. The program-info and highscore windows are two.
#pragma once

#include <QDialog>
#include <QSize>

namespace rondelix {

class TitleBar;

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

private:
    // The program's own title bar where it draws one (Wayland): the client
    // area's controls then sit below it.
    TitleBar* titleBar_ = nullptr;
    bool controlsBelowTitleBar_ = false;
};

}  // namespace rondelix
