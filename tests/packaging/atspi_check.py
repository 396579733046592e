#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays Zaprion through AT-SPI, as a screen reader user would, and checks what it is told.

Runs inside a D-Bus session with the accessibility bus up and DISPLAY set (run-atspi.sh).
Usage: atspi_check.py <program>
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

TIME_TEXT = re.compile(r"^\d+:\d\d\.\d\d$")


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


def poll(probe, what, timeout=15.0):
    """Calls probe until it gives something true; AT-SPI answers arrive after the fact."""
    end = time.monotonic() + timeout
    error = None
    while True:
        try:
            value = probe()
        except Failure:
            raise
        except Exception as e:  # an object that vanished between two calls
            value, error = None, e
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what + (f" (last error: {error})" if error else ""))
        time.sleep(0.05)


def fresh(acc):
    acc.clearCache()
    return acc


def find(root, role, name=None):
    def match(acc):
        return (acc is not None and acc.getRoleName() == role
                and (name is None or acc.name == name)
                and acc.getState().contains(pyatspi.STATE_SHOWING))
    return pyatspi.findDescendant(fresh(root), match, True)


def find_all(root, role):
    return pyatspi.findAllDescendants(fresh(root), lambda a: a is not None and a.getRoleName() == role)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def window(app, role, title):
    for top in fresh(app):
        if top is not None and top.getRoleName() == role and top.name == title \
                and top.getState().contains(pyatspi.STATE_SHOWING):
            return top
    return None


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def text_of(acc):
    text = fresh(acc).queryText()
    return text.getText(0, text.characterCount)


def click_at(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                   check=True)


PLACE_TEXT = re.compile(r"^(\d+)(?:st|nd|rd|th), (?:(.*), )?(\d+:\d\d\.\d\d)$")


def hall_of_fame(hall):
    """The places as a screen reader reads them: ten lines, one a place, in order, each
    "1st, Ann, 0:00.95", and no loose label ("Ann", ":-", "0:00.95") beside them."""
    frame = find(hall, "panel", "Top Ten Times") or find(hall, "grouping", "Top Ten Times")
    check(frame is not None, "the Hall of Fame has its frame Top Ten Times")
    read = [child.name for child in fresh(frame)]
    print("Hall of Fame reads:", read, flush=True)
    places = [PLACE_TEXT.match(line) for line in read]
    check(len(read) == 10 and all(places), "the Hall of Fame reads ten places, one a line")
    check([int(place.group(1)) for place in places] == list(range(1, 11)),
          "the places are read in order")
    check(all(fresh(child).childCount == 0 for child in fresh(frame)),
          "no place is read part by part")
    return [(int(p.group(1)), p.group(2) or "", p.group(3)) for p in places]


def choose(app, main_window, menu_name, item_name):
    """Opens a menu and clicks an item at its place on the screen. Triggering the item over
    AT-SPI would wait for the modal dialog it opens to close."""
    menu = poll(lambda: find(main_window, "menu item", menu_name), "the menu " + menu_name)
    action = menu.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("ShowMenu") if "ShowMenu" in names else 0)
    click_at(poll(lambda: find(app, "menu item", item_name), "the menu item " + item_name))


def main(program):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    game = subprocess.Popen([program], env=env)
    try:
        run(game)
    finally:
        game.terminate()
        game.wait(10)


