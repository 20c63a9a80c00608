// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's sound cues: six short WAVE sounds compiled into the program,
// played one at a time on the desktop's sound server.
#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace rondelix {

class CuePlayer : public QObject {
    Q_OBJECT
public:
    explicit CuePlayer(QObject* parent = nullptr);
    ~CuePlayer() override;

    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Starts the cue of that name at once and returns without waiting for
    // it; a cue still sounding is cut off first. The name's capitalisation
    // does not matter. A name without a cue sounds the desktop's alert.
    // Without a usable audio device nothing is heard and nothing is shown.
    void play(const QString& name);

    // The resource path (":/SIEG.wav") of the cue of that name, whatever its
    // capitalisation, or an empty string when there is no such cue.
    static QString resourceFor(const QString& name);

    // Plays on this device instead of the system's default output; a null
    // device (the default) follows the default output as it changes.
    void setOutput(const QAudioDevice& device);

    // What stands in for a missing cue; QApplication::beep() unless replaced
    // (the tests count the calls).
    void setAlert(std::function<void()> alert);

    // True once the cues have been read (this happens on the event loop's
    // first turn after construction, so that the first window is not held up).
    bool isLoaded() const;

    // True while a cue is sounding.
    bool isPlaying() const;

signals:
    // A cue began to play; `name` is the resource's spelling ("SIEG").
    void started(const QString& name);
    // The cue that was sounding has ended, by itself or cut off.
    void finished(const QString& name);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace rondelix
