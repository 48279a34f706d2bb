# SPDX-License-Identifier: MIT
"""What the checks that drive Tolvane through AT-SPI from outside have in common: counting
what holds and what fails, starting the program, finding objects, the closing line."""
import os
import re
import subprocess
import sys
import time

passed = 0
failed = 0


def check(condition, what):
    global passed, failed
    if condition:
        passed += 1
    else:
        failed += 1
        print(f"FAILED: {what}")


def start(arguments, **options):
    """Starts the program; once more if it could not reach the X server, which can happen
    while the machine is busy starting others."""
    for _ in range(3):
        program = subprocess.Popen(arguments, **options)
        try:
            program.wait(3)
        except subprocess.TimeoutExpired:
            return program
        time.sleep(1)
    return program


def find(node, role, name=None):
    """The first object below node, node included, of the role (and the name, if given)."""
    if node is None:
        return None
    if node.getRole() == role and (name is None or node.name == name):
        return node
    for child in node:
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def finish():
    """Prints the closing line and ends with the status it calls for."""
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


class Transcript:
    """What Orca has said, read from its log as with-orca.sh keeps it: each step of a walk
    marks where it begins and waits for what it expects to hear."""

    def __init__(self):
        self.path = os.environ["ORCA_TRANSCRIPT"]
        self.seen = 0

    def spoken(self):
        said = []
        with open(self.path, encoding="utf-8", errors="replace") as log:
            for line in log:
                # SPEECH OUTPUT: 'what it said'{...}; a key echoed ends in a space.
                found = re.search(r"SPEECH OUTPUT: '(.*)' ?\{'established", line)
                if found and not found.group(1).endswith(" "):
                    said.append(found.group(1))
        return said

    def mark(self):
        self.seen = len(self.spoken())

    def since(self):
        return self.spoken()[self.seen:]

    def wait_for(self, phrase, seconds=6):
        """What was said since the mark, once phrase is among it or the time is up."""
        deadline = time.monotonic() + seconds
        while True:
            said = self.since()
            if any(phrase in s for s in said) or time.monotonic() > deadline:
                return said
            time.sleep(0.1)

    def settle(self, seconds=1.0):
        """What was said since the mark, once Orca has been quiet for a while."""
        count = -1
        while True:
            time.sleep(seconds)
            said = self.since()
            if len(said) == count:
                return said
            count = len(said)
