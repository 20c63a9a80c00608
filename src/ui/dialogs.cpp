// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs.h"

#include "cp1252.h"
#include "placement.h"
#include "titlebar.h"
#include "utf8.h"
#include "windowsystem.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rondelix {
namespace {

QScreen* ScreenFor(QWidget* parent)
{
    if (parent && parent->window()->screen())
        return parent->window()->screen();
    return QGuiApplication::primaryScreen();
}

// A message box that centres itself on the screen once its final size is
// known, which is only the case when it is about to be shown, and again
// when it settles on another size.
class CentredMessageBox final : public QMessageBox {
public:
    explicit CentredMessageBox(QWidget* parent) : QMessageBox(parent)
    {
        KeepNormalState(this);
        MarkModalDialog(this);
        titleBar_ = AddOwnTitleBar(this, TitleBar::Close);
        if (titleBar_)
            setContentsMargins(0, TitleBar::kHeight, 0, 0);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        keepCaptionReadable();
        QMessageBox::showEvent(event);
        keepOnScreen();
        CentreOnScreen(this, ScreenFor(parentWidget()));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMessageBox::resizeEvent(event);
        if (isVisible() && !keepOnScreen())
            CentreOnScreen(this, ScreenFor(parentWidget()));
    }

private:
    // The box sizes itself to its text when it is shown, and again whenever
    // it lays itself out; the title bar (its own, or the window manager's)
    // keeps the whole caption readable however short the text: the button
    // row is held at the width that takes, before the box first sizes
    // itself.
    void keepCaptionReadable()
    {
        const int needed = titleBar_ ? titleBar_->minimumSizeHint().width() : NarrowestForCaption(this);
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons || !layout())
            return;
        const QMargins around = layout()->contentsMargins() + contentsMargins();
        buttons->setMinimumWidth(needed - around.left() - around.right());
    }

    // On a screen up to 1024 px wide the box lets a text it cannot break
    // at a space grow to the screen's whole width, so the frame would stick
    // out; it is narrowed to fit, the text wrapping anywhere and taking the
    // height it then needs. True when it narrowed the box.
    bool keepOnScreen()
    {
        const int widest = WidestOnScreen(this, ScreenFor(parentWidget()));
        if (widest <= 0 || width() <= widest)
            return false;
        // The box sizes itself again whenever it lays itself out, to the
        // width of the unbroken text, and the window manager would fit that
        // to the screen by moving the box to its corner: the text is held
        // to the width that the box has here.
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setMaximumWidth(std::max(1, label->width() - (width() - widest)));
        int needed = height();
        if (layout() && layout()->hasHeightForWidth())
            needed = std::max(needed, layout()->totalHeightForWidth(widest));
        setFixedSize(widest, needed);
        return true;
    }

    TitleBar* titleBar_ = nullptr;
};

// Accepts what the highscore file can store, character by character, so a
// name is never changed behind the player's back when it is saved.
class Windows1252Validator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        for (QChar c : std::as_const(input)) {
            if (!IsWindows1252(c))
                return Invalid;
        }
        return Acceptable;
    }
};

class InputBoxDialog final : public QDialog {
public:
    InputBoxDialog(QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultText)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("InputBox"));
        setWindowTitle(caption);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        setModal(true);
        KeepNormalState(this);
        MarkModalDialog(this);
        if ((titleBar_ = AddOwnTitleBar(this, TitleBar::Close)))
            setContentsMargins(0, TitleBar::kHeight, 0, 0);

        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(prompt, this);
        label->setObjectName(QStringLiteral("Prompt"));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);

        edit_ = new QLineEdit(this);
        edit_->setObjectName(QStringLiteral("Edit"));
        edit_->setValidator(new Windows1252Validator(edit_));
        edit_->setMaxLength(kInputBoxMaxLength);
        // A default that the field could not hold is returned untouched by
        // every answer but "OK"; the field shows what it can hold of it.
        edit_->setText(defaultText);
        edit_->selectAll();
        edit_->setMinimumWidth(256);
        label->setBuddy(edit_);
        layout->addWidget(edit_);

        auto* buttons = new QDialogButtonBox(this);
        buttons->setCenterButtons(true);
        auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("OK"));
        ok->setDefault(true);
        auto* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("Abbrechen"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        edit_->setFocus();
    }

    QString text() const { return edit_->text(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Room for the whole caption in the title bar.
        const int needed = titleBar_ ? titleBar_->minimumSizeHint().width() : NarrowestForCaption(this);
        if (needed > 0 && layout()) {
            const QMargins around = layout()->contentsMargins() + contentsMargins();
            edit_->setMinimumWidth(std::max(256, needed - around.left() - around.right()));
            layout()->activate();
        }
        QDialog::showEvent(event);
        CentreOnScreen(this, ScreenFor(parentWidget()));
    }

private:
    QLineEdit* edit_ = nullptr;
    TitleBar* titleBar_ = nullptr;
};

