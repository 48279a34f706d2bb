#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader gets of the listing through AT-SPI, from outside the program: the text
with one LF per line break, as the clipboard receives it; words that follow one another without
overlap to the end; a selection of several lines that is, to the letter, what Ctrl+C copies.
Run on the accessibility bus (tests/support/with-atspi.sh) as
    atspi_listing.py PROGRAM
It lists a folder of its own. Prints each failure and ends with a line "N passed, N failed"."""
import pathlib
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from atspi_check import check, find, finish, start  # noqa: E402

program = sys.argv[1]
fixture = tempfile.TemporaryDirectory()
folder = fixture.name
for name in ("alpha.txt", "beta report.doc", "gamma"):
    pathlib.Path(folder, name).touch()
app = start([program, folder])
try:
    listing = None
    for _ in range(150):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name.lower().startswith("tolvane"):
                listing = find(application, pyatspi.ROLE_TEXT, "Listing")
        if listing is not None and listing.queryText().characterCount > 0:
            break
        time.sleep(0.1)
    check(listing is not None, "the listing is on the bus")
    text = listing.queryText()
    count = text.characterCount
    whole = text.getText(0, -1)
    expected = f"{folder}\n\nalpha.txt\nbeta report.doc\ngamma\n"
    check(whole == expected, f"the text is {whole!r}")
    check(count == len(expected), f"{count} characters")

    # Word by word from the start: each word begins where the one before ended.
    start, end = 0, 0
    word, start, end = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)
    walked = word
    for _ in range(200):
        if end >= count:
            break
        before = end
        word, start, end = text.getTextAfterOffset(start, pyatspi.TEXT_BOUNDARY_WORD_START)
        check(start == before and end > start, f"the word after {before} is {word!r} {start}-{end}")
        walked += word
    check(walked == whole, f"the words make the text: {walked!r}")

    # Two lines selected, then copied with Ctrl+C: the clipboard holds the selection's text.
    alpha = whole.index("alpha")
    beta = whole.index("beta") + 4
    window = subprocess.run(["xdotool", "search", "--name", "^Tolvane$"], capture_output=True,
                            text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    listing.queryComponent().grabFocus()
    text.setSelection(0, alpha, beta) if text.getNSelections() else text.addSelection(alpha, beta)
    time.sleep(0.3)
    selected = text.getSelection(0)
    check(selected == (alpha, beta), f"the selection is {selected}")
    subprocess.run(["xdotool", "key", "ctrl+c"], check=True)
    time.sleep(0.5)
    clipboard = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                               text=True).stdout
    check(clipboard == text.getText(alpha, beta),
          f"the clipboard holds {clipboard!r}, the selection {text.getText(alpha, beta)!r}")
finally:
    app.terminate()
    app.wait(10)

finish()
