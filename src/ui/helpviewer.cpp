// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "helpviewer.h"

#include "placement.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace rondelix {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(HelpViewer::Title());
    // The help never keeps the program alive: when the main window has
    // closed, the program ends, help or no help.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_DeleteOnClose, true);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({QStringLiteral(":/help")});

    contents_ = new QPushButton(QStringLiteral("&Inhalt"), this);
    contents_->setObjectName(QStringLiteral("HelpContents"));
    back_ = new QPushButton(QStringLiteral("&Zurück"), this);
    back_->setObjectName(QStringLiteral("HelpBack"));
    forward_ = new QPushButton(QStringLiteral("&Vorwärts"), this);
    forward_->setObjectName(QStringLiteral("HelpForward"));
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    for (QPushButton* button : {contents_, back_, forward_, close})
        button->setAutoDefault(false);
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    connect(contents_, &QPushButton::clicked, this, &HelpWindow::showContentsPage);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(620, 560);
}

void HelpWindow::showContentsPage()
{
    browser_->setSource(HelpViewer::ContentsUrl());
    browser_->verticalScrollBar()->setValue(0);
}

HelpViewer::HelpViewer(QObject* parent) : QObject(parent) {}

HelpViewer::~HelpViewer() { delete window_.data(); }

void HelpViewer::ShowContents()
{
    if (!window_) {
        window_ = new HelpWindow;
        CentreOnScreen(window_);
    }
    window_->showContentsPage();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpViewer::Quit()
{
    if (window_)
        window_->close();
}

}  // namespace rondelix
