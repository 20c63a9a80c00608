# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the suites that meet the program as assistive tools share: the
tally of checks, the keyboard (xdotool), and the accessibility bus read
through pyatspi."""

import subprocess
import time

passed = 0
failures = []
_began = time.monotonic()


def check(condition, what):
    """Tallies and prints a check, with the seconds since the suite began
    (where the time goes)."""
    global passed
    when = f"[{time.monotonic() - _began:5.1f} s]"
    if condition:
        passed += 1
        print("PASS:", what, when, flush=True)
    else:
        failures.append(what)
        print("FAIL:", what, when, flush=True)
    return condition


def summary():
    """Prints the tally; the exit status it calls for."""
    print(f"{passed} passed, {len(failures)} failed")
    return 1 if failures else 0


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, timeout=30).stdout.strip()


def key(*keys, delay=40):
    """Keys pressed one after the other, `delay` ms apart."""
    run("xdotool", "key", "--delay", str(delay), *keys)


def pump(seconds=0.0):
    """Lets the accessibility library deliver what has arrived."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            break
        time.sleep(0.02)


def wait_for(predicate, seconds=10.0):
    """The predicate's first true value within `seconds`, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        try:
            value = predicate()
        except Exception:  # an object gone while it was read
            value = None
        if value:
            return value
        time.sleep(0.05)
    return None


def settle(acc):
    """Everything the program told the bus before it answered a call on
    `acc` has arrived and is delivered: it answers only after what it was
    busy with, and its signals come before the answer."""
    import pyatspi
    acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pump()


class Popups:
    """The popup menus' showing and hiding, as the bus tells of them."""

    def __init__(self, pyatspi):
        self.changes = []

        def listener(event):
            try:
                if event.source.getRoleName() == "popup menu":
                    self.changes.append(event.detail1)
            except Exception:  # an object gone while it was read
                pass

        pyatspi.Registry.registerEventListener(listener, "object:state-changed:showing")

    def mark(self):
        """Where the changes from now on begin."""
        pump()
        return len(self.changes)

    def closed_again(self, since):
        """A popup menu showed and hid again since change `since`."""
        pump()
        seen = self.changes[since:]
        return 1 in seen and 0 in seen[seen.index(1):]


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role=None, name=None, description=None):
    for acc in walk(root):
        if role is not None and acc.getRoleName() != role:
            continue
        if name is not None and acc.name != name:
            continue
        if description is not None and acc.description != description:
            continue
        return acc
    return None
