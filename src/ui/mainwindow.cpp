// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "colours.h"
#include "cueplayer.h"
#include "fonts.h"
#include "helpviewer.h"
#include "highscorewindow.h"
#include "image.h"
#include "infowindow.h"
#include "label.h"
#include "panel.h"
#include "placement.h"
#include "utf8.h"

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
#include <QScreen>

namespace rondelix {
namespace {

constexpr int kClientWidth = 700;
constexpr int kClientHeight = 525;

// Field positions, in the order the window creates them (which is also the
// order they are drawn in): name, left, top.
struct FieldPlace {
    const char* name;
    int left;
    int top;
};
constexpr FieldPlace kFields[] = {
    {"f11", 334, 162}, {"f17", 156, 162}, {"f16", 128, 251}, {"f15", 156, 340},
    {"f14", 245, 368}, {"f13", 334, 340}, {"f12", 364, 251}, {"f18", 245, 128},
    {"f27", 98, 102},  {"f26", 43, 251},  {"f25", 98, 398},  {"f24", 245, 456},
    {"f23", 394, 398}, {"f22", 449, 251}, {"f21", 394, 102}, {"f28", 245, 48},
};

// Legend places inside the upper side panel, in their order of creation.
constexpr FieldPlace kLegend[] = {
    {"s8", 87, 184}, {"s7", 87, 128}, {"s6", 87, 72}, {"s4", 31, 184},
    {"s5", 87, 16},  {"s3", 31, 128}, {"s2", 31, 72}, {"s1", 31, 16},
};
constexpr FieldPlace kMarks[] = {
    {"h1", 7, 32},   {"h2", 7, 88},   {"h3", 7, 144},   {"h4", 7, 200},
    {"h5", 143, 32}, {"h6", 143, 88}, {"h7", 143, 144}, {"h8", 143, 200},
};

int Index(const char* name)  // "f13" -> ring 1, position 3
{
    return name[1] - '0';
}

// The window's labels: on black in the side panel, and a click on any of
// them reaches what lies beneath.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                  const QFont& font, const QColor& colour, LabelGround ground,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    return rondelix::MakeLabel(parent, QString::fromLatin1(name), text, geometry,
                               {font, colour, alignment, ground, true});
}

}  // namespace

QString SymbolName(int symbol)
{
    static const char* const kNames[] = {"Strahlenkranz", "Windrad", "Vierpass", "Stern",
                                         "Rosette",       "Blüte",   "Kreuz",    "Apfel"};
    if (symbol < 1 || symbol > 8)
        return QString();
    return QString::fromUtf8(kNames[symbol - 1]);
}

QString FieldAccessibleName(int ring, int position, int symbol)
{
    const QString shown = symbol >= 1 && symbol <= 8 ? SymbolName(symbol) : QStringLiteral("leer");
    return QStringLiteral("%1 Ring, Position %2: %3")
        .arg(ring == 1 ? QStringLiteral("Innerer") : QStringLiteral("Äußerer"))
        .arg(position)
        .arg(shown);
}

