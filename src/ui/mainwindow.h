// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: the board with its sixteen fields and the centre, the
// side panel with the legend, the check marks, the counters and the status
// line, and the menu. It binds the engine to the screen: it is the engine's
// window (pictures, labels, marks, cursor, cues, boxes) and its score sink.
#pragma once

#include "announcer.h"
#include "dialogs.h"
#include "engine.h"
#include "highscore.h"
#include "menumarks.h"
#include "spokennames.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;

namespace rondelix {

class BoardCursor;
class CuePlayer;
class HelpViewer;
class TImage;
class TPanel;

class TForm1 : public QMainWindow, public WindowOps, public ScoreSink {
    Q_OBJECT
public:
    // `random` replaces the clock-seeded generator (tests deal scripted
    // puzzles with it); the window does not own it.
    explicit TForm1(RandomSource* random = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    Engine& engine() { return engine_; }
    const GameState& state() const { return engine_.state(); }

    // Event handlers, named after their control and event.
    void FormActivate();
    void Neu1Click();
    void Highscoreanzeigen1Click();
    void Beenden1Click();
    void Leicht1Click(MenuItem sender);
    void Normal1Click(MenuItem sender);
    void Soundeffekte1Click();
    void Hilfe2Click();
    void Programminfo1Click();
    void f18Click(FieldId field);

    // WindowOps
    void SetImageSymbol(FieldId field, int symbol) override;
    void SetTargetSymbol(int symbol) override;
    void SetMarkVisible(int symbol, bool visible) override;
    void SetLabelText(LabelId label, std::string_view text) override;
    void SetCursor(Cursor cursor) override;
    void PlayWave(Cue cue) override;
    bool MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons) override;
    void CheckMenuItem(MenuItem item) override;

    // The mark an item carries, as the handlers set it.
    bool IsMenuItemChecked(MenuItem item) const;

    // ScoreSink
    void Checkscore(std::int32_t punkte) override;

    // The symbol a field shows (0 before the first deal).
    int shownSymbol(FieldId field) const;
    CuePlayer* cuePlayer() const { return cues_; }
    BoardCursor* boardCursor() const { return cursor_; }
    Announcer* announcer() const { return announcer_; }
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
    void createBoard();
    void createLegend(QWidget* panel);
    void createCounters(QWidget* panel);
    void createMenu();
    QMenuBar* createMenuBar();
    void createSpielMenu(QMenuBar* bar);
    void createOptionenMenu(QMenuBar* bar);
    void createHilfeMenu(QMenuBar* bar);
    QAction* addItem(QMenu* menu, MenuItem item, const QString& caption);
    QAction* addCheckableItem(QMenu* menu, MenuItem item, const QString& caption, QActionGroup* group);
    void menuItemTriggered(MenuItem item);
    // One spoken message per action on the board: the state before it is
    // kept, and what changed is announced once the action is over, or
    // before a box it opens takes the screen reader's attention.
    void beginAction();
    void flushAction();
    void finishAction();
    // The accessible names and the held piece's frame, from the game state.
    void refreshBoard();
    // The engine changed the board: refreshed now outside an action; inside
    // one, once, when it ends or before a box it opens (flushAction).
    void boardChanged();
    void returnToBoard();

    Engine engine_;
    HighscoreTable highscores_;
    WidgetHighscoreDialogs dialogs_;
    CuePlayer* cues_ = nullptr;
    BoardCursor* cursor_ = nullptr;
    Announcer* announcer_ = nullptr;
    BoardView before_;
    QString status_;       // the status text the action wrote, if any
    int picturesSet_ = 0;  // field pictures set during the action
    bool inAction_ = false;
    std::unique_ptr<HelpViewer> help_;
    bool handCursor_ = false;
    bool positioned_ = false;

    QWidget* client_ = nullptr;
    TImage* board_ = nullptr;
    TImage* istage_ = nullptr;
    std::array<TImage*, kFields> fields_{};   // by FieldId::index()
    std::array<int, kFields> shown_{};        // the symbol each field shows
    std::array<TImage*, kSymbols> legend_{};  // s1..s8
    std::array<TImage*, kSymbols> marks_{};   // h1..h8
    std::array<QLabel*, kLabels> labels_{};   // by LabelId
    // The accessible names of the fields by symbol shown and marks, of the
    // centre and the legend, and the cues' names.
    std::array<std::array<std::array<QString, kFieldMarkSets>, kSymbols + 1>, kFields> fieldNames_;
    std::array<std::array<QString, 2>, kSymbols> legendNames_;
    std::array<QString, kSymbols + 1> targetNames_;
    std::array<QString, kCues> cueNames_;
    // The marks as the handlers set them; a click never moves them.
    MenuMarks menuMarks_;
};

}  // namespace rondelix
