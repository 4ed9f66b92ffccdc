#!/usr/bin/python3
"""The calendar as AT-SPI shows it to a screen reader, driven with keys like a user of one.
Run inside tests/a11y/session.sh with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.
  atspi_test.py              the whole tour on a date whose door holds a verse (5 December)
  atspi_test.py --start-only the tree and where the focus starts (for dates without a door to open)"""

import os
import sys

import pyatspi

from a11y_support import (STATE_WORD, Calendar, Checks, centre, children, covers, describe,
                          door_number, extents, find_application, has_state, move_pointer,
                          names_door, overlaps, press, print_tree, read_text_file, today,
                          wait_until, words, workdir_file)

# How long the calendar may take to answer a key or an action.
ANSWER_SECONDS = 2


def check_tree(checks, calendar, day):
    checks.check("the application has the frame 'Flockenpforte'",
                 calendar.frame is not None and calendar.frame.name == "Flockenpforte",
                 describe(calendar.frame))
    doors = calendar.doors()
    checks.check("the doors are 24 push buttons named with their numbers, in order",
                 [door_number(door) for door in doors] == list(range(1, 25)),
                 str([door.name for door in doors]))
    checks.check("every door describes itself with its hint",
                 all(door.description for door in doors),
                 str([door.name for door in doors if not door.description]))
    for name, role in (("Vers", "text"), ("Bild", "image")):
        part = calendar.part(name)
        checks.check(f"the panel '{name}' is there and not showing at the start",
                     part is not None and not has_state(part, pyatspi.STATE_SHOWING),
                     describe(part))
        checks.check(f"the panel '{name}' has the role {role}",
                     part is not None and part.getRoleName() == role, describe(part))
    if 1 <= day <= 24:
        openable = [door_number(door) for door in doors
                    if has_state(door, pyatspi.STATE_SENSITIVE)]
        checks.check(f"on {day} December the doors from {day} on can be opened, those before not",
                     openable == list(range(day, 25)), f"openable: {openable}")

    checks.check("each door's name holds its number and a state word",
                 all(names_door(door.name, door_number(door)) and STATE_WORD.search(door.name)
                     for door in doors),
                 str([door.name for door in doors[:3]]))
    checks.check("every door can take the focus",
                 doors and all(has_state(door, pyatspi.STATE_FOCUSABLE) for door in doors))


def start_door(calendar, day):
    """Today's door if it can be opened, else door 1."""
    door = calendar.door(day) if 1 <= day <= 24 else None
    return day if door is not None and has_state(door, pyatspi.STATE_SENSITIVE) else 1


def check_start(checks, calendar, first):
    day = today()
    on_start = wait_until(lambda: calendar.focused_door() == first, ANSWER_SECONDS)
    checks.check(f"at the start on {day} December the focus is on door {first}", on_start,
                 f"focus on {describe(calendar.focused())}")


def check_focus_moves(checks, calendar, first):
    """Tab walks the doors up to 24, Shift+Tab down to 1, and Tab up to `first` again."""
    press("Tab")
    moved = wait_until(lambda: calendar.focused_door() == first + 1, ANSWER_SECONDS)
    checks.check(f"Tab moves the focus from door {first} to door {first + 1}", moved,
                 f"focus on {describe(calendar.focused())}")
    press("shift+Tab")
    back = wait_until(lambda: calendar.focused_door() == first, ANSWER_SECONDS)
    checks.check(f"Shift+Tab moves it back to door {first}", back,
                 f"focus on {describe(calendar.focused())}")
    if not (moved and back):
        return
    walks = (("Tab", range(first + 1, 25)), ("shift+Tab", range(23, 0, -1)),
             ("Tab", range(2, first + 1)))
    walked, expected = [], []
    for key, numbers in walks:
        for number in numbers:
            press(key)
            wait_until(lambda: calendar.focused_door() == number, ANSWER_SECONDS)
            walked.append(calendar.focused_door())
            expected.append(number)
    checks.check(f"Tab walks the doors up to 24 in number order, Shift+Tab down to 1, and Tab "
                 f"back up to {first}", walked == expected, f"walked {walked}")


def check_verse_opens_and_closes(checks, calendar, day):
    """Enter or Space on today's door shows its verse with the focus; Escape, Enter or Space
    closes it and gives the focus back to the door."""
    verse = calendar.part("Vers")
    verse_file = workdir_file(f"texte/tag{day}.txt")
    cases = (("Return", "Escape"), ("space", "Return"), ("Return", "space"))
    for case, (open_key, close_key) in enumerate(cases):
        if calendar.focused_door() != day:
            checks.check(f"{open_key} opens door {day} and {close_key} closes its verse", False,
                         f"not tried: the focus is on {describe(calendar.focused())}")
            continue
        press(open_key)
        shown = wait_until(lambda: calendar.showing(verse), ANSWER_SECONDS)
        checks.check(f"{open_key} on door {day} shows the verse", shown)
        if not shown:
            continue
        focused = wait_until(lambda: calendar.focused() == verse, ANSWER_SECONDS)
        checks.check(f"after {open_key} the verse has the focus", focused,
                     f"focus on {describe(calendar.focused())}")
        if case == 0:
            checks.check(f"{open_key} on door {day} wrote texte/tag{day}.txt",
                         os.path.isfile(verse_file))
            check_verse_text(checks, verse, verse_file)
            check_covered_doors(checks, calendar, verse)
        press(close_key)
        closed = wait_until(lambda: not calendar.showing(verse), ANSWER_SECONDS)
        checks.check(f"{close_key} closes the verse", closed)
        back = wait_until(lambda: calendar.focused_door() == day, ANSWER_SECONDS)
        checks.check(f"after {close_key} the focus is back on door {day}", back,
                     f"focus on {describe(calendar.focused())}")


