#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program as a screen reader meets it, on a real X server.

The program runs with Qt's accessibility bridge on the session's
accessibility bus; this script is the assistive tool (pyatspi) and the
keyboard (xdotool):
  - the greeting's OK button takes no focus and is pressed by its action;
  - the keyboard cursor's field holds the focus, and the focus follows the
    arrow keys; the screen shows the frame around that field and nowhere
    else;
  - the press action on the target's field gives "Gültige Auswahl";
  - the status line, the counters and the focused field tell of their
    changes (name-change events), also of the same status twice;
  - the highscore window's OK button is pressed by its action.
Run it inside scripts/with-test-env and a D-Bus session (dbus-run-session);
it exits with 77 (skipped) where there is no display or no pyatspi.

    tst_atspi.py PROGRAM [SCREENSHOT]

SCREENSHOT, if given, receives the main window with the cursor on a field.
"""

import os
import subprocess
import sys
import tempfile
import time

from a11y_support import Popups, check, find, key, pump, run, settle, summary, wait_for, walk

SKIP = 77
# How long an event or a picture may take to come: on a busy machine, under
# the sanitizer, seconds.
LATE = 20
FRAME = 4          # the frame's width outside the field's box
DARK, LIGHT = 1, 2  # its bands: dark edge, light line, dark edge

def shows(acc):
    """The symbol a field's name gives: "Innerer Ring, Position 3: Stern, Ziel"."""
    return acc.name.split(": ", 1)[1].split(",")[0]


def states(acc):
    import pyatspi
    s = acc.getState()
    return {"focused": s.contains(pyatspi.STATE_FOCUSED), "focusable": s.contains(pyatspi.STATE_FOCUSABLE)}


def actions(acc):
    action = acc.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(acc, name):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    return action.doAction(names.index(name))


def grab():
    """The whole screen as rows of (r, g, b), read from a PPM."""
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          capture_output=True, timeout=30).stdout
    # P6\n<w> <h>\n255\n<pixels>
    parts = data.split(b"\n", 3)
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def pixel(shot, x, y):
    width, _, raw = shot
    i = (y * width + x) * 3
    return tuple(raw[i:i + 3])


def changed(before, after, area):
    """The pixels inside `area` (x, y, w, h) that differ between two shots,
    and the count of those outside it."""
    width, height, a = before
    _, _, b = after
    ax, ay, aw, ah = area
    inside, outside = set(), 0
    for y in range(height):
        row = y * width * 3
        if a[row:row + width * 3] == b[row:row + width * 3]:
            continue
        for x in range(width):
            i = row + x * 3
            if a[i:i + 3] != b[i:i + 3]:
                if ax <= x < ax + aw and ay <= y < ay + ah:
                    inside.add((x, y))
                else:
                    outside += 1
    return inside, outside


def frame_ring(box):
    """The pixels of the frame around a field's box, each with its colour."""
    x0, y0, w, h = box
    ring = {}
    for y in range(y0 - FRAME, y0 + h + FRAME):
        for x in range(x0 - FRAME, x0 + w + FRAME):
            if x0 <= x < x0 + w and y0 <= y < y0 + h:
                continue
            d = min(x - (x0 - FRAME), (x0 + w + FRAME - 1) - x, y - (y0 - FRAME), (y0 + h + FRAME - 1) - y)
            ring[(x, y)] = (255, 255, 255) if DARK <= d < DARK + LIGHT else (0, 0, 0)
    return ring


def still_screen(other):
    """The screen once it differs from `other` and two grabs in a row are
    the same: what the program painted after `other` is all there."""
    end = time.monotonic() + LATE
    last = grab()
    while True:
        shot = grab()
        if (shot == last and shot != other) or time.monotonic() >= end:
            return shot
        last = shot


def screen_with_frame(box):
    """The screen once the frame around `box` shows (or the last grab)."""
    ring = frame_ring(box)
    end = time.monotonic() + LATE
    while True:
        shot = grab()
        if all(pixel(shot, *p) == colour for p, colour in ring.items()) or time.monotonic() >= end:
            return shot


def check_frame(before, after, box, what):
    ring = frame_ring(box)
    x0, y0, w, h = box
    inside, outside = changed(before, after, (x0 - FRAME, y0 - FRAME, w + 2 * FRAME, h + 2 * FRAME))
    check(outside == 0, f"{what}: nothing changed on the screen but the frame ({outside} other pixels)")
    wrong = [p for p, colour in ring.items() if pixel(after, *p) != colour]
    check(not wrong, f"{what}: every pixel of the frame has its band's colour ({len(wrong)} do not)")
    check(not (inside - set(ring)), f"{what}: the field inside the frame is untouched")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    keep = sys.argv[2] if len(sys.argv) > 2 else ""
    if not os.environ.get("DISPLAY"):
        print("SKIP: no X server (run inside scripts/with-test-env)")
        return SKIP
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("SKIP: no D-Bus session (run inside dbus-run-session)")
        return SKIP
    try:
        import pyatspi
    except ImportError:
        print("SKIP: pyatspi is not installed")
        return SKIP

    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("QT_SCALE_FACTOR", None)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    folder = tempfile.TemporaryDirectory()
    proc = subprocess.Popen([program], cwd=folder.name, env=env)
    events = []

    def listener(event):
        try:
            events.append((event.type, event.source.name, event.source.description, event.detail1))
        except Exception:
            pass

    try:
        pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused",
                                               "object:property-change:accessible-name")
        popups = Popups(pyatspi)
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(lambda: next((a for a in desktop if a is not None and a.name == "rondelix"), None), 20)
        if not check(app is not None, "the program is on the accessibility bus"):
            return 1
        info = wait_for(lambda: find(app, role="dialog", name="Programminfo"))
        main_frame = wait_for(lambda: find(app, role="frame", name="Rondelix V1.0"))
        check(info is not None and main_frame is not None, "the main window and the greeting are there")

        # The greeting's OK: no focus, but a press action.
        ok = find(info, role="push button", name="OK")
        check(ok is not None and not states(ok)["focusable"], "the greeting's OK takes no focus")
        check(ok is not None and "Press" in actions(ok), "the greeting's OK offers the press action")
        do_action(ok, "Press")
        check(wait_for(lambda: find(app, role="dialog", name="Programminfo") is None),
              "the press action closes the greeting")
        check(wait_for(lambda: any(t == "object:state-changed:focused" and n.startswith("Innerer Ring, Position 8")
                                   and d == 1 for t, n, _, d in events), LATE),
              "the tool is told that the focus went to the board's field")

        window = run("xdotool", "search", "--onlyvisible", "--name", "^Rondelix V1.0$").split("\n")[0]
        run("xdotool", "windowactivate", "--sync", window)
        check(wait_for(lambda: main_frame.getState().contains(pyatspi.STATE_ACTIVE), LATE),
              "the main window is active again")

        def field(ring, position):
            prefix = ("Innerer" if ring == 1 else "Äußerer") + f" Ring, Position {position}: "
            return next((a for a in walk(main_frame) if a.name and a.name.startswith(prefix)), None)

        def box(acc):
            import pyatspi as p
            e = acc.queryComponent().getExtents(p.DESKTOP_COORDS)
            return (e.x, e.y, e.width, e.height)

        def choose(letter):
            """"&Spiel" by Alt+S, then its item by its access letter, once the
            menu is showing. (On a loaded machine the first Alt+S after a
            window's activation is now and then lost, or the menu closes as
            soon as it has opened: Escape and again.)"""
            spiel = find(main_frame, role="menu item", name="Spiel")
            popup = spiel.getChildAtIndex(0)
            showing = False
            for _ in range(4):
                since = popups.mark()
                key("alt+s")
                showing = wait_for(lambda: popup.getState().contains(pyatspi.STATE_SHOWING), 3)
                if showing:
                    # What the program did on opening it has come.
                    settle(main_frame)
                    showing = not popups.closed_again(since)
                if showing:
                    break
                key("Escape", "Escape")
            check(showing, "Alt+S opens the \"Spiel\" menu")
            key(letter)
            wait_for(lambda: not popup.getState().contains(pyatspi.STATE_SHOWING))

        status = find(main_frame, description="Statuszeile")
        moves = find(main_frame, description="Züge")
        check(status is not None and moves is not None, "the status line and the moves counter are found")

        # "&Spiel" > "&Neu" by its access keys; the board as it is then.
        empty = grab()
        choose("n")
        check(wait_for(lambda: not field(1, 1).name.endswith(": leer"), LATE), "Alt+S, N deals a game")
        bare = still_screen(empty)
        f18 = field(1, 8)
        check(f18.getRoleName() == "list item" and states(f18)["focusable"] and states(f18)["focused"],
              "a field is a focusable list item, and the inner field 8 has the focus after the greeting")

        # The first key: the cursor on the inner field of position 8.
        key("Right")
        check(wait_for(lambda: states(field(1, 8))["focused"], LATE),
              "the first key leaves the focus on the inner field 8")
        check_frame(bare, screen_with_frame(box(f18)), box(f18), "cursor on f18")

        # Right, Up: the outer field of position 1.
        key("Right", "Up")
        check(wait_for(lambda: states(field(2, 1))["focused"], LATE), "Right, Up focus the outer field 1")
        check(not states(field(1, 8))["focused"] and not states(field(1, 1))["focused"],
              "the fields passed lose the focus")
        at_f21 = screen_with_frame(box(field(2, 1)))
        check_frame(bare, at_f21, box(field(2, 1)), "cursor on f21")
        if keep:
            x, y, w, h = box(main_frame)
            subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", keep],
                           check=True, timeout=30)

        # The press action on the target's field (in the inner ring).
        centre = next(a for a in walk(main_frame) if a.name and a.name.startswith("Zielsymbol: "))
        symbol = centre.name[len("Zielsymbol: "):]
        piece = next(p for p in range(1, 9) if shows(field(1, p)) == symbol)
        check("Press" in actions(field(1, piece)), "the target's field offers the press action")
        events.clear()
        do_action(field(1, piece), "Press")
        check(wait_for(lambda: status.name == "Gültige Auswahl", LATE), "its press action gives \"Gültige Auswahl\"")
        check(wait_for(lambda: any(t == "object:property-change:accessible-name" and desc == "Statuszeile"
                                   for t, _, desc, _ in events), LATE),
              "the status line tells of its new text")

        # Keys from here: to the neighbour clockwise and Space, the move.
        # The focused field's name follows its new symbol.
        neighbour = piece % 8 + 1
        key("Down", *(["Right"] * (neighbour - 1)))  # from position 1, where the cursor is
        check(wait_for(lambda: states(field(1, neighbour))["focused"], LATE),
              "the keys bring the cursor to the neighbour")
        events.clear()
        key("space")
        check(wait_for(lambda: status.name == "Gültiger Zug.", LATE), "Space there makes the move")
        wait_for(lambda: moves.name == "Züge: 49", LATE)
        settle(main_frame)
        moved = field(1, neighbour)
        check(shows(moved) == symbol and states(moved)["focused"],
              "the focused field now names the target's symbol")
        check(any(t == "object:property-change:accessible-name" and n == moved.name for t, n, _, _ in events),
              "the focused field tells of its new name")
        check(moves.name == "Züge: 49" and any(
            t == "object:property-change:accessible-name" and desc == "Züge" for t, _, desc, _ in events),
            "the moves counter tells of \"Züge: 49\"")

        # The same rejection twice is told twice.
        key("Up")
        wait_for(lambda: states(field(2, neighbour))["focused"], LATE)
        now = centre.name[len("Zielsymbol: "):]
        not_target = next(p for p in range(1, 9) if shows(field(2, p)) != now)
        key(*(["Left"] * ((neighbour - not_target) % 8)))
        wait_for(lambda: states(field(2, not_target))["focused"], LATE)
        events.clear()
        key("space")
        wait_for(lambda: status.name == "Ungültige Auswahl", LATE)
        key("Return")

        def told():
            return [e for e in events if e[0] == "object:property-change:accessible-name" and e[2] == "Statuszeile"]
        wait_for(lambda: len(told()) >= 2, LATE)
        # A third would have come before the answer to a call made now.
        settle(main_frame)
        check(status.name == "Ungültige Auswahl" and len(told()) == 2,
              f"\"Ungültige Auswahl\" twice is told twice ({len(told())} events)")

        # The highscore window's OK, pressed by its action.
        choose("h")
        scores = wait_for(lambda: find(app, role="dialog", name="Highscore"), LATE)
        if check(scores is not None, "Alt+S, H opens the highscore window"):
            ok = find(scores, role="push button", name="OK")
            check(ok is not None and not states(ok)["focusable"] and "Press" in actions(ok),
                  "its OK takes no focus and offers the press action")
            do_action(ok, "Press")
            check(wait_for(lambda: find(app, role="dialog", name="Highscore") is None, LATE),
                  "the press action closes it")
        check(wait_for(lambda: states(field(2, not_target))["focused"], LATE),
              "the focus is back on the cursor's field")
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        folder.cleanup()

    return summary()


if __name__ == "__main__":
    sys.exit(main())