bool ScreenIsLargeEnough(const QSize& screen)
{
    return screen.width() >= 800 && screen.height() >= 600;
}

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
    setWindowIcon(QIcon(QStringLiteral(":/mainicon.png")));
    setFont(MsSansSerif(11, false));
    createControls();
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

    board_ = new TImage(client_);
    board_->setObjectName(QStringLiteral("Image1"));
    board_->move(0, 0);
    board_->setAutoSize(true);
    board_->setPicture(TPicture::fromResourceForScreens(QStringLiteral(":/board.png")));

    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const FieldPlace& f = kFields[i];
        auto* image = new TImage(client_);
        image->setObjectName(QString::fromLatin1(f.name));
        image->setGeometry(f.left, f.top, 50, 50);
        image->setTransparent(true);
        const int ring = Index(f.name);
        const int position = f.name[2] - '0';
        image->setTag(ring * 10 + position);
        image->setAccessibleName(FieldAccessibleName(ring, position, 0));
        connect(image, &TImage::clicked, this, [this, image] { f18Click(image); });
        fields_[static_cast<std::size_t>((ring - 1) * 8 + position - 1)] = image;
        images_.insert(image->objectName(), image);
    }

    MakeLabel(client_, "Label1", QRect(0, 504, 162, 16), QStringLiteral("© 2026 Rondelix-Team"),
              Arial(13, true), kWhite, LabelGround::Parent);

    istage_ = new TImage(client_);
    istage_->setObjectName(QStringLiteral("istage"));
    istage_->setGeometry(245, 251, 50, 50);
    istage_->setTransparent(true);
    istage_->setAccessibleName(QStringLiteral("Zielsymbol: leer"));
    images_.insert(istage_->objectName(), istage_);

    auto* panel1 = new TPanel(client_);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setGeometry(528, 96, 169, 425);
    panel1->setBevelOuter(TPanel::Bevel::Raised);
    panel1->setBevelWidth(1);

    auto* panel2 = new TPanel(panel1);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setGeometry(1, 1, 167, 248);
    panel2->setColor(kBlack);
    panel2->setBevelOuter(TPanel::Bevel::None);
    panel2->setBevelInner(TPanel::Bevel::Lowered);
    panel2->setBevelWidth(2);

    for (const FieldPlace& s : kLegend) {
        auto* image = new TImage(panel2);
        image->setObjectName(QString::fromLatin1(s.name));
        image->move(s.left, s.top);
        image->setAutoSize(true);
        image->setTransparent(true);
        const int symbol = Index(s.name);
        image->setPicture(TPicture::fromResourceForScreens(QStringLiteral(":/symbol%1.png").arg(symbol)));
        image->setAccessibleName(QStringLiteral("Symbol %1: %2").arg(symbol).arg(SymbolName(symbol)));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        legend_[static_cast<std::size_t>(symbol - 1)] = image;
    }
    const TPicture check = TPicture::fromResourceForScreens(QStringLiteral(":/checkmark.png"));
    for (const FieldPlace& h : kMarks) {
        auto* image = new TImage(panel2);
        image->setObjectName(QString::fromLatin1(h.name));
        image->move(h.left, h.top);
        image->setAutoSize(true);
        image->setTransparent(true);
        image->setPicture(check);
        const int symbol = Index(h.name);
        image->setAccessibleName(QStringLiteral("Haken: %1 erledigt").arg(SymbolName(symbol)));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setVisible(false);
        marks_[static_cast<std::size_t>(symbol - 1)] = image;
        images_.insert(image->objectName(), image);
    }

    auto* panel3 = new TPanel(panel1);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setGeometry(1, 249, 167, 175);
    panel3->setColor(kBlack);
    panel3->setBevelOuter(TPanel::Bevel::None);
    panel3->setBevelInner(TPanel::Bevel::Lowered);
    panel3->setBevelWidth(2);

    const QFont caption = MsSansSerif(11, true);
    const QFont counter = MsSansSerif(19, true);
    auto captionLabel = [&](const char* name, int top, const QString& text) {
        QLabel* l = MakeLabel(panel3, name, QRect(8, top, 0, 0), text, caption, kRed, LabelGround::Black);
        l->adjustSize();
        return l;
    };
    auto counterLabel = [&](const char* name, int top, const QString& description) {
        QLabel* l = MakeLabel(panel3, name, QRect(8, top, 121, 24), QStringLiteral("0"), counter,
                              kYellow, LabelGround::Black, Qt::AlignRight);
        l->setAccessibleDescription(description);
        labels_.insert(l->objectName(), l);
        return l;
    };
    captionLabel("Label2", 8, QStringLiteral("Züge:"));
    counterLabel("lzuege", 24, QStringLiteral("Züge"));
    counterLabel("lpunkte", 72, QStringLiteral("Punkte"));
    captionLabel("Label5", 56, QStringLiteral("Punkte:"));
    counterLabel("lleben", 120, QStringLiteral("Leben"));
    captionLabel("Label7", 104, QStringLiteral("Leben:"));
    QLabel* lstat = MakeLabel(panel3, "lstat", QRect(2, 149, 163, 24), QString(),
                              MsSansSerif(16, true), kLime, LabelGround::Black, Qt::AlignHCenter);
    lstat->setAccessibleDescription(QStringLiteral("Statuszeile"));
    labels_.insert(lstat->objectName(), lstat);
    for (QLabel* l : {labels_.value("lzuege"), labels_.value("lpunkte"), labels_.value("lleben")})
        l->setAccessibleName(l->accessibleDescription() + QStringLiteral(": ") + l->text());
}

QAction* TForm1::addItem(QMenu* menu, const char* name, const QString& caption)
{
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    actions_.insert(a->objectName(), a);
    return a;
}

