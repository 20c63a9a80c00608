// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the highscore operations need of the window: the input box, the
// confirmation box, the error box and a wait for file work that keeps the
// windows alive. Texts are UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rondelix {

class HighscoreDialogs {
public:
    virtual ~HighscoreDialogs() = default;

    // Modal input box with a caption, a prompt and a one-line field limited
    // to 255 characters that starts out holding `defaultText`, selected.
    // Returns the field's text on "OK" and `defaultText` in every other case.
    virtual std::string InputBox(std::string_view caption, std::string_view prompt,
                                 std::string_view defaultText) = 0;

    // Confirmation box ("Bestätigung", question icon, "&Ja" default, "&Nein"
    // also Escape). True only when "&Ja" was chosen.
    virtual bool Confirm(std::string_view text) = 0;

    // Error box of a failed file operation: the application's title as its
    // title, an error icon, the single button OK. `message` is shown as it
    // is; it already carries its full stop.
    virtual void ErrorBox(std::string_view message) = 0;

    // Runs the file work of one operation and returns once it is done. The
    // work may wait for another copy's lock or for a slow or hung disk; a
    // window program runs it on another thread and keeps its windows
    // painted and answering the window manager meanwhile, taking no input,
    // as under a modal box. The work touches no window and shows no box.
    virtual void RunFileWork(const std::function<void()>& work) { work(); }
};

}  // namespace rondelix