QMessageBox::Icon BoxIcon(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return QMessageBox::Warning;
    case BoxKind::Error: return QMessageBox::Critical;
    case BoxKind::Information: return QMessageBox::Information;
    case BoxKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

bool RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            BoxButtons buttons)
{
    CentredMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(icon);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton* yes = nullptr;
    if (buttons == BoxButtons::YesNo) {
        yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        yes->setObjectName(QStringLiteral("Ja"));
        QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        no->setObjectName(QStringLiteral("Nein"));
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        ok->setObjectName(QStringLiteral("OK"));
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    const bool answeredYes = yes && box.clickedButton() == yes;
    ReturnFocus(parent);
    return answeredYes;
}

}  // namespace

QString ApplicationTitleFor(const QString& programPath)
{
    const QString base = QFileInfo(programPath).completeBaseName();
    if (base.isEmpty())
        return base;
    return base.left(1).toUpper() + base.mid(1).toLower();
}

QString ApplicationTitle() { return ApplicationTitleFor(QCoreApplication::applicationFilePath()); }

QString BoxTitle(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return QStringLiteral("Warnung");
    case BoxKind::Error: return QStringLiteral("Fehler");
    case BoxKind::Information: return QStringLiteral("Information");
    case BoxKind::Confirmation: return QStringLiteral("Bestätigung");
    }
    return QString();
}

bool ShowMessageBox(QWidget* parent, BoxKind kind, const QString& text, BoxButtons buttons)
{
    return RunBox(parent, BoxIcon(kind), BoxTitle(kind), text, buttons);
}

void ShowErrorBox(QWidget* parent, const QString& message)
{
    RunBox(parent, QMessageBox::Critical, ApplicationTitle(), message, BoxButtons::Ok);
}

QString ShowInputBox(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& defaultText)
{
    InputBoxDialog box(parent, caption, prompt, defaultText);
    const bool ok = box.exec() == QDialog::Accepted;
    const QString text = ok ? box.text() : defaultText;
    ReturnFocus(parent);
    return text;
}

bool IsWindows1252(QChar c)
{
    // Every character the code page gives a byte, without the C1 controls
    // that stand in for its five unassigned bytes: no one types those.
    static const std::array<bool, 0x10000> table = [] {
        std::array<bool, 0x10000> t{};
        for (int b = 0; b < 256; ++b) {
            const char32_t u = Cp1252ToCodePoint(static_cast<unsigned char>(b));
            if (u < 0x80 || u > 0x9F)
                t[u] = true;
        }
        return t;
    }();
    return table[c.unicode()];
}

namespace {

// Whether the window that has the focus has lost its native window. Under
// mutter the focus can still be on a box just closed whose native window
// Qt has already taken down, and Qt 6.4's Wayland activation, which asks
// the compositor through the focus window's surface, then crashes.
bool FocusOnAWindowGone()
{
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && !focus->handle();
}

void Activate(QWidget* owner, bool mayWait)
{
    if (!owner || !owner->window()->isVisible())
        return;
    if (!FocusOnAWindowGone()) {
        owner->window()->activateWindow();
    } else if (mayWait) {
        // Once, when the box has gone and the focus with it.
        QMetaObject::invokeMethod(
            owner, [later = QPointer<QWidget>(owner)] { Activate(later, false); }, Qt::QueuedConnection);
    }
}

}  // namespace

void ReturnFocus(QWidget* owner) { Activate(owner, true); }

std::string WidgetHighscoreDialogs::InputBox(std::string_view caption, std::string_view prompt,
                                             std::string_view defaultText)
{
    return ToUtf8(ShowInputBox(parent_, FromUtf8(caption), FromUtf8(prompt), FromUtf8(defaultText)));
}

bool WidgetHighscoreDialogs::Confirm(std::string_view text)
{
    return ShowMessageBox(parent_, BoxKind::Confirmation, FromUtf8(text), BoxButtons::YesNo);
}

void WidgetHighscoreDialogs::ErrorBox(std::string_view message) { ShowErrorBox(parent_, FromUtf8(message)); }

namespace {

// While the file work runs, the windows take what a modal box would let
// them take: painting, the window manager's requests, timers. Input and
// requests to close are dropped, as a modal box drops them.
class FileWorkShield final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Close: event->ignore(); return true;
        default: return QObject::eventFilter(watched, event);
        }
    }
};

}  // namespace

void WidgetHighscoreDialogs::RunFileWork(const std::function<void()>& work)
{
    if (QCoreApplication::instance() == nullptr) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QEventLoop loop;
    std::thread worker([&] {
        work();
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // A healthy disk is done before anyone could tell the window froze;
    // only work that takes longer runs the windows meanwhile, without the
    // timers, whose handlers expect no file operation half-way.
    bool quick = false;
    {
        std::unique_lock lock(mutex);
        quick = finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; });
    }
    if (!quick) {
        FileWorkShield shield;
        QCoreApplication::instance()->installEventFilter(&shield);
        loop.exec(QEventLoop::X11ExcludeTimers);
        QCoreApplication::instance()->removeEventFilter(&shield);
    }
    worker.join();
}

}  // namespace rondelix
