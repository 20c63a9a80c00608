// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "accessibleroles.h"
#include "boardcursor.h"
#include "colours.h"
#include "cueplayer.h"
#include "fonts.h"
#include "helpviewer.h"
#include "highscorewindow.h"
#include "image.h"
#include "infowindow.h"
#include "label.h"
#include "layout.h"
#include "panel.h"
#include "placement.h"
#include "spokennames.h"
#include "titlebar.h"
#include "utf8.h"
#include "windowsystem.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace rondelix {

using namespace layout;

namespace {

// The lower side panel in order of creation: a caption in red, or a counter
// in yellow with what it counts.
struct PanelText {
    int top;
    const char* text;     // the caption, or what the counter counts
    const char* caption;  // the caption's name; null for a counter
    LabelId counter;      // where `caption` is null
};
constexpr PanelText kPanelTexts[] = {
    {8, "Züge:", "Label2", {}},
    {24, "Züge", nullptr, LabelId::lzuege},
    {72, "Punkte", nullptr, LabelId::lpunkte},
    {56, "Punkte:", "Label5", {}},
    {120, "Leben", nullptr, LabelId::lleben},
    {104, "Leben:", "Label7", {}},
};

QString Name(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

std::size_t At(int symbol) { return static_cast<std::size_t>(symbol - 1); }

// A menu or submenu, named like its item ("Spiel1"), and its action too.
template <typename Parent>
QMenu* AddMenu(Parent* parent, const QString& caption, const QString& name)
{
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

// The window's labels: on black in the side panel, and a click on any of
// them reaches what lies beneath.
QLabel* MakeLabel(QWidget* parent, std::string_view name, const QRect& geometry, const QString& text,
                  const QFont& font, const QColor& colour, LabelGround ground,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    return rondelix::MakeLabel(parent, Name(name), text, geometry, {font, colour, alignment, ground, true});
}

}  // namespace

TForm1::TForm1(RandomSource* random, QWidget* parent)
    : QMainWindow(parent), engine_(*this, *this, random), dialogs_(this)
{
    setObjectName(QStringLiteral("Form1"));
    LoadFonts();
    setWindowTitle(QStringLiteral("Rondelix V1.0"));
    // The layout is fixed: the window can be moved, minimised and closed,
    // not resized or maximised.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    KeepNormalState(this);
    setFont(MsSansSerif(11, false));
    createControls();
    // The board by keyboard: Space and Return on the cursor's field are a
    // click on it.
    cursor_ = new BoardCursor(board_, fields_, this);
    connect(cursor_, &BoardCursor::activated, this, [this](FieldId field) { f18Click(field); });
    // Beside the client area, whose controls are the board's alone.
    announcer_ = new Announcer(this);
    createMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

TForm1::~TForm1()
{
    if (handCursor_)
        QGuiApplication::restoreOverrideCursor();
}

void TForm1::createControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);

    createBoard();

    auto* panel1 = new TPanel(client_);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(kSidePanel.left, kSidePanel.top, kSidePanel.width, kSidePanel.height);
    panel1->setBevelOuter(TPanel::Bevel::Raised);
    panel1->setBevelWidth(1);

    auto* panel2 = new TPanel(panel1);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setGeometry(kLegendPanel.left, kLegendPanel.top, kLegendPanel.width, kLegendPanel.height);
    panel2->setColor(kBlack);
    panel2->setBevelOuter(TPanel::Bevel::None);
    panel2->setBevelInner(TPanel::Bevel::Lowered);
    panel2->setBevelWidth(2);
    createLegend(panel2);

    auto* panel3 = new TPanel(panel1);
    panel3->setObjectName(QStringLiteral("Panel3"));
    // The counters and the status line: what a screen reader's "read the
    // status bar" reads.
    PresentAs(panel3, QAccessible::StatusBar);
    panel3->setGeometry(kCounterPanel.left, kCounterPanel.top, kCounterPanel.width, kCounterPanel.height);
    panel3->setColor(kBlack);
    panel3->setBevelOuter(TPanel::Bevel::None);
    panel3->setBevelInner(TPanel::Bevel::Lowered);
    panel3->setBevelWidth(2);
    createCounters(panel3);
}

// The board picture, the sixteen fields, the credit line and the centre.
void TForm1::createBoard()
{
    board_ = new TImage(client_);
    board_->setObjectName(QStringLiteral("Image1"));
    board_->move(0, 0);
    board_->setAutoSize(true);
    board_->setPicture(TPicture::fromResource(QStringLiteral(":/board.png")));

    for (const FieldBox& f : kFieldBoxes) {
        auto* image = new TImage(client_);
        image->setObjectName(Name(FieldName(f.field)));
        image->setGeometry(f.left, f.top, kFieldSize, kFieldSize);
        image->setTransparent(true);
        image->setTag(f.field.tag());
        image->setAccessibleName(FieldAccessibleName(f.field.ring, f.field.position, 0));
        connect(image, &TImage::clicked, this, [this, field = f.field] { f18Click(field); });
        fields_[f.field.index()] = image;
    }

    MakeLabel(client_, "Label1", QRect(0, 504, 162, 16), QStringLiteral("© 2026 Rondelix-Team"),
              Arial(13, true), kWhite, LabelGround::Parent);

    istage_ = new TImage(client_);
    istage_->setObjectName(Name(kTargetName));
    istage_->setGeometry(kTargetBox.left, kTargetBox.top, kTargetBox.width, kTargetBox.height);
    istage_->setTransparent(true);
    istage_->setAccessibleName(TargetAccessibleName(0));

    // Every text a click can give these images, made once here: a click
    // allocates as little as the controls let it.
    for (const FieldBox& f : kFieldBoxes) {
        for (int symbol = 0; symbol <= kSymbols; ++symbol) {
            for (unsigned marks = 0; marks < kFieldMarkSets; ++marks)
                fieldNames_[f.field.index()][static_cast<std::size_t>(symbol)][marks] =
                    FieldAccessibleName(f.field.ring, f.field.position, symbol, marks);
        }
    }
    for (int symbol = 1; symbol <= kSymbols; ++symbol) {
        for (bool matched : {false, true})
            legendNames_[At(symbol)][matched] = LegendAccessibleName(symbol, matched);
    }
    for (int symbol = 1; symbol <= kSymbols; ++symbol)
        targetNames_[static_cast<std::size_t>(symbol)] = TargetAccessibleName(symbol);
    for (std::size_t cue = 0; cue < cueNames_.size(); ++cue)
        cueNames_[cue] = Name(CueName(static_cast<Cue>(cue)));
}

// The eight symbols and their check marks.
void TForm1::createLegend(QWidget* panel)
{
    for (const SymbolPlace& s : kLegendPlaces) {
        auto* image = new TImage(panel);
        image->setObjectName(QStringLiteral("s%1").arg(s.symbol));
        image->move(s.left, s.top);
        image->setAutoSize(true);
        image->setTransparent(true);
        image->setPicture(TPicture::fromResource(QStringLiteral(":/symbol%1.png").arg(s.symbol)));
        image->setAccessibleName(LegendAccessibleName(s.symbol, false));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        legend_[At(s.symbol)] = image;
    }
    const TPicture check = TPicture::fromResource(QStringLiteral(":/checkmark.png"));
    for (const SymbolPlace& h : kMarkPlaces) {
        auto* image = new TImage(panel);
        image->setObjectName(Name(MarkName(h.symbol)));
        image->move(h.left, h.top);
        image->setAutoSize(true);
        image->setTransparent(true);
        image->setPicture(check);
        image->setAccessibleName(CheckMarkAccessibleName(h.symbol));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setVisible(false);
        marks_[At(h.symbol)] = image;
    }
}

// The captions, the three counters and the status line.
void TForm1::createCounters(QWidget* panel)
{
    const QFont caption = MsSansSerif(11, true);
    const QFont counter = MsSansSerif(19, true);
    for (const PanelText& t : kPanelTexts) {
        const QString text = QString::fromUtf8(t.text);
        if (t.caption) {
            QLabel* c =
                MakeLabel(panel, t.caption, QRect(8, t.top, 0, 0), text, caption, kRed, LabelGround::Black);
            c->adjustSize();
            // Its counter says it: "Züge: 50", read once.
            PresentAs(c, QAccessible::NoRole);
            continue;
        }
        QLabel* l = MakeLabel(panel, LabelName(t.counter), QRect(8, t.top, 121, 24), QStringLiteral("0"),
                              counter, kYellow, LabelGround::Black, Qt::AlignRight);
        l->setAccessibleDescription(text);
        l->setAccessibleName(text + QStringLiteral(": ") + l->text());
        PresentAs(l, QAccessible::StaticText);
        labels_[static_cast<std::size_t>(t.counter)] = l;
    }
    // The status line reaches the panel's edges at the left, right and
    // bottom. Where a scale puts those edges between device pixels, a
    // ground of its own would paint over the edges' inner pixel: it shows
    // the panel's black instead.
    QLabel* lstat = MakeLabel(panel, LabelName(LabelId::lstat), QRect(2, 149, 163, 24), QString(),
                              MsSansSerif(16, true), kLime, LabelGround::Parent, Qt::AlignHCenter);
    lstat->setAccessibleDescription(QStringLiteral("Statuszeile"));
    labels_[static_cast<std::size_t>(LabelId::lstat)] = lstat;
}

QAction* TForm1::addItem(QMenu* menu, MenuItem item, const QString& caption)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(Name(MenuItemName(item)));
    connect(a, &QAction::triggered, this, [this, item] { menuItemTriggered(item); });
    return a;
}

