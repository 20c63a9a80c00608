// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "boardcursor.h"

#include "image.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <xcb/xproto.h>

namespace rondelix {
namespace {

// A field as assistive tools see it: an item that can be pressed and
// focused, named by ring, position, symbol and state (the name is the
// field's own). An item, not a button: a screen reader would say "button"
// on every step across the board.
class FieldAccessible final : public QAccessibleWidget {
public:
    explicit FieldAccessible(TImage* field) : QAccessibleWidget(field, QAccessible::ListItem) {}

    QAccessible::State state() const override
    {
        // The fields take the focus only from the cursor, never from a click
        // or Tab, so their focus policy says no; the tool may still focus one.
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    void doAction(const QString& name) override
    {
        BoardCursor* cursor = BoardCursor::of(widget());
        if (!cursor)
            return;
        const FieldId field = cursor->fieldOf(widget());
        if (name == pressAction()) {
            // Not inside the tool's call: the click may open a box that
            // waits for the player, and the tool would wait with it.
            QMetaObject::invokeMethod(
                cursor, [cursor, field] { cursor->press(field); }, Qt::QueuedConnection);
        } else if (name == setFocusAction()) {
            cursor->moveTo(field);
        }
    }
};

QAccessibleInterface* FieldInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(TImage::staticMetaObject.className()))
        return nullptr;
    auto* field = qobject_cast<TImage*>(object);
    if (!field || !BoardCursor::of(field))
        return nullptr;
    return new FieldAccessible(field);
}

// When each X key was last pressed, as the window system delivered it.
// With a screen reader running, Qt hands every key to the reader first and
// waits 100 ms for its answer; an answer that comes too late is taken as
// "not consumed" and the key is delivered all the same, about 130 ms after
// it was pressed. The reader's own keys (the keypad in its desktop layout)
// are the slow ones, since it answers only after it has acted on them.
class KeyClock final : public QAbstractNativeEventFilter {
public:
    static constexpr qint64 kReaderTimeoutMs = 100;

    static KeyClock& instance()
    {
        static KeyClock* clock = [] {
            auto* c = new KeyClock;
            c->timer_.start();
            QCoreApplication::instance()->installNativeEventFilter(c);
            return c;
        }();
        return *clock;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
            pressed_[reinterpret_cast<const xcb_key_press_event_t*>(event)->detail] = timer_.elapsed();
        return false;
    }

    // A key that was held back for the screen reader and came back only
    // after the reader's time ran out.
    bool cameBackLate(const QKeyEvent* event) const
    {
        if (event->spontaneous())
            return false;
        const quint32 code = event->nativeScanCode();
        if (code >= pressed_.size() || pressed_[code] < 0)
            return false;
        return timer_.elapsed() - pressed_[code] >= kReaderTimeoutMs;
    }

private:
    KeyClock() { pressed_.fill(-1); }

    QElapsedTimer timer_;
    std::array<qint64, 256> pressed_{};
};

// A frame of whole pixels just inside `r`, so that each band stays one colour
// at any scale: a dark edge, a line, a dark edge.
void PaintFrame(QPainter& painter, const QRect& r, const QColor& dark, const QColor& line)
{
    auto band = [&](int inset, int width, const QColor& colour) {
        const QRect b = r.adjusted(inset, inset, -inset, -inset);
        painter.fillRect(QRect(b.left(), b.top(), b.width(), width), colour);
        painter.fillRect(QRect(b.left(), b.bottom() - width + 1, b.width(), width), colour);
        painter.fillRect(QRect(b.left(), b.top() + width, width, b.height() - 2 * width), colour);
        painter.fillRect(QRect(b.right() - width + 1, b.top() + width, width, b.height() - 2 * width),
                         colour);
    };
    band(0, BoardCursor::kDarkEdge, dark);
    band(BoardCursor::kDarkEdge, BoardCursor::kLightLine, line);
    band(BoardCursor::kDarkEdge + BoardCursor::kLightLine, BoardCursor::kDarkEdge, dark);
}

}  // namespace

