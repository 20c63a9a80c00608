// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// GNOME's own Wayland protocol (gtk_shell1), as far as modal windows need
// it. Qt tells the compositor a dialog's parent (xdg_toplevel.set_parent),
// which mutter takes for a window of its own: it puts it in the top left
// corner of the screen. Only a surface marked modal through gtk_shell1 is a
// modal dialog to mutter, which it places over its parent.
#include "windowsystem.h"

#include "gtk-shell-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace rondelix {
namespace {

// The version of gtk-shell.xml.
constexpr std::uint32_t kShellVersion = 4;

template <typename T>
wl_proxy* Proxy(T* object)
{
    return reinterpret_cast<wl_proxy*>(object);
}

// The compositor's gtk_shell1, bound on Qt's connection; null where it
// offers none (Weston, KWin). Its events, and those of the surfaces made
// from it, go to Qt's own queue, which dispatches them all along; they have
// no listener, so they are read and dropped.
gtk_shell1* BindShell(wl_display* display)
{
    // The globals are asked for on a queue of this function's own: Qt's
    // thread reads the connection all the while, and Qt's queue would hand
    // the answer to Qt.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(Proxy(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    struct Global {
        std::uint32_t name = 0;
        std::uint32_t version = 0;
    } shell;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
            if (std::strcmp(interface, gtk_shell1_interface.name) == 0)
                *static_cast<Global*>(data) = {name, version};
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(registry, &listener, &shell);
    wl_display_roundtrip_queue(display, queue);
    gtk_shell1* bound = nullptr;
    if (shell.name != 0) {
        bound = static_cast<gtk_shell1*>(wl_registry_bind(registry, shell.name, &gtk_shell1_interface,
                                                          std::min(shell.version, kShellVersion)));
        wl_proxy_set_queue(Proxy(bound), nullptr);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return bound;
}

void Release(gtk_surface1* surface)
{
    if (wl_proxy_get_version(Proxy(surface)) >= GTK_SURFACE1_RELEASE_SINCE_VERSION)
        gtk_surface1_release(surface);
    else
        gtk_surface1_destroy(surface);
}

// Marks the surfaces of the modal windows it watches. Qt makes a window's
// surface anew each time the window is shown; each one is marked before it
// is first drawn, when Qt exposes the window, which is before the compositor
// places it.
class ModalMarker final : public QObject {
public:
    // The one marker of the application, made on first use; null on other
    // window systems than Wayland, or where the compositor does not speak
    // gtk_shell1.
    static ModalMarker* instance()
    {
        static QPointer<QCoreApplication> triedFor;
        static QPointer<ModalMarker> marker;
        if (triedFor == QCoreApplication::instance())
            return marker;
        triedFor = QCoreApplication::instance();
        QPlatformNativeInterface* native =
            QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
                ? QGuiApplication::platformNativeInterface()
                : nullptr;
        auto* display =
            native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
        gtk_shell1* shell = display ? BindShell(display) : nullptr;
        // A child of the application: it goes before Qt closes the connection.
        marker = shell ? new ModalMarker(shell, native) : nullptr;
        return marker;
    }

    ~ModalMarker() override
    {
        for (const Marked& m : std::as_const(marked_))
            Release(m.gtk);
        gtk_shell1_destroy(shell_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle())
                watch(handle);
        } else if (event->type() == QEvent::Expose && watched->isWindowType()) {
            mark(static_cast<QWindow*>(watched));
        } else if (event->type() == QEvent::Hide && watched->isWindowType()) {
            unmark(static_cast<QWindow*>(watched));
        }
        return false;
    }

private:
    struct Marked {
        wl_surface* surface = nullptr;
        gtk_surface1* gtk = nullptr;
    };

    ModalMarker(gtk_shell1* shell, QPlatformNativeInterface* native)
        : QObject(QCoreApplication::instance()), shell_(shell), native_(native)
    {
    }

    void watch(QWindow* window)
    {
        if (watched_.contains(window))
            return;
        watched_.insert(window);
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this, window] {
            watched_.remove(window);
            unmark(window);
        });
    }

    void unmark(QWindow* window)
    {
        if (const auto it = marked_.constFind(window); it != marked_.cend()) {
            Release(it->gtk);
            marked_.erase(it);
        }
    }

    void mark(QWindow* window)
    {
        if (!window->isExposed() || window->modality() == Qt::NonModal || !window->transientParent())
            return;
        auto* surface = static_cast<wl_surface*>(native_->nativeResourceForWindow("surface", window));
        if (!surface || marked_.value(window).surface == surface)
            return;
        // A surface marked before went with the window's last showing.
        unmark(window);
        gtk_surface1* gtk = gtk_shell1_get_gtk_surface(shell_, surface);
        gtk_surface1_set_modal(gtk);
        marked_.insert(window, {surface, gtk});
    }

    gtk_shell1* shell_;
    QPlatformNativeInterface* native_;
    QSet<QWindow*> watched_;
    QHash<QWindow*, Marked> marked_;
};

}  // namespace

void MarkModalDialog(QWidget* window)
{
    if (ModalMarker* marker = ModalMarker::instance())
        window->installEventFilter(marker);
}

}  // namespace rondelix
