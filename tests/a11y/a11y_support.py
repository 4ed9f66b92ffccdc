"""What the screen-reader tests share: the tally of checks, key presses, and the calendar's
accessible tree as AT-SPI shows it. Runs in the system python, which has pyatspi, inside
tests/a11y/session.sh, whose variables (FP_A11Y_*) it reads."""

import os
import re
import subprocess
import sys
import time

import pyatspi

# How long a key takes from down to up: shorter taps are sometimes lost by the screen reader.
KEY_HOLD_SECONDS = 0.12


class Checks:
    """Counts checks and prints one line each: ok or FAIL."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, what, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok   {what}", flush=True)
            return True
        suffix = f": {detail}" if detail else ""
        self.failed += 1
        print(f"FAIL {what}{suffix}", flush=True)
        return False

    def finish(self):
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 else 1


def wait_until(condition, seconds, step=0.1):
    """The first true value of condition() within `seconds`, or the last false one."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(step)


def press(key):
    """One key as a user types it, with xdotool names: Tab, shift+Tab, Return, space, Escape."""
    subprocess.run(["xdotool", "keydown", key, "sleep", str(KEY_HOLD_SECONDS), "keyup", key],
                   check=True, timeout=10)


def move_pointer(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True, timeout=10)


def today():
    """The day of December the calendar sees (the session's fixed date)."""
    year, month, day = (int(part) for part in os.environ["FP_A11Y_DATE"].split("-"))
    if month != 12:
        sys.exit(f"the tests expect a December date, not {os.environ['FP_A11Y_DATE']}")
    return day


def workdir_file(relative):
    return os.path.join(os.environ["FP_A11Y_WORKDIR"], relative)


def read_text_file(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def words(text):
    """The text with line ends and runs of spaces made single spaces."""
    return " ".join(text.split())


# --- The accessible tree ---------------------------------------------------------------------

def has_state(accessible, state):
    return accessible.getState().contains(state)


def states_of(accessible):
    return sorted(pyatspi.stateToString(state) for state in accessible.getState().getStates())


def describe(accessible):
    if accessible is None:
        return "nothing"
    return f"{accessible.getRoleName()} '{accessible.name}'"


def find_application(pid, seconds=20):
    """The calendar's application on the accessibility bus."""
    def found():
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == pid:
                return application
        return None
    application = wait_until(found, seconds, step=0.2)
    if application is None:
        sys.exit(f"no application with process id {pid} on the accessibility bus")
    return application


def children(accessible):
    return [child for child in accessible if child is not None]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def print_tree(accessible, depth=0):
    description = f" - {accessible.description}" if accessible.description else ""
    print(f"{'  ' * depth}{describe(accessible)} [{' '.join(states_of(accessible))}]{description}")
    for child in children(accessible):
        print_tree(child, depth + 1)


class Calendar:
    """The calendar's frame and its parts, read afresh from the bus at each question."""

    DOOR_COUNT = 24

    def __init__(self, application):
        self.application = application
        frames = [child for child in children(application)
                  if child.getRole() == pyatspi.ROLE_FRAME]
        self.frame = frames[0] if frames else None

    def refresh(self):
        self.application.clear_cache()

    def area(self):
        """The element that holds the doors: the parent of the push buttons."""
        for accessible in descendants(self.frame):
            if any(child.getRole() == pyatspi.ROLE_PUSH_BUTTON for child in children(accessible)):
                return accessible
        return None

    def doors(self):
        area = self.area()
        if area is None:
            return []
        return [child for child in children(area) if child.getRole() == pyatspi.ROLE_PUSH_BUTTON]

    def door(self, number):
        for door in self.doors():
            if door_number(door) == number:
                return door
        return None

    def part(self, name):
        area = self.area()
        for child in children(area) if area is not None else []:
            if child.name == name:
                return child
        return None

    def focused(self):
        """The innermost element of the frame that has the keyboard focus."""
        self.refresh()
        innermost = None
        for accessible in descendants(self.frame):
            if has_state(accessible, pyatspi.STATE_FOCUSED):
                innermost = accessible
        return innermost

    def focused_door(self):
        focused = self.focused()
        if focused is None or focused.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            return None
        return door_number(focused)

    def showing(self, accessible):
        self.refresh()
        return has_state(accessible, pyatspi.STATE_SHOWING)


def door_number(door):
    """The number in a door's name ("Tür 5, heute"), or None."""
    match = re.search(r"(?<!\d)(\d+)(?!\d)", door.name or "")
    return int(match.group(1)) if match else None


def names_door(text, number):
    """Whether a text names door `number`: the number on its own, not part of a longer one."""
    return re.search(rf"(?<!\d){number}(?!\d)", text) is not None


# A word of at least three letters: the door's state beside its number.
STATE_WORD = re.compile(r"[A-Za-zÄÖÜäöüß]{3,}")


def centre(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width / 2, extents.y + extents.height / 2


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def covers(outer, inner):
    (ox, oy, ow, oh), (ix, iy, iw, ih) = outer, inner
    return ix >= ox and iy >= oy and ix + iw <= ox + ow and iy + ih <= oy + oh


def overlaps(first, second):
    (ax, ay, aw, ah), (bx, by, bw, bh) = first, second
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah
