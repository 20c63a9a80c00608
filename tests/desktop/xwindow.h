// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A window as the X server and the window manager see it, read from
// outside the program with xwininfo and xprop: where its client area lies,
// the frame the window manager drew around it, and the hints it published.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

namespace rdxtest::xwindow {

inline QString Run(const QString& program, const QStringList& args, int* status = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
    }
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline QString Id(quintptr window) { return QStringLiteral("0x%1").arg(window, 0, 16); }

struct Client {
    QRect rect;  // the client area on the screen
    bool viewable = false;
};

// The client area on the screen. (xdotool's own geometry counts the frame
// of a reparenting window manager twice.)
inline Client ClientAreaOf(const QStringList& args)
{
    const QString out = Run(QStringLiteral("xwininfo"), args);
    auto value = [&out](const char* label) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return re.match(out).captured(1).toInt();
    };
    Client c;
    c.rect = QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                   value("Height"));
    c.viewable = out.contains(QLatin1String("Map State: IsViewable"));
    return c;
}

inline Client ClientArea(const QString& id) { return ClientAreaOf({QStringLiteral("-id"), id}); }

// The whole screen.
inline QRect RootArea() { return ClientAreaOf({QStringLiteral("-root")}).rect; }

// The numbers of a CARDINAL or similar property ("NAME(TYPE) = 1, 2, 3") of
// a window or of "-root", none when it is not set.
inline std::optional<QList<quint32>> Numbers(const QString& id, const char* property)
{
    const QStringList which = id == QLatin1String("-root") ? QStringList{id} : QStringList{"-id", id};
    const QString out = Run(QStringLiteral("xprop"), which + QStringList{QLatin1String(property)});
    const int eq = out.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    QList<quint32> values;
    for (const QString& part : out.mid(eq + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const quint32 v = part.trimmed().toUInt(&ok, 0);
        if (!ok)
            return std::nullopt;
        values.append(v);
    }
    return values;
}

// The part of the screen that panels leave free (_NET_WORKAREA of the
// first desktop), the whole screen where the window manager sets none.
inline QRect WorkArea()
{
    const auto n = Numbers(QStringLiteral("-root"), "_NET_WORKAREA");
    if (!n || n->size() < 4)
        return RootArea();
    return QRect(int(n->at(0)), int(n->at(1)), int(n->at(2)), int(n->at(3)));
}

// The atoms of an ATOM property ("NAME(ATOM) = A, B"), none when not set.
inline std::optional<QStringList> Atoms(const QString& id, const char* property)
{
    const QString out = Run(QStringLiteral("xprop"), {"-id", id, QLatin1String(property)});
    const int eq = out.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    QStringList atoms;
    for (const QString& part : out.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        atoms << part.trimmed();
    return atoms;
}

// left, top, right, bottom of the window manager's frame (_NET_FRAME_EXTENTS
// is left, right, top, bottom).
inline std::optional<QMargins> FrameExtents(const QString& id)
{
    const auto n = Numbers(id, "_NET_FRAME_EXTENTS");
    if (!n || n->size() != 4)
        return std::nullopt;
    return QMargins(int(n->at(0)), int(n->at(2)), int(n->at(1)), int(n->at(3)));
}

// The window a property of type WINDOW names ("... window id # 0x1234").
inline QString WindowProperty(const QString& id, const char* property)
{
    const QString out = Run(QStringLiteral("xprop"), {"-id", id, QLatin1String(property)});
    const QRegularExpression re(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
    const auto m = re.match(out);
    return m.hasMatch() ? QStringLiteral("0x%1").arg(m.captured(1).toUInt(nullptr, 16), 0, 16) : QString();
}

// _MOTIF_WM_HINTS as a window manager reads it.
struct MotifHints {
    enum : quint32 { FunctionsFlag = 1, DecorationsFlag = 2 };
    enum : quint32 {
        FuncAll = 1,
        FuncResize = 2,
        FuncMove = 4,
        FuncMinimise = 8,
        FuncMaximise = 16,
        FuncClose = 32
    };
    enum : quint32 {
        DecorAll = 1,
        DecorBorder = 2,
        DecorResize = 4,
        DecorTitle = 8,
        DecorMenu = 16,
        DecorMinimise = 32,
        DecorMaximise = 64
    };
    quint32 flags = 0, functions = 0, decorations = 0;
};

inline std::optional<MotifHints> Motif(const QString& id)
{
    const auto n = Numbers(id, "_MOTIF_WM_HINTS");
    if (!n || n->size() < 3)
        return std::nullopt;
    return MotifHints{n->at(0), n->at(1), n->at(2)};
}

// Polls `condition` for up to `ms`, keeping the caller's event loop turning.
template <typename F>
bool WaitFor(F condition, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

}  // namespace rdxtest::xwindow