// The frame around the held piece, outside the cursor's frame, so that both
// show when the cursor is on the held piece.
class HeldFrame final : public QWidget {
public:
    explicit HeldFrame(QWidget* board) : QWidget(board)
    {
        setObjectName(QStringLiteral("HeldFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintFrame(painter, rect(), BoardCursor::darkColor(), BoardCursor::heldColor());
    }
};

BoardCursor::BoardCursor(TImage* board, const std::array<TImage*, kFields>& fields, QWidget* window)
    : QWidget(board), window_(window), board_(board), fields_(fields)
{
    setObjectName(QStringLiteral("BoardCursor"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    hide();
    held_ = new HeldFrame(board);
    place();
    KeyClock::instance();

    static const bool factoryInstalled = [] {
        QAccessible::installFactory(FieldInterface);
        return true;
    }();
    (void)factoryInstalled;

    window_->installEventFilter(this);
    for (TImage* field : fields_) {
        field->installEventFilter(this);
        // An interface made before the board had its cursor (an assistive
        // tool asking while the window was built) is a plain one: drop it,
        // so that the next question finds the field's own.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        if (iface && !dynamic_cast<FieldAccessible*>(iface))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
}

FieldId BoardCursor::fieldOf(const QObject* image) const
{
    for (int i = 0; i < kFields; ++i) {
        if (fields_[static_cast<std::size_t>(i)] == image)
            return {i / kPositions + 1, i % kPositions + 1};
    }
    return {};
}

BoardCursor* BoardCursor::of(const QObject* image)
{
    const auto* widget = qobject_cast<const QWidget*>(image);
    if (!widget || !widget->parentWidget())
        return nullptr;
    for (BoardCursor* cursor : widget->parentWidget()->findChildren<BoardCursor*>()) {
        if (cursor->fieldOf(image).valid())
            return cursor;
    }
    return nullptr;
}

void BoardCursor::moveTo(FieldId field)
{
    if (!field.valid())
        return;
    field_ = field;
    showCursor();
}

void BoardCursor::focusField()
{
    if (window_->isActiveWindow() || window_->isVisible())
        fields_[field_.index()]->setFocus(Qt::OtherFocusReason);
}

void BoardCursor::setHeld(FieldId field)
{
    heldField_ = field;
    placeHeld();
}

void BoardCursor::placeHeld()
{
    if (!heldField_.valid() || isHidden()) {
        held_->hide();
        return;
    }
    const QRect box = fields_[heldField_.index()]->geometry().translated(-board_->pos());
    held_->setGeometry(box.adjusted(-2 * kWidth, -2 * kWidth, 2 * kWidth, 2 * kWidth));
    held_->show();
    held_->update();
}

void BoardCursor::press(FieldId field)
{
    // While a box is open the window takes no input, from any side.
    if (QApplication::activeModalWidget() || !field.valid())
        return;
    emit activated(field);
}

void BoardCursor::showCursor()
{
    place();
    show();
    placeHeld();
    fields_[field_.index()]->setFocus(Qt::OtherFocusReason);
}

void BoardCursor::hideCursor()
{
    hide();
    placeHeld();
    fields_[field_.index()]->clearFocus();
}

void BoardCursor::place()
{
    const QRect box = fields_[field_.index()]->geometry().translated(-board_->pos());
    setGeometry(box.adjusted(-kWidth, -kWidth, kWidth, kWidth));
    update();
}

bool BoardCursor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: return keyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && fieldOf(watched).valid())
            pressedField_ = watched;
        break;
    case QEvent::MouseButtonRelease: {
        // A click on a field (the field's own idea of one: pressed and
        // released inside it) hides the cursor before the click is handled.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const bool click = watched == pressedField_ && pressedField_ &&
                           static_cast<const QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        pressedField_ = nullptr;
        if (click && !isHidden())
            hideCursor();
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool BoardCursor::keyPressed(QKeyEvent* event)
{
    // An open menu has the keys before they reach the window, and so has
    // the menu bar in its keyboard mode for the arrows, Space and Return.
    // Once a command has been chosen by its access key the bar keeps the
    // focus, and the keys it passes on are the board's. A key sent to the
    // window while a box is open is not.
    if (QApplication::activeModalWidget())
        return false;

    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers != Qt::NoModifier)
        return false;
    // A keypad key that the screen reader acted on must not act here too.
    if ((event->modifiers() & Qt::KeypadModifier) && KeyClock::instance().cameBackLate(event))
        return true;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: break;
    default: return false;
    }
    if (isHidden()) {
        showCursor();
        return true;
    }
    switch (key) {
    case Qt::Key_Right: field_.position = field_.position % kPositions + 1; break;
    case Qt::Key_Left: field_.position = (field_.position + kPositions - 2) % kPositions + 1; break;
    case Qt::Key_Up: field_.ring = 2; break;
    case Qt::Key_Down: field_.ring = 1; break;
    default:
        // A held key repeats; a mouse cannot, and one press is one click.
        if (!event->isAutoRepeat())
            press(field_);
        return true;
    }
    showCursor();
    return true;
}

void BoardCursor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter, rect(), darkColor(), lightColor());
}

}  // namespace rondelix
