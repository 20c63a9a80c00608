// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's sound cues: six short WAVE sounds compiled into the program,
// played one at a time on the desktop's sound server by a thread of the
// player's own, so that nothing about the server (slow, frozen, gone)
// reaches the window's thread.
#pragma once

#include "engine.h"

#include <QByteArray>
#include <QByteArrayView>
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

    // Hands the cue to the sound thread and returns at once; there, a cue
    // still sounding is cut off and this one starts, once this thread has
    // done what it had queued (the repaint of the click that asked for the
    // cue), or after a few milliseconds at the most. Without a usable
    // sound server nothing is heard and nothing is shown. A cue whose data
    // could not be read calls the alert instead.
    void play(Cue cue);

    // The cue's WAVE file as the program carries it; empty when it carries
    // none.
    static QByteArrayView waveFor(Cue cue);

    // Plays on the sound server's sink of that name instead of its default
    // sink; empty (the default) follows the server's default. Cuts off the
    // cue that sounds.
    void setOutput(const QByteArray& sink);

    // What stands in for a cue that could not be read (the window sets the
    // desktop's alert; the tests count the calls). Nothing unless set.
    void setAlert(std::function<void()> alert);

    // True once the cues have been read (this happens on the event loop's
    // first turn after construction, so that the first window is not held
    // up) and the sound thread runs.
    bool isLoaded() const;

    // True from play() until that cue has ended: played out, cut off, or
    // given up because no server could take it.
    bool isPlaying() const;

signals:
    // A cue began to play; `name` is the resource's spelling ("SIEG").
    void started(const QString& name);
    // A cue that had begun has ended, by itself or cut off.
    void finished(const QString& name);

protected:
    bool event(QEvent* e) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace rondelix
