// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's modal boxes: the four message boxes, the input box and the
// error box of failed file operations. Every box is centred on the screen,
// shows its text as plain text (a line feed starts a new line) and runs its
// own event loop until it is answered.
#pragma once

#include "engine.h"
#include "highscore_dialogs.h"

#include <QString>

class QWidget;

namespace rondelix {

// The title of the error box: the program file's name without folder and
// extension, first letter upper case, every other letter lower case.
QString ApplicationTitle();
QString ApplicationTitleFor(const QString& programPath);

// Title of a message box of that kind ("Warnung", "Fehler", ...).
QString BoxTitle(BoxKind kind);

// A message box of that kind with "&Ja" (default) and "&Nein" (also Escape
// and the close box), or the single button "OK". True only on "&Ja".
bool ShowMessageBox(QWidget* parent, BoxKind kind, const QString& text, BoxButtons buttons);

// The error box of a failed file operation: the application's title, the
// stop sign and "OK". `message` is shown as it is.
void ShowErrorBox(QWidget* parent, const QString& message);

// The input box: caption, prompt, a one-line field of at most 255
// characters that starts out holding `defaultText`, selected, "OK"
// (default) and "Abbrechen" (also Escape and the close box). Returns the
// field's text on "OK" and `defaultText` in every other case. The field
// takes only characters that the highscore file can store.
QString ShowInputBox(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& defaultText);

inline constexpr int kInputBoxMaxLength = 255;

// True when `c` has a place in the Windows-1252 code page, the single-byte
// text of the highscore file.
bool IsWindows1252(QChar c);

// Gives the keyboard back to the window a modal box was shown over, once
// the box has gone: the window system need not do it when the box had no
// parent of its own.
void ReturnFocus(QWidget* owner);

// The highscore operations' boxes, shown over `parent`.
class WidgetHighscoreDialogs final : public HighscoreDialogs {
public:
    explicit WidgetHighscoreDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    std::string InputBox(std::string_view caption, std::string_view prompt,
                         std::string_view defaultText) override;
    bool Confirm(std::string_view text) override;
    void ErrorBox(std::string_view message) override;
    // On a thread of its own, while this thread goes on painting.
    void RunFileWork(const std::function<void()>& work) override;

private:
    QWidget* parent_;
};

}  // namespace rondelix