QAction* TForm1::addCheckableItem(QMenu* menu, MenuItem item, const QString& caption, QActionGroup* group)
{
    QAction* a = addItem(menu, item, caption);
    a->setCheckable(true);
    if (group)
        group->addAction(a);
    menuMarks_.add(item, a);
    return a;
}

void TForm1::createMenu()
{
    QMenuBar* bar = createMenuBar();
    createSpielMenu(bar);
    createOptionenMenu(bar);
    createHilfeMenu(bar);
    // The marks at every start: the engine's options ("&Leicht", "&Normal")
    // and sound on.
    CheckMenuItem(engine_.difficulty().item);
    CheckMenuItem(engine_.stricter() ? MenuItem::Verschrft1 : MenuItem::Normal1);
    CheckMenuItem(MenuItem::Soundeffekte1);
}

QMenuBar* TForm1::createMenuBar()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    if (TitleBar* title = AddOwnTitleBar(this, TitleBar::Minimise | TitleBar::Close)) {
        // The program's own title bar above the menu bar, where it draws
        // one: the window can be minimised and closed, never maximised.
        auto* top = new QWidget(this);
        auto* column = new QVBoxLayout(top);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        title->setParent(top);
        title->setFixedHeight(TitleBar::kHeight);
        column->addWidget(title);
        column->addWidget(bar);
        setMenuWidget(top);
    } else {
        setMenuBar(bar);
    }
    return bar;
}

