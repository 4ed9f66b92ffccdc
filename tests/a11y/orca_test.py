#!/usr/bin/python3
"""What the screen reader speaks while a user drives the calendar with keys only.
Run inside `tests/a11y/session.sh --orca` on a date whose door holds a verse (5 December), or with
--picture on 24 December, whose door shows a picture that hides the door's own number.
The screen reader's debug log is complete only once it has ended, so the keys are pressed first,
their times noted, the screen reader ended, and its speech then told apart by those times."""

import os
import re
import signal
import sys
import time

from a11y_support import Checks, names_door, press, read_text_file, today, wait_until, workdir_file

# The keys in order: what a user calls each (unique within the walk), its xdotool name, and the
# word the screen reader echoes when it hears it (None: not checked).
VERSE_DAY_STEPS = (
    ("Tab", "Tab", "tab"), ("Shift+Tab", "shift+Tab", "shift"),
    # Today's door 5 lies at the right edge: Right has nowhere to go and says so.
    ("Right with no door there", "Right", None),
    ("Enter", "Return", "return"), ("Down in the verse", "Down", None),
    ("Ctrl+End in the verse", "ctrl+End", None), ("Escape", "Escape", "escape"),
    # A door still to come and a missed one say why they stay shut.
    ("Tab to tomorrow", "Tab", None), ("Enter on tomorrow", "Return", None),
    ("Shift+Tab back", "shift+Tab", None), ("Shift+Tab to yesterday", "shift+Tab", None),
    ("Enter on yesterday", "Return", None),
    # The menu walk: every title and item the user reaches is heard, and nothing of the area in
    # between; F10 drops no menu.
    ("F10", "F10", None), ("Right", "Right", None), ("Right again", "Right", None),
    ("Down", "Down", None), ("Escape from the menu", "Escape", None),
    ("Left to Einstellungen", "Left", None), ("Down into Einstellungen", "Down", None),
    ("Enter switches hints off", "Return", None),
    ("F10 again", "F10", None), ("Right to Einstellungen", "Right", None),
    ("Down to the switched-off item", "Down", None), ("Escape from that menu", "Escape", None),
    ("Escape from the menu bar", "Escape", None),
    # A panel closed while the focus is on a door, not on the panel.
    ("Tab to today again", "Tab", None), ("Enter again", "Return", None),
    ("Tab out of the verse", "Tab", None), ("Escape on a door", "Escape", None))
PICTURE_DAY_STEPS = (("Enter", "Return", None), ("Escape", "Escape", None))

# The exit status when the screen reader was gone before the test asked it to end: the run is
# worth another try.
ENDED_FROM_OUTSIDE = 75

# One record of the debug log: its time of day, then the text up to the next record.
RECORD = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - (.*?)(?=^\d\d:\d\d:\d\d\.\d+ - |\Z)",
                    re.MULTILINE | re.DOTALL)
# What is spoken, in quotes, followed by the voice it is spoken in.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{[^{}]*\}|\S*)\s*$", re.DOTALL)


def in_order(words, within):
    """Whether `words` appear in `within` in this order, other words between them allowed."""
    rest = iter(within)
    return all(word in rest for word in words)


def seconds_of_day(moment):
    local = time.localtime(moment)
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + moment % 1


def speech_of(log_text):
    """(seconds of the day, spoken text, the log's own line) of every SPEECH OUTPUT record."""
    spoken = []
    for match in RECORD.finditer(log_text):
        hours, minutes, seconds, body = match.groups()
        said = SPOKEN.match(body.strip())
        if said:
            at = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
            spoken.append((at, said.group(1), match.group(0).strip()))
    return spoken


