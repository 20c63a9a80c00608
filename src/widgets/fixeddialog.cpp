// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixeddialog.h"

#include "fonts.h"
#include "placement.h"
#include "titlebar.h"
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
    KeepNormalState(this);
    MarkModalDialog(this);
    if ((titleBar_ = AddOwnTitleBar(this, {})))
        setFixedSize(clientSize + QSize(0, TitleBar::kHeight));
}

void FixedDialog::showEvent(QShowEvent* event)
{
    if (titleBar_ && !controlsBelowTitleBar_) {
        // Set once: at a second showing the controls would otherwise move down again.
        controlsBelowTitleBar_ = true;
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != titleBar_)
                child->move(child->pos() + QPoint(0, TitleBar::kHeight));
        }
        titleBar_->raise();
    }
    // The title bar first: the frame it gets decides where the window goes.
    PublishTitleBar(this, TitleButtons::None);
    CentreOnScreen(this, QGuiApplication::primaryScreen());
    QDialog::showEvent(event);
}

}  // namespace rondelix