void TForm1::createMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* spiel = bar->addMenu(QStringLiteral("&Spiel"));
    spiel->setObjectName(QStringLiteral("Spiel1"));
    spiel->menuAction()->setObjectName(QStringLiteral("Spiel1"));
    connect(addItem(spiel, "Neu1", QStringLiteral("&Neu")), &QAction::triggered, this,
            [this] { Neu1Click(); });
    connect(addItem(spiel, "Highscoreanzeigen1", QStringLiteral("&Highscore anzeigen")),
            &QAction::triggered, this, [this] { Highscoreanzeigen1Click(); });
    spiel->addSeparator()->setObjectName(QStringLiteral("N1"));
    connect(addItem(spiel, "Beenden1", QStringLiteral("&Beenden")), &QAction::triggered, this,
            [this] { Beenden1Click(); });

    QMenu* optionen = bar->addMenu(QStringLiteral("&Optionen"));
    optionen->setObjectName(QStringLiteral("Optionen1"));
    optionen->menuAction()->setObjectName(QStringLiteral("Optionen1"));

    QMenu* grad = optionen->addMenu(QStringLiteral("Schwierigkeits&grad"));
    grad->setObjectName(QStringLiteral("Schwierigkeitsgrad1"));
    grad->menuAction()->setObjectName(QStringLiteral("Schwierigkeitsgrad1"));
    auto* difficulty = new QActionGroup(this);
    difficulty->setObjectName(QStringLiteral("Schwierigkeitsgrad"));
    const struct {
        const char* name;
        const char* caption;
        int tag;
    } levels[] = {{"Leicht1", "&Leicht", 50}, {"Mittel1", "&Mittel", 35}, {"Schwer1", "&Schwer", 20}};
    for (const auto& level : levels) {
        QAction* a = addItem(grad, level.name, QString::fromUtf8(level.caption));
        a->setCheckable(true);
        a->setProperty("Tag", level.tag);
        difficulty->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { menuItemTriggered(a); });
    }

    QMenu* modus = optionen->addMenu(QStringLiteral("Spiel&modus"));
    modus->setObjectName(QStringLiteral("Spielmodus1"));
    modus->menuAction()->setObjectName(QStringLiteral("Spielmodus1"));
    auto* mode = new QActionGroup(this);
    mode->setObjectName(QStringLiteral("Spielmodus"));
    for (const auto& [name, caption] : {std::pair{"Normal1", "&Normal"}, std::pair{"Verschrft1", "&Verschärft"}}) {
        QAction* a = addItem(modus, name, QString::fromUtf8(caption));
        a->setCheckable(true);
        mode->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { menuItemTriggered(a); });
    }
    optionen->addSeparator()->setObjectName(QStringLiteral("N3"));
    QAction* sound = addItem(optionen, "Soundeffekte1", QStringLiteral("&Soundeffekte"));
    sound->setCheckable(true);
    connect(sound, &QAction::triggered, this, [this, sound] { menuItemTriggered(sound); });

    QMenu* hilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName(QStringLiteral("Hilfe1"));
    hilfe->menuAction()->setObjectName(QStringLiteral("Hilfe1"));
    QAction* help = addItem(hilfe, "Hilfe2", QStringLiteral("&Hilfe"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this] { Hilfe2Click(); });
    hilfe->addSeparator()->setObjectName(QStringLiteral("N4"));
    QAction* info = addItem(hilfe, "Programminfo1", QStringLiteral("&Programminfo"));
    info->setShortcut(QKeySequence(Qt::Key_F2));
    info->setShortcutContext(Qt::WindowShortcut);
    connect(info, &QAction::triggered, this, [this] { Programminfo1Click(); });

    // The marks at every start: "&Leicht", "&Normal" and sound on.
    for (QAction* a : actions_) {
        if (a->isCheckable())
            checked_.insert(a, false);
    }
    CheckMenuItem("Leicht1");
    CheckMenuItem("Normal1");
    checked_[sound] = true;
    restoreMarks();
}

// Qt moves a checkable item's mark (and, in a radio group, takes it from the
// others) before it reports the click. The marks belong to the handlers, so
// they are put back first: a question answered No then leaves them as they
// were, and the handlers move them as the rules say.
void TForm1::menuItemTriggered(QAction* a)
{
    restoreMarks();
    const QString name = a->objectName();
    if (name == QLatin1String("Soundeffekte1"))
        Soundeffekte1Click();
    else if (name == QLatin1String("Normal1") || name == QLatin1String("Verschrft1"))
        Normal1Click(a);
    else
        Leicht1Click(a);
}

void TForm1::restoreMarks()
{
    // Marked items first: in a radio group that takes the mark from the
    // others, then the unmarked ones lose any mark left over.
    for (auto it = checked_.cbegin(); it != checked_.cend(); ++it) {
        if (it.value())
            it.key()->setChecked(true);
    }
    for (auto it = checked_.cbegin(); it != checked_.cend(); ++it) {
        if (!it.value())
            it.key()->setChecked(false);
    }
}

QAction* TForm1::action(std::string_view name) const
{
    return actions_.value(FromUtf8(name));
}