def run(game):
    def joined():
        if game.poll() is not None:
            raise Failure(f"the program ended with {game.returncode} before joining the bus")
        return application("zaprion")
    app = poll(joined, "the program on the accessibility bus")
    main_window = poll(lambda: window(app, "frame", "Zaprion"), "the main window")
    print("found", app.name, "with window", main_window.name, flush=True)

    target = poll(lambda: find(main_window, "push button", "Target"), "the target by its name")
    time_disp = find(main_window, "text", "Time")
    check(time_disp is not None, "the time display is named Time")
    check(fresh(target).description == "Start New Game", "the idle target says Start New Game")
    check(find(main_window, "label", "Red light") is not None
          or find(main_window, "image", "Red light") is not None, "the light says Red light")
    check(text_of(time_disp) == "!! Zaprion !!", "the display reads !! Zaprion !!")
    for name in ("Exit", "How to Play", "About Zaprion"):
        check(find(main_window, "push button", name) is not None, "button " + name)

    # With no window manager nobody activates the window: give it the keyboard focus, which
    # the target holds within it, and start the game with Space.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zaprion$", "windowfocus"],
                   check=True)
    poll(lambda: fresh(target).getState().contains(pyatspi.STATE_FOCUSED), "focus on the target")
    print("ok: the target has the keyboard focus", flush=True)
    subprocess.run(["xdotool", "key", "space"], check=True)
    poll(lambda: fresh(target).description == "Get Ready", "Get Ready on the target")
    print("ok: Space on the target starts the game: it says Get Ready", flush=True)
    light = poll(lambda: find(main_window, "label", "Green light")
                 or find(main_window, "image", "Green light"), "the green light", timeout=5)
    check(light is not None, "the light turns to Green light")
    check(fresh(target).description == "Target", "the target during the count says Target")
    shown = poll(lambda: TIME_TEXT.match(text_of(time_disp)) and text_of(time_disp),
                 "a running time in the display")
    print("ok: the display reads a running time,", shown, flush=True)
    press(target)

    # A reaction of a few tenths of a second beats the default table: the name entry opens.
    entry = poll(lambda: window(app, "dialog", "Congratulations!!"), "the name entry dialog")
    check(fresh(time_disp) is not None and text_of(time_disp) == "!Well Done!",
          "the display reads !Well Done!")
    place = find(entry, "label")
    check(place is not None and place.name.startswith("Congratulations you have placed "),
          "the dialog tells the place: " + (place.name if place else "nothing"))
    name_box = find(entry, "text", "Your name")
    check(name_box is not None, "the name box is named Your name")
    check(text_of(name_box) == "Enter Your Name", "the name box holds Enter Your Name")
    name_box.queryEditableText().setTextContents("Reader")
    poll(lambda: text_of(name_box) == "Reader", "the typed name")
    press(find(entry, "push button", "OK"))

    # The Hall of Fame follows with the new name at its place.
    hall = poll(lambda: window(app, "dialog", "Hall of Fame"), "the Hall of Fame")
    places = hall_of_fame(hall)
    reader = [place for place in places if place[1] == "Reader"]
    check(len(reader) == 1, "the Hall of Fame lists Reader")
    reader_time = reader[0][2]
    check(find(hall, "push button", "Reset Times") is not None, "button Reset Times")
    press(find(hall, "push button", "O.K"))
    poll(lambda: window(app, "dialog", "Hall of Fame") is None, "the Hall of Fame to close")
    poll(lambda: fresh(target).description == "Start New Game", "the idle look again")
    print("ok: back to Start New Game", flush=True)

    # The menu: Zaprion > Show Times opens the Hall of Fame again.
    choose(app, main_window, "Zaprion", "Show Times")
    hall = poll(lambda: window(app, "dialog", "Hall of Fame"), "the Hall of Fame from the menu")
    check(any(place[1] == "Reader" for place in hall_of_fame(hall)), "Show Times lists Reader")
    press(find(hall, "push button", "O.K"))
    poll(lambda: window(app, "dialog", "Hall of Fame") is None, "the Hall of Fame to close")

    # Zaprion > Statistics...: the figures are plain labels, read by their names.
    choose(app, main_window, "Zaprion", "Statistics...")
    stats = poll(lambda: window(app, "dialog", "Statistics"), "the Statistics window")
    played = poll(lambda: find(stats, "label", "Games played"), "the Games played figure")
    check(fresh(played).description == "1", "Games played reads " + fresh(played).description)
    best = find(stats, "label", "Best")
    check(best is not None and fresh(best).description == reader_time, "Best reads Reader's time")
    print("ok: Statistics reads Games played 1 and Best", reader_time, flush=True)
    press(find(stats, "push button", "O.K"))
    poll(lambda: window(app, "dialog", "Statistics") is None, "Statistics to close")

    # Help > How to play: the rules, read from the text box.
    choose(app, main_window, "Help", "How to play")
    howto = poll(lambda: window(app, "dialog", "How to Play"), "the How to Play dialog")
    rules = poll(lambda: find(howto, "text", "Rules"), "the rules text box by its name")
    text = text_of(rules)
    check(text.startswith("Zaprion is a simple reaction timer. To start a new game, ")
          and text.endswith("and your time will be discarded.") and len(text) == 395,
          "the rules read whole: " + text[:40] + "...")
    press(find(howto, "push button", "O.K"))
    poll(lambda: window(app, "dialog", "How to Play") is None, "How to Play to close")

    # The About button: title, version, notice, link and logo, each spoken by name.
    press(find(main_window, "push button", "About Zaprion"))
    about = poll(lambda: window(app, "dialog", "About Zaprion"), "the About dialog")
    labels = poll(lambda: [a.name for a in find_all(about, "label")], "the About texts")
    print("About reads:", labels, flush=True)
    for text in ("Kestrova Zaprion", "Version 1.10.1013", "Kestrova Zaprion Home"):
        check(text in labels, "About shows " + text)
    check(any("Kestrova" in t and t not in ("Kestrova Zaprion", "Kestrova Zaprion Home")
              for t in labels), "About shows the copyright notice")
    check(find(about, "image", "Zaprion logo") is not None
          or find(about, "label", "Zaprion logo") is not None, "the logo is named")
    check(find(about, "push button", "System Info...") is not None, "button System Info...")
    press(find(about, "push button", "O.K"))
    poll(lambda: window(app, "dialog", "About Zaprion") is None, "About to close")
    check(game.poll() is None, "the program still runs")


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Failure as failure:
        print("FAIL:", failure, flush=True)
        sys.exit(1)
    print("PASS", flush=True)
