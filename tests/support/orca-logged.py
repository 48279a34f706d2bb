# SPDX-License-Identifier: MIT
"""Starts Orca (/usr/bin/orca) with the arguments given, its debug log written line by line, so
that a test reads what Orca said as soon as it says it and nothing is lost when Orca is ended."""
import builtins
import sys

log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open


def line_buffered(file, mode="r", *args, **options):
    if str(file) == log and "w" in mode:
        return plain_open(file, mode, buffering=1)
    return plain_open(file, mode, *args, **options)


builtins.open = line_buffered
sys.argv[0] = "/usr/bin/orca"
with plain_open(sys.argv[0]) as orca:
    exec(compile(orca.read(), sys.argv[0], "exec"))
