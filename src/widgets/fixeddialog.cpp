// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixeddialog.h"

#include "fonts.h"
#include "placement.h"
#include "windowsystem.h"

#include <QGuiApplication>

namespace rondelix {

FixedDialog::FixedDialog(const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setSizeGripEnabled(false);
    setModal(true);
    setFont(MsSansSerif(11));
    ComeBackWhenMinimised(this);
}

void FixedDialog::showEvent(QShowEvent* event)
{
    // The title bar first: the frame it gets decides where the window goes.
    PublishTitleBar(this, TitleButtons::None);
    CentreOnScreen(this, QGuiApplication::primaryScreen());
    QDialog::showEvent(event);
}

}  // namespace rondelix
