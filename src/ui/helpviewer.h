// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's help: a window of its own that shows the German help text
// compiled into the program (":/help/...").
//
// The main window keeps one HelpViewer for the whole run:
//   F1 / "&Hilfe":      help.ShowContents();
//   closing confirmed:  help.Quit();
// The window is made on the first ShowContents(); until then the viewer
// costs nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QPushButton;

namespace rondelix {

// The help's top-level window: the text with a row of navigation buttons.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }
    void showContentsPage();

private:
    QTextBrowser* browser_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* forward_;
};

class HelpViewer : public QObject {
    Q_OBJECT
public:
    explicit HelpViewer(QObject* parent = nullptr);
    ~HelpViewer() override;

    // Opens the help window on its contents page, or brings an open one to
    // the front and turns it back to the contents. Returns at once.
    void ShowContents();

    // Closes the help window if it is open; nothing otherwise.
    void Quit();

    // The window while it exists (it is destroyed when it is closed).
    HelpWindow* window() const { return window_; }

    static QUrl ContentsUrl() { return QUrl(QStringLiteral("qrc:/help/index.html")); }
    static QString Title() { return QStringLiteral("Rondelix-Hilfe"); }

private:
    QPointer<HelpWindow> window_;
};

}  // namespace rondelix