// ---------------------------------------------------------------------------
// Start-up, activation and closing

void TForm1::FormCreate()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !ScreenIsLargeEnough(screen->size())) {
        ShowMessageBox(nullptr, BoxKind::Error,
                       QStringLiteral("Dieses Programm benötigt zur Ausführung eine "
                                      "Bildschirmauflösung von mindestens 800 x 600 Pixel. Bitte "
                                      "ändern Sie zuvor die entsprechenden Einstellungen in der "
                                      "Systemsteuerung."),
                       BoxButtons::Ok);
        startupAborted_ = true;
        return;
    }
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
    QMetaObject::invokeMethod(this, [this] { Programminfo1Click(); }, Qt::QueuedConnection);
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

void TForm1::closeEvent(QCloseEvent* e)
{
    FormClose(e);
}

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

void TForm1::Neu1Click() { engine_.Neu1Click(); }

void TForm1::Highscoreanzeigen1Click()
{
    auto window = std::make_unique<TForm5>(highscores_, dialogs_);
    window->exec();
    window.reset();
    ReturnFocus(this);
}

void TForm1::Beenden1Click() { close(); }

void TForm1::Leicht1Click(QAction* sender)
{
    engine_.Leicht1Click(sender->objectName().toStdString(), sender->property("Tag").toInt());
}

void TForm1::Normal1Click(QAction* sender) { engine_.Normal1Click(sender->objectName().toStdString()); }

void TForm1::Soundeffekte1Click()
{
    QAction* sound = actions_.value(QStringLiteral("Soundeffekte1"));
    checked_[sound] = !checked_.value(sound);
    sound->setChecked(checked_.value(sound));
}

void TForm1::Hilfe2Click()
{
    if (help_)
        help_->ShowContents();
}

void TForm1::Programminfo1Click()
{
    auto window = std::make_unique<TForm2>();
    window->exec();
    window.reset();
    ReturnFocus(this);
}

void TForm1::f18Click(TImage* sender) { engine_.f18Click(sender->Tag()); }

// ---------------------------------------------------------------------------
// What the engine needs of the window

void TForm1::SetImageSymbol(std::string_view name, int symbol)
{
    const QString key = FromUtf8(name);
    TImage* image = images_.value(key);
    if (!image || symbol < 1 || symbol > 8)
        return;
    image->setPicture(legend_[static_cast<std::size_t>(symbol - 1)]->Picture());
    shown_.insert(key, symbol);
    if (image == istage_)
        image->setAccessibleName(QStringLiteral("Zielsymbol: ") + SymbolName(symbol));
    else
        image->setAccessibleName(FieldAccessibleName(image->Tag() / 10, image->Tag() % 10, symbol));
}

int TForm1::shownSymbol(const QString& image) const { return shown_.value(image, 0); }

void TForm1::SetImageVisible(std::string_view name, bool visible)
{
    if (TImage* image = images_.value(FromUtf8(name)))
        image->setVisible(visible);
}

void TForm1::SetLabelText(std::string_view name, std::string_view text)
{
    QLabel* label = labels_.value(FromUtf8(name));
    if (!label)
        return;
    label->setText(FromUtf8(text));
    if (label->objectName() != QLatin1String("lstat"))
        label->setAccessibleName(label->accessibleDescription() + QStringLiteral(": ") + label->text());
}

void TForm1::SetCursor(Cursor cursor)
{
    // One override at most: it is set when a piece is picked up and taken
    // away when it is put down, however often the engine repeats itself.
    const bool hand = cursor == Cursor::crHandPoint;
    if (hand == handCursor_)
        return;
    handCursor_ = hand;
    if (hand)
        QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void TForm1::PlayWave(std::string_view name)
{
    if (!IsMenuItemChecked("Soundeffekte1"))
        return;
    const QString cue = FromUtf8(name);
    emit cueRequested(cue);
    if (cues_)
        cues_->play(cue);
}

bool TForm1::MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons)
{
    return ShowMessageBox(this, kind, FromUtf8(text), buttons);
}

void TForm1::CheckMenuItem(std::string_view name)
{
    QAction* a = action(name);
    if (!a || !checked_.contains(a))
        return;
    if (QActionGroup* group = a->actionGroup()) {
        for (QAction* other : group->actions())
            checked_[other] = false;
    }
    checked_[a] = true;
    restoreMarks();
}

bool TForm1::IsMenuItemChecked(std::string_view name) const
{
    QAction* a = action(name);
    return a && checked_.value(a);
}

void TForm1::Checkscore(std::int32_t punkte) { rondelix::Checkscore(punkte, highscores_, dialogs_); }

}  // namespace rondelix
