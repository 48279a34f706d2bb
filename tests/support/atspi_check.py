# SPDX-License-Identifier: MIT
"""What the checks that drive Tolvane through AT-SPI from outside have in common: counting
what holds and what fails, starting the program, finding objects, the closing line."""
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
