#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Rondelix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A whole game by keys with a real screen reader, judged by what it says.

Orca runs with German speech through speech-dispatcher (espeak-ng into the
test desktop's null sink) on the session's accessibility bus; its debug log
is the transcript, each "SPEECH OUTPUT: '...'" line one utterance. The
program runs beside it; xdotool is the player's keyboard and pyatspi the
player's memory of the board (what Orca read out on the way there). The
game is played at "&Schwer" until the last life is gone, and Orca must say:
  - the field under the cursor on each arrow key, with its state, and never
    "Druckknopf";
  - one announcement after every pick-up, move, put-back and rejection:
    the status text and what changed (matched symbols, target, moves left),
    the end of each round with points, lives and the new target;
  - the status bar on Orca's "read status bar" command, each counter once;
  - the game-over box, the name entry, and the highscore table on opening;
  - the question on quitting.
The highscore window is closed as the help tells: Orca's flat review to
OK and a click there.
A keypad key that Orca takes for itself ("Where am I", KP_Enter) must never
act in the game. Run inside scripts/with-test-env and a D-Bus session of
its own (dbus-run-session); it exits with 77 (skipped) only where there is
no display.

    tst_orca.py PROGRAM PART [TRANSCRIPT]

A game of five rounds takes a hundred moves, and Orca needs half a second to
tell each, so one run judges one PART of the game, and the parts run side by
side, each with an Orca, a desktop and a session of its own:
  opening  the greeting, the menus, the status bar, a rejection, KP_Enter,
           a pick-up, a put-back, a press in the other ring, then every move
           of the first round and its end;
  round2 .. round5
           the rounds before played by the same keys with Orca turned off
           (the game's own counters on the accessibility bus say when a move
           has been made), Orca on again, then every move of that round told
           and its end; round5 ends with the game's;
  end      the game played so up to its last move, Orca on again, the last
           move told, then the game-over box, the name entry, the highscore
           table, flat review to its OK, and quitting.
Every part starts the same way (greeting, menus, a new game), and checks it.
TRANSCRIPT, if given, receives everything Orca said during the game.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from a11y_support import Popups, check, find, key, pump, run, settle, summary, wait_for, walk

SKIP = 77
# Orca's debug log, an outside contract: one line per utterance.
# What follows the quoted text (the voice, the speech settings) varies.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\s*(?:\[.*\]|\{.*\})?\s*$")
ROLE_BUTTON = "Druckknopf"
# How long Orca may take to say what it is waited for: six Orcas run beside
# the other suites, and on a busy machine a field has taken seconds.
SAY = 15

class Fatal(Exception):
    pass


class Transcript:
    """What Orca said, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self.seen = 0  # utterances before this were matched or passed over
        self._offset = 0
        self._raw = 0

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self._offset)
                chunk = log.read()
        except FileNotFoundError:
            return
        end = chunk.rfind("\n") + 1
        self._offset += len(chunk[:end].encode("utf-8", errors="replace"))
        for line in chunk[:end].splitlines():
            self._raw += 1
            m = SPOKEN.search(line)
            if m:
                self.lines.append(m.group(1))

    def follow(self, path):
        """From now on the log at `path` (another Orca's) grows."""
        self.read()
        self.path = path
        self._offset = 0

    def mark(self):
        self.read()
        self.seen = len(self.lines)

    def wait(self, pattern, seconds=10.0, what=None):
        """The first utterance since the mark that matches `pattern`; the mark
        moves past it. None (and a failed check) when none came in time."""
        regex = re.compile(pattern)
        end = time.monotonic() + seconds
        while True:
            self.read()
            for i in range(self.seen, len(self.lines)):
                if regex.search(self.lines[i]):
                    self.seen = i + 1
                    if what:
                        check(True, f"{what}: \"{self.lines[i]}\"")
                    return self.lines[i]
            if time.monotonic() >= end:
                if what:
                    check(False, f"{what}: nothing matching /{pattern}/ in {self.lines[self.seen:][-6:]}")
                return None
            time.sleep(0.03)

    def quiet(self, seconds=0.5, longest=5.0):
        """Waits until Orca has said nothing new for `seconds`."""
        end = time.monotonic() + longest
        self.read()
        count, since = len(self.lines), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.05)
            self.read()
            if len(self.lines) != count:
                count, since = len(self.lines), time.monotonic()
            elif time.monotonic() - since >= seconds:
                return

    def since(self, start):
        self.read()
        return self.lines[start:]


class Services:
    """The accessibility bus, speech-dispatcher and Orca, all inside the
    test's D-Bus session. Orca can be stopped and started again (a player
    who turns the screen reader off and on); what every Orca said goes into
    one transcript."""

    def __init__(self, tmp, env):
        self.tmp = tmp
        self.env = env
        self.procs = []
        self.orca = None
        self.logs = []
        self.transcript = None

    def start(self):
        env = self.env
        tmp = self.tmp
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(bus)
        address = wait_for(lambda: run("gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                                   "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"), 20)
        if not address:
            raise Fatal("the accessibility bus did not start")
        speech = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.procs.append(speech)
        socket = os.path.join(env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        if not wait_for(lambda: os.path.exists(socket), 20):
            raise Fatal("speech-dispatcher did not open its socket")

        self.prefs = os.path.join(tmp, "orca")
        os.makedirs(self.prefs)
        with open(os.path.join(self.prefs, "user-settings.conf"), "w") as f:
            # The speech server chosen: no first-run wizard.
            f.write('{"general": {"speechServerFactory": "speechdispatcherfactory", "firstStart": false},'
                    ' "profiles": {"default": {"profile": ["Default", "default"]}},'
                    ' "pronunciations": {}, "keybindings": {}}')

    def start_orca(self):
        """Orca started; returns its first utterance."""
        log = os.path.join(self.tmp, f"orca-{len(self.logs) + 1}.log")
        self.logs.append(log)
        # Orca's own start script, with its debug log written line by line
        # (it buffers it otherwise) and without its search for other Orcas
        # of this user, which are other tests' business.
        launcher = (
            "import runpy, sys\n"
            "log = sys.argv[1]\n"
            "sys.argv = ['orca'] + sys.argv[2:]\n"
            "script = runpy.run_path('/usr/bin/orca', run_name='orca_launcher')\n"
            "from orca import debug\n"
            "debug.debugLevel = debug.LEVEL_ALL\n"
            "debug.eventDebugLevel = debug.LEVEL_OFF\n"
            "debug.debugFile = open(log, 'w', buffering=1)\n"
            "script['main'].__globals__['otherOrcas'] = lambda: []\n"
            "sys.exit(script['main']())\n")
        out = open(log[:-len(".log")] + ".out", "w")
        self.orca = subprocess.Popen(["/usr/bin/python3", "-c", launcher, log, "-u", self.prefs], env=self.env,
                                     stdout=out, stderr=subprocess.STDOUT)
        if self.transcript is None:
            self.transcript = Transcript(log)
        else:
            self.transcript.follow(log)
        t = self.transcript
        t.mark()
        if not wait_for(lambda: os.path.exists(log) and os.path.getsize(log) > 0, 30):
            raise Fatal(f"Orca wrote no debug log (see {os.path.basename(out.name)})")
        first = t.wait(r".", 30)
        if first is None:
            t.read()
            raise Fatal("Orca's debug log has no line matching /SPEECH OUTPUT: '...'/ after "
                        f"{t._raw} lines: its format has changed, or Orca does not speak")
        return first

    def stop_orca(self):
        self.transcript.read()
        stop(self.orca)
        self.orca = None

    def kill_orca(self):
        """Orca ended at the end of the test. Its own goodbye is not judged,
        and on a loaded machine its shutdown has been seen to hang for
        more than ten seconds: it is killed."""
        if self.orca:
            self.orca.kill()
            self.orca.wait()
            self.orca = None

    def stop(self):
        self.kill_orca()
        for p in self.procs[::-1]:
            stop(p)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            print(f"{process.args[0]} did not end on SIGTERM within 10 s: killed", flush=True)
            process.kill()
            process.wait()


def german_locale(tmp):
    """de_DE.UTF-8 compiled into the test's own folder: Orca speaks German
    whatever the machine's locales are."""
    folder = os.path.join(tmp, "locale")
    os.makedirs(folder)
    subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(folder, "de_DE.UTF-8")],
                   check=True, capture_output=True, timeout=60)
    return folder


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in PARTS:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    part = sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) > 3 else ""
    if not os.environ.get("DISPLAY"):
        print("SKIP: no X server (run inside scripts/with-test-env)")
        return SKIP
    for tool in ("orca", "speech-dispatcher", "localedef", "xdotool", "gdbus"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is not installed (deps/debian-packages.txt has it)")
            return 1
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("FAIL: no D-Bus session (run inside dbus-run-session)")
        return 1
    import pyatspi

    tmp = tempfile.mkdtemp(prefix="rondelix-orca.")
    env = dict(os.environ)
    for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        env[name] = os.path.join(tmp, name.lower())
        os.makedirs(env[name])
    env["XDG_RUNTIME_DIR"] = os.path.join(tmp, "run")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    env["LOCPATH"] = german_locale(tmp)
    env.update(LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", LANGUAGE="de")
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("QT_SCALE_FACTOR", None)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    # pyatspi in this process reads the same bus as Orca.
    os.environ.update(XDG_RUNTIME_DIR=env["XDG_RUNTIME_DIR"])

    services = None
    game = None
    start_of_game = 0
    try:
        services = Services(tmp, env)
        services.start()
        first = services.start_orca()
        check(True, f"Orca speaks before the game starts: \"{first}\"")
        folder = os.path.join(tmp, "game")
        os.makedirs(folder)
        services.transcript.mark()
        start_of_game = services.transcript.seen
        game = subprocess.Popen([program], cwd=folder, env=env)
        play(services, pyatspi, game, part)
    except Fatal as e:
        check(False, str(e))
    finally:
        if services and services.transcript:
            said = services.transcript.since(start_of_game)
            print("--- what Orca said during the game ---")
            for line in said:
                print("  " + line)
            if keep:
                with open(keep, "w", encoding="utf-8") as f:
                    f.write("\n".join(said) + "\n")
        if services:
            services.kill_orca()
        if game:
            stop(game)
        if services:
            services.stop()
            # Orca's whole debug logs, where asked for (to see why a step
            # failed): each Orca's, one after the other.
            if os.environ.get("RONDELIX_ORCA_LOG"):
                with open(os.environ["RONDELIX_ORCA_LOG"], "wb") as whole:
                    for log in services.logs:
                        if os.path.exists(log):
                            with open(log, "rb") as part_log:
                                shutil.copyfileobj(part_log, whole)
        shutil.rmtree(tmp, ignore_errors=True)

    return summary()


RINGS = {1: "Innerer", 2: "Äußerer"}


class Board:
    """The board as the player has heard it: the fields' and the centre's
    names, read through the accessibility bus."""

    def __init__(self, pyatspi, frame):
        self.pyatspi = pyatspi
        self.frame = frame
        self.fields = {}
        for acc in walk(frame):
            for ring, word in RINGS.items():
                m = re.match(word + r" Ring, Position (\d): ", acc.name or "")
                if m:
                    self.fields[(ring, int(m.group(1)))] = acc
            if (acc.name or "").startswith("Zielsymbol: "):
                self.centre = acc
        self.cursor = None  # hidden until the first key

    def symbol(self, ring, position):
        return self.fields[(ring, position)].name.split(": ", 1)[1].split(",")[0]

    def target(self):
        return self.centre.name[len("Zielsymbol: "):]

    def layout(self):
        pump()
        return {f: self.symbol(*f) for f in self.fields}

    def keys_to(self, ring, position):
        """The arrow keys from the cursor to a field: the first key shows the
        cursor where it is (inner 8, or where it was)."""
        keys = []
        r, p = self.cursor or (1, 8)
        if self.cursor is None:
            keys.append("Down")
        if ring != r:
            keys.append("Up" if ring == 2 else "Down")
        steps = (position - p) % 8
        keys += ["Right"] * steps if steps <= 4 else ["Left"] * (8 - steps)
        return keys

    def walk_keys(self, ring, position):
        """keys_to, and the cursor is there."""
        keys = self.keys_to(ring, position)
        self.cursor = (ring, position)
        return keys


def mark_showing(pyatspi, frame, symbol):
    for acc in walk(frame):
        if acc.name == f"Haken: {symbol} passt":
            states = acc.getState()
            return states.contains(pyatspi.STATE_VISIBLE) and states.contains(pyatspi.STATE_SHOWING)
    return False


def matched_after(layout, piece, step):
    """How many symbols are matched after moving `piece` one step."""
    ring, p = piece
    q = (p - 1 + step) % 8 + 1
    after = dict(layout)
    after[(ring, p)], after[(ring, q)] = layout[(ring, q)], layout[(ring, p)]
    return sum(after[(1, i)] == after[(2, i)] for i in range(1, 9)), q


def choose_move(board, layout, target):
    """The move of the target's piece that leaves most symbols matched, but
    never all eight: the rounds are to be lost, so that the game ends. Of
    two such moves the one with fewer keys from the cursor: Orca reads every
    field the cursor passes."""
    best = None
    for piece in [f for f, s in layout.items() if s == target]:
        for step in (1, -1):
            count, to = matched_after(layout, piece, step)
            rank = (count, -len(board.keys_to(*piece)))
            if count < 8 and (best is None or rank > best[0]):
                best = (rank, piece, (piece[0], to))
    return best[1], best[2]


def close_by_flat_review(t, what):
    """Insert+KP_9 (flat review: the end of the window), KP_Divide (a left
    click on the item reviewed)."""
    t.mark()
    key("Insert+KP_Page_Up")
    t.wait(r"\bOK$", SAY, f"{what}: flat review ends on OK")
    t.mark()
    key("KP_Divide")


def menu(t, popups, alt, first_item):
    """Opens a menu by its access key, once Orca reads its first item."""
    for _ in range(4):
        # A key sent while Orca is still busy with what went before may
        # reach Qt only after its 100 ms wait for Orca, and a menu's access
        # key then misses its shortcut.
        t.quiet()
        t.mark()
        since = popups.mark()
        key(alt)
        # On a loaded machine the menu now and then closes as soon as it
        # has opened (Orca hears nothing of it): then at once again.
        end = time.monotonic() + 4
        while time.monotonic() < end and not popups.closed_again(since):
            if t.wait(first_item, 0.05):
                return
        key("Escape", "Escape")
    check(False, f"{alt} opens its menu")


PARTS = ("opening", "round2", "round3", "round4", "round5", "end")
LIVES = 5


class Game:
    """The running game as the player meets it: the board, the counters,
    and the transcript of what Orca said."""

    def __init__(self, t, pyatspi, frame, process, popups):
        self.t = t
        self.popups = popups
        self.pyatspi = pyatspi
        self.frame = frame
        self.process = process
        self.board = Board(pyatspi, frame)
        self.moves = find(frame, description="Züge")
        self.lives = find(frame, description="Leben")
        self.mark_checked = False

    def settled(self):
        settle(self.frame)

    def lives_left(self):
        pump()
        return int(self.lives.name.rsplit(" ", 1)[1])

    def moves_left(self):
        pump()
        return int(self.moves.name.rsplit(" ", 1)[1])


def start(t, pyatspi, process):
    """The greeting closed, "&Schwer" chosen and a new game started, as
    every part begins."""
    popups = Popups(pyatspi)
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for(lambda: next((a for a in desktop if a is not None and a.name == "rondelix"), None), 30)
    if not app:
        raise Fatal("the program is not on the accessibility bus")
    info = wait_for(lambda: find(app, role="dialog", name="Programminfo"), 20)
    frame = wait_for(lambda: find(app, role="frame", name="Rondelix V1.0"), 20)
    if not info or not frame:
        raise Fatal("the main window and the greeting did not appear")
    t.wait(r"Programminfo", 15, "the greeting is read when it opens")
    t.quiet()

    # The greeting closes only by its OK: here by its press action, what
    # Orca's click on it routes to (the highscore window is closed by flat
    # review and a click, the way the help tells).
    t.mark()
    ok = find(info, role="push button", name="OK")
    action = ok.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
    line = t.wait(r"Innerer Ring, Position 8: leer", SAY, "after the greeting: the main window and the board's field")
    check(line is not None and ROLE_BUTTON not in line, "the field is not called a button")

    # "&Optionen" > "Schwierigkeits&grad" > "&Schwer": 20 moves a round.
    # (On a loaded machine the first Alt key after a window's activation is
    # now and then lost: Escape and again.)
    menu(t, popups, "alt+o", r"Schwierigkeitsgrad")
    key("g")
    t.wait(r"Leicht", SAY)
    t.mark()
    key("s")
    t.wait(r"Position 8", SAY)
    menu(t, popups, "alt+s", r"^Neu")
    t.mark()
    key("n")
    t.wait(r"Benachrichtigung Neues Spiel\. Ziel: Strahlenkranz\. Züge: 20\.", SAY,
           "a new game is announced with its target and moves")

    game = Game(t, pyatspi, frame, process, popups)
    check(len(game.board.fields) == 16, "the sixteen fields are on the bus")
    if game.moves is None or game.lives is None:
        raise Fatal("the moves and lives counters are not on the bus")
    return game


def opening(game):
    """The board's first steps: the status bar, a rejection, Orca's own
    keypad key, a pick-up, a put-back, a press in the other ring, a move."""
    t, board = game.t, game.board
    # The first arrow key shows the cursor on the field that has the focus.
    key(*board.walk_keys(1, 8))

    # The status bar: Orca's "read status bar" (Insert + KP_Enter twice).
    t.mark()
    key("Insert+KP_Enter", "Insert+KP_Enter")
    line = t.wait(r"Züge: 20", SAY, "Orca finds the status bar")
    if line:
        count = " ".join(t.since(t.seen - 1)).count("Züge")
        check(count == 1, f"the moves counter is read once ({count})")

    layout = board.layout()
    target = board.target()
    not_target = next(f for f, s in layout.items() if s != target and f[0] == 1)

    # A rejection: a field that does not show the target.
    t.mark()
    key(*board.walk_keys(*not_target))
    t.wait(r"^Innerer Ring, Position %d: " % not_target[1], SAY, "the arrow keys read each field")
    key("space")
    t.wait(r"Benachrichtigung Ungültige Auswahl\.$", SAY, "a pick of the wrong symbol is told")

    # Pick-up, put back, pick-up again, a press in the other ring, the move.
    piece, to = choose_move(board, layout, target)
    t.mark()
    key(*board.walk_keys(*piece))
    as_target = t.wait(r": %s, Ziel" % target, SAY, "the target's field is read as the target")
    check(as_target is not None and ROLE_BUTTON not in as_target, "no field is called a button")

    # A keypad key Orca takes for itself never acts in the game: "Where am
    # I" (KP_Enter) on the target's field, three times, picks nothing up.
    # Then away and back: the program takes its keys in order, so anything
    # KP_Enter had done would be told before the field is read again, and
    # the field would not be read as before (but as held).
    start_of_keys = t.seen
    for _ in range(3):
        t.mark()
        key("KP_Enter")
        t.wait(r"von \d+", SAY)
    # (Away first, till Orca reads it: Orca says nothing of a focus that
    # has come back to where it was before it looked.)
    t.mark()
    key(*board.walk_keys(piece[0], piece[1] % 8 + 1))
    t.wait(r"^%s Ring, Position %d: " % (RINGS[piece[0]], piece[1] % 8 + 1), SAY)
    key(*board.walk_keys(*piece))
    back = t.wait(r"^%s Ring, Position %d: " % (RINGS[piece[0]], piece[1]), SAY)
    leaked = [line for line in t.since(start_of_keys)[:t.seen - start_of_keys] if "Benachrichtigung" in line]
    check(back is not None and back == as_target and not leaked and "gehalten" not in board.fields[piece].name,
          f"KP_Enter, which Orca consumed, does not press the field ({back!r}, {leaked})")

    t.mark()
    key("space")
    t.wait(r"Benachrichtigung Gültige Auswahl\. %s gehalten\.$" % target, SAY, "the pick-up is told with the held piece")
    key("space")
    t.wait(r"Benachrichtigung Rücknahme\.$", SAY, "putting it back is told")
    key("space")
    t.wait(r"Benachrichtigung Gültige Auswahl\.", SAY)
    other = (3 - piece[0], piece[1])
    key(*board.walk_keys(*other))
    key("space")
    t.wait(r"Benachrichtigung Fehler\.$", SAY, "a press in the other ring is told")
    key(*board.walk_keys(*to))
    line = t.wait(r"^%s Ring, Position %d: " % (RINGS[to[0]], to[1]), SAY)
    key("space")
    line = t.wait(r"Benachrichtigung Gültiger Zug\.", SAY, "the move is told")
    check(line is not None and "Züge: 19." in line and "Ziel: " in line,
          "after the move: the new target and the moves left")


def play_unheard(game, lives, moves=None):
    """Moves by the same keys, as quickly as the program takes them, until
    `lives` are left (and `moves` in that round, if given): the counters on
    the bus say when each move is made."""
    board = game.board
    for _ in range(LIVES * 20 + 1):
        game.settled()
        if game.lives_left() <= lives and (moves is None or game.moves_left() <= moves):
            return
        layout = board.layout()
        target = board.target()
        piece, to = choose_move(board, layout, target)
        before = game.moves.name
        key(*board.walk_keys(*piece), "space", *board.walk_keys(*to), "space", delay=12)
        if not wait_for(lambda: game.moves.name != before, 10):
            raise Fatal(f"moving {target} from {piece} to {to} did not count ({before}, {game.lives.name})")
    raise Fatal("the game did not come to its end")


def without_orca(game, services, lives, moves=None):
    """The moves up to `lives` (and `moves`) played with Orca off, and Orca
    on again. With Orca on, every key and every field the cursor passes
    waits its turn in Orca, half a second a move, however little the test
    waits for what it says: a hundred moves are more than the whole game's
    other checks."""
    services.stop_orca()
    play_unheard(game, lives, moves)
    first = services.start_orca()
    check(True, f"Orca is on again at {game.lives.name}, {game.moves.name}: \"{first}\"")


def play_heard(game, what):
    """Every move told until the round ends: the pick-up with the held
    piece, the move with what changed, and the round's end with points,
    lives and the new round, or the game's end. True at the game's end."""
    t, board = game.t, game.board
    lives = game.lives_left()
    # What Orca still has to say about the moves before is not this round's.
    t.quiet(0.5, 10)
    t.mark()
    for _ in range(25):
        layout = board.layout()
        target = board.target()
        piece, to = choose_move(board, layout, target)
        t.mark()
        key(*board.walk_keys(*piece), "space")
        if not t.wait(r"Benachrichtigung Gültige Auswahl\. %s gehalten\." % target, SAY):
            check(False, f"{what}: picking up {target} at {piece} is told")
            return False
        key(*board.walk_keys(*to), "space")
        line = t.wait(r"Benachrichtigung (Gültiger Zug\.|Runde verloren!|Runde gewonnen!|Spiel verloren)", SAY)
        if line is None:
            check(False, f"{what}: every move is told")
            return False
        matched = re.search(r"Gültiger Zug\. (\w+) passt\.", line)
        if matched and not game.mark_checked:
            # Its check mark appeared: flat review sees it as a tool that
            # has read the panel before would.
            game.mark_checked = True
            check(wait_for(lambda: mark_showing(game.pyatspi, game.frame, matched.group(1)), SAY),
                  f"the check mark of {matched.group(1)} is visible and showing to assistive tools")
        if "Runde verloren!" in line or "Runde gewonnen!" in line:
            check(re.search(r"Punkte: \d+\. Leben: %d\. Neue Runde\. Ziel: Strahlenkranz\. Züge: 20\." % (lives - 1),
                            line),
                  f"{what}: its end is told with points, lives and the new round: \"{line}\"")
            wait_for(lambda: board.target() == "Strahlenkranz", SAY)
            return False
        if "Spiel verloren" in line:
            check("Leben: 0." in line and "Züge: 0." in line and lives == 1, f"the game's end is told: \"{line}\"")
            return True
    check(False, f"{what} ends within its 20 moves")
    return False


def after_the_game(game):
    """The game-over box, the name entry, the highscore table, and quitting."""
    t = game.t
    t.wait(r"Leider haben Sie dieses Spiel verloren\. Sie haben insgesamt \d+ Punkte erspielt\.", SAY,
           "the game-over box is read")
    key("Return")
    t.wait(r"Highscoreeintrag", SAY, "the name entry is read")
    t.wait(r"Bitte Name angeben", SAY)
    key("O", "r", "c", "a", "Return")
    t.wait(r"\"Orca\" übernehmen\?", SAY, "the question about the name is read")
    t.mark()
    key("Return")
    t.wait(r"Rondelix V1\.0|Position \d", SAY, "back on the board after the boxes")

    # The highscore window, read when it opens.
    menu(t, game.popups, "alt+s", r"^Neu")
    t.mark()
    key("h")
    t.wait(r"Highscore Dialog.*1\. Orca, \d+ Punkte, 2\. leer, 0 Punkte", SAY, "the highscore table is read on opening")
    t.quiet()
    close_by_flat_review(t, "the highscore window")
    t.wait(r"Position \d", SAY, "after the highscore window: the board's field")

    # Quitting by Alt+F4, the window manager's close: the question is read,
    # Return answers it. (The menus were used above.)
    t.quiet()
    t.mark()
    key("alt+F4")
    t.wait(r"Programm beenden\?", SAY, "the question on quitting is read")
    t.quiet()
    # Return again only while the box is still there: a key that came to
    # Qt while Orca was busy can be lost (see menu()).
    ended = False
    for _ in range(3):
        key("Return")
        ended = wait_for(lambda: game.process.poll() is not None, 5)
        if ended:
            break
    check(ended, "Return answers Yes and the program ends")


def play(services, pyatspi, process, part):
    game = start(services.transcript, pyatspi, process)
    if part == "opening":
        opening(game)
        play_heard(game, "the first round")
        return
    if part == "end":
        # Orca on again for the last move, which ends the game.
        without_orca(game, services, 1, 1)
        if check(play_heard(game, "the last move") and game.lives_left() == 0, "the game was played to its end"):
            after_the_game(game)
        return
    # roundN: the rounds before it with Orca off, then that round told move
    # by move.
    number = int(part[len("round"):])
    without_orca(game, services, LIVES + 1 - number)
    check(game.lives_left() == LIVES + 1 - number, f"round {number} begins with {LIVES + 1 - number} lives")
    over = play_heard(game, f"round {number}")
    if number == LIVES:
        check(over, f"the game was played to its end ({number} rounds)")
    else:
        check(not over and game.lives_left() == LIVES - number, f"round {number} is lost and the game goes on")


if __name__ == "__main__":
    sys.exit(main())
