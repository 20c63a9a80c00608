// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: the board with its sixteen fields and the centre, the
// side panel with the legend, the check marks, the counters and the status
// line, and the menu. It binds the engine to the screen: it is the engine's
// window (pictures, labels, marks, cursor, cues, boxes) and its score sink.
#pragma once

#include "engine.h"
#include "dialogs.h"
#include "highscore.h"

#include <QHash>
#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;

namespace rondelix {

class CuePlayer;
class HelpViewer;
class TImage;
class TPanel;

// The German name of a symbol (1..8): "Strahlenkranz", "Windrad", ...;
// empty for any other value.
QString SymbolName(int symbol);

// The accessible name of a field: "Innerer Ring, Position 3: Stern", or
// "...: leer" while it shows no symbol (symbol 0).
QString FieldAccessibleName(int ring, int position, int symbol);

// A screen of at least 800 x 600 pixels.
bool ScreenIsLargeEnough(const QSize& screen);

class TForm1 : public QMainWindow, public WindowOps, public ScoreSink {
    Q_OBJECT
public:
    // `random` replaces the clock-seeded generator (tests deal scripted
    // puzzles with it); the window does not own it.
    explicit TForm1(RandomSource* random = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // True when the start-up ended at the screen check: the window must not
    // be shown and the program ends.
    bool startupAborted() const { return startupAborted_; }

    Engine& engine() { return engine_; }
    const GameState& state() const { return engine_.state(); }
    HighscoreTable& highscores() { return highscores_; }

    // Event handlers, named after their control and event.
    void FormActivate();
    void Neu1Click();
    void Highscoreanzeigen1Click();
    void Beenden1Click();
    void Leicht1Click(QAction* sender);
    void Normal1Click(QAction* sender);
    void Soundeffekte1Click();
    void Hilfe2Click();
    void Programminfo1Click();
    void f18Click(TImage* sender);

    // WindowOps
    void SetImageSymbol(std::string_view image, int symbol) override;
    void SetImageVisible(std::string_view image, bool visible) override;
    void SetLabelText(std::string_view label, std::string_view text) override;
    void SetCursor(Cursor cursor) override;
    void PlayWave(std::string_view name) override;
    bool MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons) override;
    void CheckMenuItem(std::string_view item) override;
    bool IsMenuItemChecked(std::string_view item) const override;

    // ScoreSink
    void Checkscore(std::int32_t punkte) override;

    // The symbol a field or the centre shows (0 before the first deal).
    int shownSymbol(const QString& image) const;
    CuePlayer* cuePlayer() const { return cues_; }
    HelpViewer* helpViewer() const { return help_.get(); }

signals:
    // PlayWave started the cue of that name (sound on).
    void cueRequested(const QString& name);
    // The player confirmed closing; the window is about to go.
    void closingConfirmed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormClose(QCloseEvent* event);
    void createControls();
    void createMenu();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption);
    void menuItemTriggered(QAction* action);
    void restoreMarks();
    QAction* action(std::string_view name) const;

    Engine engine_;
    HighscoreTable highscores_;
    WidgetHighscoreDialogs dialogs_;
    CuePlayer* cues_ = nullptr;
    std::unique_ptr<HelpViewer> help_;
    bool startupAborted_ = false;
    bool handCursor_ = false;
    bool positioned_ = false;

    QWidget* client_ = nullptr;
    TImage* board_ = nullptr;
    TImage* istage_ = nullptr;
    std::array<TImage*, 16> fields_{};  // f11..f18, f21..f28
    std::array<TImage*, 8> legend_{};   // s1..s8
    std::array<TImage*, 8> marks_{};    // h1..h8
    QHash<QString, TImage*> images_;
    QHash<QString, int> shown_;
    QHash<QString, QLabel*> labels_;
    QHash<QString, QAction*> actions_;
    // The marks as the handlers set them; a click never moves them.
    QHash<QAction*, bool> checked_;
};

}  // namespace rondelix