def size_of(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return -1


def wait_for_quiet(spoken_file, at_least=1.0, quiet=0.8, at_most=6.0):
    """Until the speech server has heard nothing new for `quiet` seconds."""
    start = time.monotonic()
    last_size, last_change = size_of(spoken_file), start
    while time.monotonic() - start < at_most:
        time.sleep(0.1)
        size = size_of(spoken_file)
        now = time.monotonic()
        if size != last_size:
            last_size, last_change = size, now
        elif now - start >= at_least and now - last_change >= quiet:
            return


def end_screen_reader(pid):
    """Asks the screen reader to end, which it does once its main loop next gets an event: a
    key press that the calendar ignores gives it one."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        # `orca --replace` run by the same user anywhere on the machine ends every other one.
        print("the screen reader was ended from outside during the test")
        sys.exit(ENDED_FROM_OUTSIDE)
    for _ in range(5):
        if wait_until(lambda: not os.path.exists(f"/proc/{pid}"), 2):
            return True
        press("shift")
    return False


def main():
    checks = Checks()
    day = today()
    spoken_file = os.environ["FP_A11Y_SPOKEN"]
    picture_day = "--picture" in sys.argv[1:]
    steps = PICTURE_DAY_STEPS if picture_day else VERSE_DAY_STEPS

    # What it says as the calendar comes up, then after each key.
    wait_for_quiet(spoken_file, at_least=2.0)
    pressed = []
    for name, key, _ in steps:
        pressed.append((name, seconds_of_day(time.time())))
        press(key)
        wait_for_quiet(spoken_file)
    stopped = seconds_of_day(time.time())
    if not end_screen_reader(int(os.environ["FP_A11Y_ORCA_PID"])):
        checks.check("the screen reader ends when asked", False)
        return checks.finish()

    speech = speech_of(read_text_file(os.environ["FP_A11Y_ORCA_LOG"]))
    bounds = [("start", 0.0)] + pressed + [("end", stopped)]
    heard = {}
    for (name, begin), (_, end) in zip(bounds, bounds[1:]):
        heard[name] = [(text, line) for at, text, line in speech if begin <= at < end]
        print(f"Orca {'at the start' if name == 'start' else 'after ' + name}:")
        for _, line in heard[name] or [(None, "  (nothing)")]:
            print(f"  {line}")

    def said(step):
        return " | ".join(text for text, _ in heard[step])

    checks.check("at the start Orca speaks the frame 'Flockenpforte'",
                 "Flockenpforte frame" in said("start"), said("start"))
    checks.check("at the start Orca says the date and how the doors stand",
                 f"{day}. Dezember: heute Tür {day}" in said("start")
                 and "verpasst" in said("start"), said("start"))
    if picture_day:
        checks.check("after Enter on the picture's door Orca speaks what the picture shows",
                     "Weihnachtsbaum" in said("Enter"), said("Enter"))
        checks.check(f"closing the picture returns to door {day}, whose number it hid",
                     any(names_door(text, day) for text, _ in heard["Escape"]), said("Escape"))
        return checks.finish()
    server_heard = read_text_file(spoken_file) if os.path.exists(spoken_file) else ""
    # Orca speaks some punctuation as words ("..." as "dot dot dot"): the words must arrive in order.
    server_words = re.findall(r"\w+", server_heard)
    checks.check("what Orca spoke at the start reached the speech server",
                 heard["start"] and all(in_order(re.findall(r"\w+", text), server_words)
                                        for text, _ in heard["start"]),
                 server_heard[:300])

    for step, _, echo in steps:
        if echo is not None:
            checks.check(f"Orca hears {step} (it echoes '{echo}')",
                         any(echo in text.lower() for text, _ in heard[step]), said(step))
    for step, door in (("start", day), ("Tab", day + 1), ("Shift+Tab", day), ("Escape", day)):
        when = "at the start" if step == "start" else f"after {step}"
        checks.check(f"{when} Orca speaks door {door}",
                     any(names_door(text, door) for text, _ in heard[step]), said(step))
    verse_file = workdir_file(f"texte/tag{day}.txt")
    lines = read_text_file(verse_file).splitlines() if os.path.exists(verse_file) else []
    spoken = " ".join(said("Enter").split())
    checks.check("after Enter Orca speaks 'Vers' and every line of the verse",
                 bool(lines) and "Vers" in said("Enter")
                 and all(" ".join(line.split()) in spoken for line in lines if line.strip()),
                 said("Enter"))

    # The verse by line: Down speaks the second line, and only that; Ctrl+End the last one.
    verse_lines = [" ".join(line.split()) for line in lines if line.strip()]
    down = " ".join(said("Down in the verse").split())
    checks.check("Down in the verse speaks its second line",
                 len(verse_lines) > 1 and verse_lines[1] in down and verse_lines[0] not in down,
                 said("Down in the verse"))
    to_end = " ".join(said("Ctrl+End in the verse").split())
    checks.check("Ctrl+End in the verse speaks its last line",
                 len(verse_lines) > 1 and verse_lines[-1] in to_end
                 and verse_lines[1] not in to_end, said("Ctrl+End in the verse"))
    checks.check("the verse's first line is spoken once as it opens",
                 bool(verse_lines) and spoken.count(verse_lines[0]) == 1, said("Enter"))

    # Refusals: the reason, at once, with the door's number and the truth of the day.
    for step, reason in (("Enter on tomorrow", f"Tür {day + 1} lässt sich erst am {day + 1}. "
                                               "Dezember öffnen."),
                         ("Enter on yesterday", f"Tür {day - 1} wurde verpasst und bleibt für "
                                                "immer zu."),
                         ("Right with no door there", "Keine Tür weiter rechts."),
                         ("Escape on a door", "Vers geschlossen.")):
        checks.check(f"after {step} Orca says '{reason}'", reason in said(step), said(step))

    # The menu walk: each step speaks its title or item, and the last thing said is not the area.
    for step, item in (("F10", "Datei"), ("Right", "Einstellungen"), ("Right again", "Hilfe"),
                       ("Down", "Hilfe"), ("Left to Einstellungen", "Einstellungen"),
                       ("Down into Einstellungen", "Hints anzeigen"),
                       ("Down to the switched-off item", "Hints anzeigen")):
        checks.check(f"after {step} Orca speaks '{item}'", item in said(step), said(step))
        last = heard[step][-1][0] if heard[step] else ""
        checks.check(f"after {step} the last thing Orca says is not the calendar area",
                     "Flockenpforte" not in last and "filler" not in last, last)
    checks.check("F10 drops no menu: its only item 'Verlassen' is not heard",
                 "Verlassen" not in said("F10"), said("F10"))
    # As a check box of its menu (Orca's English or German words for its state).
    switched_on = said("Down into Einstellungen")
    checks.check("'Hints anzeigen' switched on is spoken as checked",
                 "Hints anzeigen" in switched_on
                 and re.search(r"\b(checked|aktiviert)\b", switched_on) is not None
                 and re.search(r"not checked|nicht aktiviert", switched_on) is None, switched_on)
    switched_off = said("Down to the switched-off item")
    checks.check("'Hints anzeigen' switched off is spoken as not checked",
                 "Hints anzeigen" in switched_off
                 and re.search(r"not checked|nicht aktiviert", switched_off) is not None,
                 switched_off)
    checks.check("after the menu bar closes Orca is back on the door",
                 any(names_door(text, day - 1) for text, _ in heard["Escape from the menu bar"]),
                 said("Escape from the menu bar"))
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