void TForm1::createSpielMenu(QMenuBar* bar)
{
    QMenu* spiel = AddMenu(bar, QStringLiteral("&Spiel"), QStringLiteral("Spiel1"));
    addItem(spiel, MenuItem::Neu1, QStringLiteral("&Neu"));
    addItem(spiel, MenuItem::Highscoreanzeigen1, QStringLiteral("&Highscore anzeigen"));
    spiel->addSeparator()->setObjectName(QStringLiteral("N1"));
    addItem(spiel, MenuItem::Beenden1, QStringLiteral("&Beenden"));
}

void TForm1::createOptionenMenu(QMenuBar* bar)
{
    QMenu* optionen = AddMenu(bar, QStringLiteral("&Optionen"), QStringLiteral("Optionen1"));

    QMenu* grad =
        AddMenu(optionen, QStringLiteral("Schwierigkeits&grad"), QStringLiteral("Schwierigkeitsgrad1"));
    auto* difficulty = new QActionGroup(this);
    difficulty->setObjectName(QStringLiteral("Schwierigkeitsgrad"));
    addCheckableItem(grad, MenuItem::Leicht1, QStringLiteral("&Leicht"), difficulty);
    addCheckableItem(grad, MenuItem::Mittel1, QStringLiteral("&Mittel"), difficulty);
    addCheckableItem(grad, MenuItem::Schwer1, QStringLiteral("&Schwer"), difficulty);

    QMenu* modus = AddMenu(optionen, QStringLiteral("Spiel&modus"), QStringLiteral("Spielmodus1"));
    auto* mode = new QActionGroup(this);
    mode->setObjectName(QStringLiteral("Spielmodus"));
    addCheckableItem(modus, MenuItem::Normal1, QStringLiteral("&Normal"), mode);
    addCheckableItem(modus, MenuItem::Verschrft1, QStringLiteral("&Verschärft"), mode);

    optionen->addSeparator()->setObjectName(QStringLiteral("N3"));
    addCheckableItem(optionen, MenuItem::Soundeffekte1, QStringLiteral("&Soundeffekte"), nullptr);
}

