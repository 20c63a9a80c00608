// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace rondelix {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// An atom in two halves, so that several can be asked for in one round
// trip: the question, and later its answer.
xcb_intern_atom_cookie_t InternCookie(xcb_connection_t* c, const char* name)
{
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) { return AtomOf(c, InternCookie(c, name)); }

bool Mapped(xcb_connection_t* c, xcb_window_t window)
{
    const Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

std::optional<QMargins> FrameProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Watches the X server's events for the frame extents of one window.
class FrameWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget* window, xcb_atom_t extents, std::function<void()> then)
        : QObject(window), id_(xcb_window_t(window->winId())), extents_(extents), then_(std::move(then))
    {
        qApp->installNativeEventFilter(this);
    }
    ~FrameWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == id_ && change->atom == extents_ && change->state == XCB_PROPERTY_NEW_VALUE) {
            // Not from inside the event dispatch: `then` may ask the X server.
            QMetaObject::invokeMethod(
                this, [this] { fire(); }, Qt::QueuedConnection);
        }
        return false;
    }

    void fire()
    {
        if (!then_)
            return;
        const auto then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

private:
    xcb_window_t id_;
    xcb_atom_t extents_;
    std::function<void()> then_;
};

class NormalState final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            obeyCompositor(window);
        if (event->type() != QEvent::WindowStateChange || !window->isVisible())
            return false;
        Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (window->isModal())
            refused |= Qt::WindowMinimized;
        if (!(window->windowState() & refused))
            return false;
        // Once the window system has finished the change.
        QMetaObject::invokeMethod(
            window,
            [window, refused] {
                if (!window->isVisible() || !(window->windowState() & refused))
                    return;
                const bool wasMinimised = window->isMinimized();
                window->setWindowState(window->windowState() & ~refused);
                if (wasMinimised) {
                    window->show();
                    window->raise();
                    window->activateWindow();
                }
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    // A Wayland compositor may maximise any window (Weston by its keys),
    // and a window then has to take the size it is given: Weston ends the
    // program by a protocol error otherwise. The window system's side of
    // the window has no upper size limit here; the widget keeps its own,
    // and the state is undone as anywhere.
    static void obeyCompositor(QWidget* window)
    {
        QWindow* handle = window->windowHandle();
        if (!handle || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return;
        const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (handle->maximumSize() != unlimited)
            handle->setMaximumSize(unlimited);
    }
};

}  // namespace

void WhenFramed(QWidget* window, std::function<void()> then)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    auto* watch = new FrameWatch(window, Atom(c, "_NET_FRAME_EXTENTS"), std::move(then));
    if (FrameExtents(window))
        QMetaObject::invokeMethod(
            watch, [watch] { watch->fire(); }, Qt::QueuedConnection);
}

void KeepNormalState(QWidget* window)
{
    auto* filter = new NormalState(window);
    window->installEventFilter(filter);
    // On Wayland no client learns that its window was minimised. The
    // window it blocks then takes the focus on a click or Alt+Tab, and it
    // would stay dead while the modal window is hidden: the modal window is
    // asked back instead.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, filter, [window](QWindow* focus) {
        if (!focus || focus == window->windowHandle() || !window->isVisible() ||
            QApplication::activeModalWidget() != window ||
            !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return;
        QMetaObject::invokeMethod(
            window,
            [window] {
                // A compositor keeps a minimised window minimised when it is
                // asked to activate it (mutter); the surface made anew is a
                // new, shown window to it. The widget stays shown throughout,
                // and its modal loop runs on.
                if (QPlatformWindow* surface =
                        window->windowHandle() ? window->windowHandle()->handle() : nullptr) {
                    surface->setVisible(false);
                    surface->setVisible(true);
                }
                window->raise();
                window->activateWindow();
            },
            Qt::QueuedConnection);
    });
}

void PublishTitleBar(QWidget* window, TitleButtons buttons)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    enum : std::uint32_t { Functions = 1, Decorations = 2 };
    enum : std::uint32_t { FuncMove = 4, FuncClose = 32 };
    enum : std::uint32_t { DecorBorder = 2, DecorTitle = 8, DecorMenu = 16 };
    const bool close = buttons == TitleButtons::Close;
    // flags, functions, decorations, input mode, status
    const std::uint32_t hints[5] = {Functions | Decorations, FuncMove | (close ? FuncClose : 0u),
                                    DecorBorder | DecorTitle | (close ? DecorMenu : 0u), 0, 0};
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), motif, motif, 32, 5, hints);
    xcb_flush(c);
}

std::optional<QMargins> FrameExtents(QWidget* window)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return std::nullopt;
    return FrameProperty(c, xcb_window_t(window->winId()), Atom(c, "_NET_FRAME_EXTENTS"));
}

namespace {

// Set on a window while a request for its frame is out and unanswered.
constexpr const char* kFrameAsked = "rondelixFrameExtentsAsked";

// Asks the window manager for the frame of the window `id`; false where the
// window is mapped already or the window manager takes no such request.
// What the question needs is asked of the X server together, in two round
// trips rather than one for each: the main window waits for them.
bool SendFrameRequest(xcb_connection_t* c, xcb_window_t id)
{
    const auto requestCookie = InternCookie(c, "_NET_REQUEST_FRAME_EXTENTS");
    const auto supportedCookie = InternCookie(c, "_NET_SUPPORTED");
    const auto geometryCookie = xcb_get_geometry(c, id);
    const auto attributesCookie = xcb_get_window_attributes(c, id);
    const xcb_atom_t request = AtomOf(c, requestCookie);
    const xcb_atom_t supported = AtomOf(c, supportedCookie);
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    if (!geometry || !attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        return false;
    const Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        c, xcb_get_property(c, 0, geometry->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!list || list->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    const int n = xcb_get_property_value_length(list.get()) / 4;
    if (std::find(atoms, atoms + n, request) == atoms + n)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

}  // namespace

void RequestFrameExtents(QWidget* window)
{
    xcb_connection_t* c = Connection();
    if (!c || window->property(kFrameAsked).toBool())
        return;
    if (SendFrameRequest(c, xcb_window_t(window->winId())))
        window->setProperty(kFrameAsked, true);
}

std::optional<QMargins> AskFrameExtents(QWidget* window)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const auto extentsCookie = InternCookie(c, "_NET_FRAME_EXTENTS");
    const bool mapped = Mapped(c, id);
    const xcb_atom_t extents = AtomOf(c, extentsCookie);
    if (mapped)
        return FrameProperty(c, id, extents);
    // A request made in advance (RequestFrameExtents) answers this ask; a
    // later one, for a window shown again, asks anew.
    const bool asked = window->property(kFrameAsked).toBool();
    window->setProperty(kFrameAsked, false);
    if (!asked && !SendFrameRequest(c, id))
        return std::nullopt;
    // The window manager answers by setting the property; it does so at
    // once, but it is another process. Its answer is what the window waits
    // for before it is shown, so it is looked for often: each look is one
    // round trip to the X server, and openbox takes a millisecond or two.
    // The steps grow, so that a window manager that never answers costs a
    // few hundred looks rather than thousands.
    QElapsedTimer waited;
    waited.start();
    unsigned long step = 100;  // microseconds
    do {
        if (auto margins = FrameProperty(c, id, extents))
            return margins;
        QThread::usleep(step);
        step = std::min<unsigned long>(step * 5 / 4, 2000);
    } while (waited.elapsed() < 500);
    return std::nullopt;
}

}  // namespace rondelix