def check_verse_text(checks, verse, verse_file):
    try:
        text = verse.queryText().getText(0, -1)
    except NotImplementedError:
        text = None
    checks.check("the verse reads as the text of texte/tag*.txt through the Text interface",
                 text is not None and os.path.isfile(verse_file)
                 and words(text) == words(read_text_file(verse_file)),
                 "no Text interface" if text is None else repr(text[:60]))


def check_covered_doors(checks, calendar, panel):
    """The doors the panel covers wholly are out of sight; one whose number shows in part beside
    it can be reached, as the mouse reaches it."""
    box = extents(panel)
    covered = [door for door in calendar.doors() if covers(box, extents(door))]
    still_showing = [door.name for door in covered if has_state(door, pyatspi.STATE_SHOWING)]
    checks.check("the doors the shown panel covers wholly are not showing",
                 bool(covered) and not still_showing, f"showing: {still_showing}")
    beside = [door for door in calendar.doors()
              if overlaps(extents(door), box) and not covers(box, extents(door))]
    hidden = [door.name for door in beside if not has_state(door, pyatspi.STATE_SHOWING)]
    checks.check("the doors whose number shows in part beside the panel are showing",
                 bool(beside) and not hidden, f"not showing: {hidden}")


def check_arrows(checks, calendar, first):
    """Each arrow key moves the focus to a door that lies that way (within 60 degrees of the
    arrow), where there is one, and stays where there is none."""
    directions = {"Right": (1, 0), "Down": (0, 1), "Left": (-1, 0), "Up": (0, -1)}
    for key, (dx, dy) in directions.items():
        start = calendar.focused()
        if start is None or start.getRole() != pyatspi.ROLE_PUSH_BUTTON:
            checks.check(f"{key} moves the focus to a door that lies that way", False,
                         f"not tried: the focus is on {describe(start)}")
            continue
        sx, sy = centre(start)

        def ahead(door):
            x, y = centre(door)
            along = (x - sx) * dx + (y - sy) * dy
            across = abs((x - sx) * dy) + abs((y - sy) * dx)
            return along > 0 and 4 * across <= 7 * along

        any_ahead = any(ahead(door) for door in calendar.doors())
        press(key)
        if any_ahead:
            wait_until(lambda: calendar.focused() not in (None, start), ANSWER_SECONDS)
        now = calendar.focused()
        ok = (now is not None and now.getRole() == pyatspi.ROLE_PUSH_BUTTON
              and (ahead(now) if any_ahead else now == start))
        checks.check(f"{key} moves the focus to a door that lies that way", ok,
                     f"from {describe(start)} to {describe(now)}")


def check_actions(checks, calendar, day):
    """The doors' and panels' press actions, as a screen reader's review mode uses them."""
    verse = calendar.part("Vers")
    picture = calendar.part("Bild")
    for number in (day - 1, day + 1):
        if not 1 <= number <= 24:
            continue
        calendar.door(number).queryAction().doAction(0)
        opened = wait_until(lambda: calendar.showing(verse) or calendar.showing(picture)
                            or os.path.exists(workdir_file(f"texte/tag{number}.txt")),
                            ANSWER_SECONDS / 2)
        checks.check(f"the press action of door {number} opens nothing on {day} December",
                     not opened)
    door = calendar.door(day)
    action = door.queryAction()
    checks.check("a door's first action is 'Press'", action.getName(0) == "Press",
                 action.getName(0))
    action.doAction(0)
    shown = wait_until(lambda: calendar.showing(verse), ANSWER_SECONDS)
    checks.check(f"the press action of door {day} shows the verse 'Vers'", shown)
    checks.check(f"the press action of door {day} wrote texte/tag{day}.txt",
                 os.path.isfile(workdir_file(f"texte/tag{day}.txt")))
    verse.queryAction().doAction(0)
    checks.check("the press action of the shown verse closes it",
                 wait_until(lambda: not calendar.showing(verse), ANSWER_SECONDS))


def check_hint(checks, calendar, day):
    """A hint appears on a timer once the pointer rests on a door: the calendar's timers run on
    the fixed date."""
    door = calendar.door(day)
    x, y = centre(door)
    move_pointer(int(x), int(y))

    def hint():
        calendar.refresh()
        return [window for window in children(calendar.application)
                if window != calendar.frame and has_state(window, pyatspi.STATE_SHOWING)
                and window.name == door.description]

    checks.check(f"resting the pointer on door {day} shows its hint",
                 wait_until(hint, 5), door.description)
    press("shift")
    checks.check("a key typed takes the hint away: the keys reach the calendar",
                 wait_until(lambda: not hint(), ANSWER_SECONDS))
    move_pointer(0, 0)


def main():
    start_only = sys.argv[1:] == ["--start-only"]
    checks = Checks()
    day = today()
    calendar = Calendar(find_application(int(os.environ["FP_A11Y_PID"])))
    if calendar.frame is None:
        print_tree(calendar.application)
        checks.check("the application has a frame", False)
        return checks.finish()
    print_tree(calendar.frame)

    first = start_door(calendar, day)
    groups = [(check_tree, day), (check_start, first)]
    if not start_only:
        groups += [(check_focus_moves, first), (check_verse_opens_and_closes, day),
                   (check_arrows, first), (check_actions, day), (check_hint, day)]
    for group, argument in groups:
        try:
            group(checks, calendar, argument)
        except Exception as error:  # one broken group must not hide the others' results
            checks.check(f"{group.__name__} ran to its end", False, repr(error))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