void TForm1::createHilfeMenu(QMenuBar* bar)
{
    QMenu* hilfe = AddMenu(bar, QStringLiteral("&Hilfe"), QStringLiteral("Hilfe1"));
    QAction* help = addItem(hilfe, MenuItem::Hilfe2, QStringLiteral("&Hilfe"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    hilfe->addSeparator()->setObjectName(QStringLiteral("N4"));
    QAction* info = addItem(hilfe, MenuItem::Programminfo1, QStringLiteral("&Programminfo"));
    info->setShortcut(QKeySequence(Qt::Key_F2));
    info->setShortcutContext(Qt::WindowShortcut);
}

// The marks are the handlers' (MenuMarks): put back first what Qt moved
// before it reported the click, then the handlers move them as the rules say.
void TForm1::menuItemTriggered(MenuItem item)
{
    menuMarks_.restore();
    switch (item) {
    case MenuItem::Neu1: Neu1Click(); return;
    case MenuItem::Highscoreanzeigen1: Highscoreanzeigen1Click(); return;
    case MenuItem::Beenden1: Beenden1Click(); return;
    case MenuItem::Leicht1:
    case MenuItem::Mittel1:
    case MenuItem::Schwer1: Leicht1Click(item); return;
    case MenuItem::Normal1:
    case MenuItem::Verschrft1: Normal1Click(item); return;
    case MenuItem::Soundeffekte1: Soundeffekte1Click(); return;
    case MenuItem::Hilfe2: Hilfe2Click(); return;
    case MenuItem::Programminfo1: Programminfo1Click(); return;
    }
}

// ---------------------------------------------------------------------------
// Start-up, activation and closing

// The screen check, the first step of the start-up, runs before the window
// is made (RunRondelix): on a screen too small there is no window at all.
void TForm1::FormCreate()
{
    engine_.state().showinfo = true;
    // The help is the program's own viewer with the text it carries; the
    // viewer makes its window only when help is first asked for.
    help_ = std::make_unique<HelpViewer>();
    // A failure is reported in its error box; the game can be played all
    // the same, so the remaining steps run in any case.
    CreateDefaultHighscores(highscores_, dialogs_);
    engine_.Randomize();
    engine_.SetStartValues();
    cues_ = new CuePlayer(this);
    cues_->setAlert([] { QApplication::beep(); });
}

bool TForm1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(e);
}

void TForm1::FormActivate()
{
    if (!state().showinfo)
        return;
    engine_.state().showinfo = false;
    // The greeting opens once the activation has been handled, not inside
    // the window system's activation.
    QMetaObject::invokeMethod(
        this, [this] { Programminfo1Click(); }, Qt::QueuedConnection);
}

void TForm1::showEvent(QShowEvent* e)
{
    if (!positioned_) {
        positioned_ = true;
        CentreOnScreen(this, QGuiApplication::primaryScreen());
        // The first activation greets the player; ask for it rather than
        // rely on the window manager's focus policy to give it.
        activateWindow();
    }
    QMainWindow::showEvent(e);
}

void TForm1::closeEvent(QCloseEvent* e) { FormClose(e); }

void TForm1::FormClose(QCloseEvent* e)
{
    if (!ShowMessageBox(this, BoxKind::Confirmation, QStringLiteral("Programm beenden?"),
                        BoxButtons::YesNo)) {
        e->ignore();
        return;
    }
    if (help_)
        help_->Quit();
    e->accept();
    emit closingConfirmed();
}

// ---------------------------------------------------------------------------
// Menu handlers

void TForm1::Neu1Click()
{
    beginAction();
    engine_.Neu1Click();
    finishAction();
}

void TForm1::Highscoreanzeigen1Click()
{
    // Parented, so that the window manager keeps it with the main window.
    auto window = std::make_unique<TForm5>(highscores_, dialogs_, kHighscoreFileName, this);
    // Read with the window's title when it opens: the table as it shows.
    window->setAccessibleDescription(SpokenHighscores(window.get()));
    window->exec();
    window.reset();
    returnToBoard();
}

void TForm1::Beenden1Click() { close(); }

void TForm1::Leicht1Click(MenuItem sender)
{
    beginAction();
    engine_.Leicht1Click(sender);
    finishAction();
}

void TForm1::Normal1Click(MenuItem sender)
{
    beginAction();
    engine_.Normal1Click(sender);
    finishAction();
}

void TForm1::Soundeffekte1Click() { menuMarks_.toggle(MenuItem::Soundeffekte1); }

void TForm1::Hilfe2Click()
{
    if (help_)
        help_->ShowContents();
}

void TForm1::Programminfo1Click()
{
    auto window = std::make_unique<TForm2>(this);
    window->exec();
    window.reset();
    returnToBoard();
}

void TForm1::returnToBoard()
{
    ReturnFocus(this);
    if (cursor_ && isVisible())
        cursor_->focusField();
}

void TForm1::f18Click(FieldId field)
{
    beginAction();
    engine_.f18Click(field);
    finishAction();
}

void TForm1::beginAction()
{
    before_ = BoardView::of(state());
    status_.clear();
    picturesSet_ = 0;
    inAction_ = true;
}

void TForm1::flushAction()
{
    if (!inAction_)
        return;
    refreshBoard();
    // A deal gives every field its picture; a move gives two.
    const bool dealt = picturesSet_ >= kFields;
    const BoardView now = BoardView::of(state());
    announcer_->announce(Announcement(before_, now, status_, dealt));
    before_ = now;
    status_.clear();
    picturesSet_ = 0;
}

void TForm1::finishAction()
{
    flushAction();
    inAction_ = false;
}

void TForm1::refreshBoard()
{
    const GameState& s = state();
    const FieldId held = s.selected ? FieldId{s.selring, s.selpos} : FieldId{};
    for (const FieldBox& f : kFieldBoxes) {
        const int symbol = shown_[f.field.index()];
        unsigned marks = 0;
        if (symbol >= 1 && symbol <= kSymbols) {
            if (symbol == s.stage)
                marks |= kTargetMark;
            if (f.field == held)
                marks |= kHeldMark;
            if (s.done[symbol])
                marks |= kMatchedMark;
        }
        const QString& name = fieldNames_[f.field.index()][static_cast<std::size_t>(symbol)][marks];
        TImage* image = fields_[f.field.index()];
        if (image->accessibleName() != name)
            image->setAccessibleName(name);
    }
    for (int symbol = 1; symbol <= kSymbols; ++symbol) {
        const QString& name = legendNames_[At(symbol)][marks_[At(symbol)]->isVisible() ? 1 : 0];
        if (legend_[At(symbol)]->accessibleName() != name)
            legend_[At(symbol)]->setAccessibleName(name);
    }
    if (cursor_)
        cursor_->setHeld(held);
}

void TForm1::boardChanged()
{
    if (!inAction_)
        refreshBoard();
}

// ---------------------------------------------------------------------------
// What the engine needs of the window

void TForm1::SetImageSymbol(FieldId field, int symbol)
{
    if (!field.valid() || symbol < 1 || symbol > kSymbols)
        return;
    TImage* image = fields_[field.index()];
    image->setPicture(legend_[At(symbol)]->Picture());
    shown_[field.index()] = symbol;
    ++picturesSet_;
    boardChanged();
}

void TForm1::SetTargetSymbol(int symbol)
{
    if (symbol < 1 || symbol > kSymbols)
        return;
    istage_->setPicture(legend_[At(symbol)]->Picture());
    istage_->setAccessibleName(targetNames_[static_cast<std::size_t>(symbol)]);
    boardChanged();
}

int TForm1::shownSymbol(FieldId field) const { return field.valid() ? shown_[field.index()] : 0; }

void TForm1::SetMarkVisible(int symbol, bool visible)
{
    if (symbol >= 1 && symbol <= kSymbols) {
        TImage* mark = marks_[At(symbol)];
        if (visible && mark->isHidden()) {
            // Assistive tools keep what they once learnt of an object and
            // hear of a widget shown only that it is "showing", not that it
            // is visible now too: an appearing mark is a new object to them.
            if (QAccessible::isActive()) {
                if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(mark))
                    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
            }
            mark->setVisible(true);
            QAccessibleEvent created(mark, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&created);
        } else {
            mark->setVisible(visible);
        }
    }
    boardChanged();
}

void TForm1::SetLabelText(LabelId id, std::string_view text)
{
    QLabel* label = labels_[static_cast<std::size_t>(id)];
    const QString value = FromUtf8(text);
    if (id == LabelId::lstat)
        status_ = value;
    const bool repeated = label->text() == value;
    label->setText(value);
    if (id != LabelId::lstat) {
        label->setAccessibleName(label->accessibleDescription() + QStringLiteral(": ") + label->text());
    } else if (repeated) {
        // The same outcome again ("Fehler" twice) is news all the same:
        // tell the assistive tools, which the label does only for a change.
        QAccessibleEvent event(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TForm1::SetCursor(Cursor cursor)
{
    // One override at most: it is set when a piece is picked up and taken
    // away when it is put down, however often the engine repeats itself.
    const bool hand = cursor == Cursor::crHandPoint;
    boardChanged();
    if (hand == handCursor_)
        return;
    handCursor_ = hand;
    if (hand)
        QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void TForm1::PlayWave(Cue cue)
{
    if (!IsMenuItemChecked(MenuItem::Soundeffekte1))
        return;
    const QString& name = cueNames_[static_cast<std::size_t>(cue)];
    emit cueRequested(name);
    if (cues_)
        cues_->play(cue);
}

bool TForm1::MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons)
{
    flushAction();
    const bool yes = ShowMessageBox(this, kind, FromUtf8(text), buttons);
    returnToBoard();
    return yes;
}

void TForm1::CheckMenuItem(MenuItem item) { menuMarks_.check(item); }

bool TForm1::IsMenuItemChecked(MenuItem item) const { return menuMarks_.isChecked(item); }

void TForm1::Checkscore(std::int32_t punkte)
{
    flushAction();
    rondelix::Checkscore(punkte, highscores_, dialogs_);
    returnToBoard();
}

}  // namespace rondelix
