#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader hears of the directory picker through AT-SPI, from outside the program:
coming into the folder list, the folder it stands in, with its level; each folder open or
closed as it stands; the drive box's value; choosing another drive, the drive box again as the
focus, not the folder list's new item. Run on the accessibility bus
(tests/support/with-atspi.sh) as
    atspi_picker.py PROGRAM
Prints each failure and ends with a line "N passed, N failed"."""
import pathlib
import subprocess
import sys
import threading
import time

import pyatspi

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from atspi_check import check, find, finish, start  # noqa: E402

focused = []  # (role, name) of each object that took the focus, in order


def heard(event):
    if event.detail1 == 1:
        focused.append((event.source.getRoleName(), event.source.name))


app = start([sys.argv[1]], cwd="/usr")
try:
    tolvane = None
    for _ in range(150):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name.lower().startswith("tolvane"):
                tolvane = application
        if find(tolvane, pyatspi.ROLE_PUSH_BUTTON, "Browse") is not None:
            break
        time.sleep(0.1)
    find(tolvane, pyatspi.ROLE_PUSH_BUTTON, "Browse").queryAction().doAction(0)
    time.sleep(1.5)
    # Each folder with its level and its state: the root and /usr open, /usr's subfolders closed.
    tree = find(tolvane, pyatspi.ROLE_TREE, "Folders")
    cells = {cell.name: cell.getState() for cell in tree
             if cell.getRole() == pyatspi.ROLE_TABLE_CELL}
    root = cells.get("/, level 1")
    check(root is not None and root.contains(pyatspi.STATE_EXPANDED),
          f"the root is open: {list(cells)}")
    below = [(name, state) for name, state in cells.items() if name.endswith(", level 3")]
    check(below and all(not state.contains(pyatspi.STATE_EXPANDED) for _, state in below),
          f"the subfolders of /usr are closed, one level down: {list(cells)}")
    # The drive box gives its value as text, which a screen reader speaks after its label.
    drive_box = find(tolvane, pyatspi.ROLE_COMBO_BOX)
    value = drive_box.queryText()
    check(value.getText(0, -1) == "/", f"the drive box reads {value.getText(0, -1)!r}")
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    steps = {}

    def press():
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Tab"], check=True)  # from the drive box to the list
        time.sleep(0.8)
        steps["into the list"] = list(focused)
        subprocess.run(["xdotool", "key", "shift+Tab"], check=True)
        time.sleep(0.8)
        focused.clear()
        subprocess.run(["xdotool", "key", "Down"], check=True)  # another drive
        time.sleep(1.2)
        steps["another drive"] = list(focused)
        pyatspi.Registry.stop()

    threading.Thread(target=press).start()
    pyatspi.Registry.start()
    into = steps.get("into the list", [])
    check(("tree", "Folders") in into, f"the list takes the focus: {into}")
    check(into and into[-1] == ("table cell", "usr, level 2"),
          f"the folder the list stands in (usr) is heard last, with its level: {into}")
    drive = steps.get("another drive", [])
    # Where the machine has a single drive, choosing another changes nothing and nothing is heard.
    check(not drive or drive[-1][0] == "combo box", f"the drive box keeps the focus: {drive}")
finally:
    app.terminate()
    app.wait(10)

finish()
