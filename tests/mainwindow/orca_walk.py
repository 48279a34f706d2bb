#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A walk through Tolvane with the keyboard while the screen reader Orca runs, with what Orca
says as the judge: a run that tells its progress and its end without moving the focus; lines
selected and copied, confirmed; word by word with Ctrl+arrows; the About box read as a dialog
(opened through its menu item's action); the picker's folder list and drive box. Run under
tests/support/with-atspi.sh and tests/support/with-orca.sh as
    orca_walk.py PROGRAM SLOWFS
Prints what Orca said at each step, each failure, and a line "N passed, N failed"."""
import pathlib
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
import pyatspi  # noqa: E402
from atspi_check import Transcript, check, find, finish, start  # noqa: E402

program, slowfs = (str(pathlib.Path(a).resolve()) for a in sys.argv[1:3])
heard = Transcript()


def key(*keys):
    """Presses each key, holding a chord's modifiers as a person does, until the program and
    Orca have had the key: Orca tells a word move or a copy by the keys held when it sees the
    caret move or the clipboard change."""
    for k in keys:
        *modifiers, last = k.split("+")
        for modifier in modifiers:
            subprocess.run(["xdotool", "keydown", modifier], check=True)
        subprocess.run(["xdotool", "key", last], check=True)
        time.sleep(0.3 if modifiers else 0.25)
        for modifier in reversed(modifiers):
            subprocess.run(["xdotool", "keyup", modifier], check=True)


def step(title, keys, until=None, seconds=6):
    """Presses keys and returns what Orca said after them, printed under the step's title."""
    heard.mark()
    key(*keys)
    said = heard.wait_for(until, seconds) if until else []
    said = heard.settle(0.8) if not until or any(until in s for s in said) else said
    print(f"-- {title}")
    for line in said:
        print(f"   {line!r}")
    return said


def type_path(back, path):
    """From the window's focus, goes `back` to the path box ("Tab" or "shift+Tab") and types the
    path in place of what stands there."""
    key(back)
    key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "20", str(path)], check=True)


def tolvane():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name.lower().startswith("tolvane"):
            return application
    return None


def spoken(said):
    return " ".join(said)


fixture = tempfile.TemporaryDirectory()
folder = pathlib.Path(fixture.name, "plain")
folder.mkdir()
for name in ("alpha.txt", "beta report.doc", "gamma"):
    (folder / name).touch()
slow = pathlib.Path(fixture.name, "slow")
slow.mkdir()
mount = subprocess.Popen([slowfs, "--files", "3000", "--pause-ms", "400", str(slow)])
for _ in range(100):
    if subprocess.run(["mountpoint", "-q", str(slow)]).returncode == 0:
        break
    time.sleep(0.1)

try:
    app = start([program, str(folder)], cwd=str(folder))
    window = ""
    for _ in range(100):
        window = subprocess.run(["xdotool", "search", "--name", "^Tolvane$"], capture_output=True,
                                text=True).stdout.split()
        if window:
            break
        time.sleep(0.1)
    heard.mark()
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
    said = heard.wait_for("Browse push button")
    print("-- the window opens")
    for line in said:
        print(f"   {line!r}")

    # A run from List Files on a folder that takes a few seconds to read.
    type_path("Tab", slow)
    step("Tab to List Files", ["Tab"], "List Files")
    said = step("List Files, on a slow folder", ["space"], "files listed", 20)
    check(any("files found so far" in s for s in said), f"the progress is told: {said}")
    check(any("3,000 files listed" in s for s in said), f"the end of the run is told: {said}")
    check(not any("Listing" in s and "text" in s for s in said)
          and not any("push button" in s for s in said),
          f"the focus stays on List Files: {said}")

    said = step("List Files again, stopped with Escape", ["space"], "files found so far", 10)
    said += step("Escape", ["Escape"], "stopped", 6)
    check(any("stopped" in s.lower() for s in said), f"a stopped run is told: {said}")

    # The plain folder's listing, read by lines, words and a copied selection.
    type_path("shift+Tab", folder)
    step("Tab to List Files", ["Tab"], "List Files")
    said = step("List Files on three files", ["space"], "files listed", 10)
    check(any("3 files listed" in s for s in said), f"the end of the run is told: {said}")
    step("into the listing", ["Tab"], "Listing")
    step("down to the second name", ["Down", "Down", "Down"], "beta")
    said = step("Ctrl+Right", ["ctrl+Right"])
    check(said == ["beta"], f"Ctrl+Right passes one word: {said}")
    said = step("Ctrl+Right again", ["ctrl+Right"])
    check(said == ["report."], f"and then the next: {said}")
    said = step("Ctrl+Left", ["ctrl+Left"])
    check(said == ["report."], f"Ctrl+Left goes back over it: {said}")
    key("Up", "Home")
    said = step("two lines selected, copied", ["shift+Down", "shift+Down", "ctrl+c"],
                "Copied selection to clipboard")
    check(any("Copied selection to clipboard" in s for s in said), f"the copy is confirmed: {said}")

    # The About box.
    # Help > About is chosen through the menu item's action: a key pressed into a menu that has
    # just opened is, now and then, lost between Qt and Orca on this X server. The keys of the
    # menus are tested in the window's own tests.
    heard.mark()
    find(tolvane(), pyatspi.ROLE_MENU_ITEM, "About").queryAction().doAction(0)
    said = heard.wait_for("About dialog")
    said = heard.settle(0.8) if any("About dialog" in s for s in said) else said
    print("-- Help, About")
    for line in said:
        print(f"   {line!r}")
    text = spoken(said)
    check("About dialog" in text, f"the About box is a dialog: {said}")
    check("Tolvane version" in text and text.count("Bergen") == 1,
          f"its texts are read, once: {said}")
    # The box closes from its EXIT, clicked (no window manager here acts on Alt+F4).
    about = find(tolvane(), pyatspi.ROLE_DIALOG)
    exit_label = find(about, pyatspi.ROLE_PUSH_BUTTON, "EXIT")
    x, y, width, height = exit_label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"],
                   check=True)
    time.sleep(0.5)
    check(not about.getState().contains(pyatspi.STATE_SHOWING), "the About box is closed")
    # Nor does one give the window back its focus.
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)

    # The picker.
    heard.mark()
    said = step("Browse", ["shift+Tab", "shift+Tab", "shift+Tab", "space"], "Drive")
    said = step("into the folder list", ["Tab"], "tree")
    text = spoken(said)
    check("plain" in text, f"the current folder is told: {said}")
    depth = len(folder.parts)
    check(f"plain, level {depth}" in text, f"with its level: {said}")
    said = step("up to the parent folder", ["Up"])
    text = spoken(said)
    check(f"level {depth - 1}" in text and "expanded" in text,
          f"the parent is open, one level up: {said}")
    said = step("back to the drive box", ["shift+Tab"], "combo box")
    check("Drive combo box. /" in spoken(said), f"the drive box gives its drive: {said}")
    # Another drive: the drive chosen is heard, not the folder list's new item. A machine with
    # one drive has none to choose, and nothing is said.
    said = step("another drive", ["Down"])
    text = spoken(said)
    check(not said or ("level" not in text and "/" in text), f"the new drive is told: {said}")
    key("Escape")
finally:
    if "app" in globals():
        app.terminate()
        app.wait(10)
    subprocess.run(["fusermount3", "-u", str(slow)])
    mount.wait(10)

finish()
