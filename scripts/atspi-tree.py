#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints what a screen reader finds of a running Tolvane through AT-SPI: every object's role,
name and states, and the text of its text objects line by line. Run it where the program runs
with the accessibility bus (see scripts/atspi-dump.sh)."""
import sys
import time

import pyatspi


def find_application(name, wait=15):
    for _ in range(wait * 10):
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.name.lower().startswith(name):
                return application
        time.sleep(0.1)
    sys.exit(f"no application called {name} on the accessibility bus")


def dump(node, depth=0):
    states = [pyatspi.stateToString(s) for s in node.getState().getStates()
              if s in (pyatspi.STATE_FOCUSED, pyatspi.STATE_READ_ONLY, pyatspi.STATE_MULTI_LINE,
                       pyatspi.STATE_EDITABLE, pyatspi.STATE_CHECKED)]
    actions = []
    try:
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    print(f"{'  ' * depth}{node.getRoleName()} \"{node.name}\""
          + (f" [{', '.join(states)}]" if states else "")
          + (f" actions: {', '.join(actions)}" if actions else ""))
    try:
        text = node.queryText()
        if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and text.characterCount:
            offset = 0
            shown = 0
            while offset < text.characterCount and shown < 8:
                line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
                print(f"{'  ' * (depth + 1)}line {start}-{end}: {line!r}")
                offset = max(end, offset + 1)
                shown += 1
            print(f"{'  ' * (depth + 1)}caret at {text.caretOffset}, "
                  f"{text.characterCount} characters")
    except NotImplementedError:
        pass
    for child in node:
        if child is not None:
            dump(child, depth + 1)


dump(find_application(sys.argv[1] if len(sys.argv) > 1 else "tolvane"))
