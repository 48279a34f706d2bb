#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the permission cases of a test program as an unprivileged user: root may read and write
# everything, so under root those cases would prove nothing. The program, and each program it
# starts (given as VARIABLE=PATH, and named to it in that environment variable), are copied to
# a folder that user can reach, wherever the build lies: a build in root's home (mode 700 on
# Debian) too.
#   run-unprivileged.sh PROGRAM [VARIABLE=PATH...] [-- ARGUMENTS...]
set -euo pipefail
program="$1"
shift
helpers=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  helpers+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" --gtest_filter='*Unprivileged*' "$@"
fi
stage="$(mktemp -d /tmp/tolvane-unprivileged.XXXXXX)"
trap 'rm -rf "$stage"' EXIT
chmod 755 "$stage"
staged=()
for helper in "$program" "${helpers[@]#*=}"; do
  cp "$helper" "$stage/"
  chmod 755 "$stage/$(basename "$helper")"
done
for helper in "${helpers[@]}"; do
  staged+=("${helper%%=*}=$stage/$(basename "${helper#*=}")")
done
mkdir -m 700 "$stage/run"
chown nobody "$stage/run"
cd "$stage"
setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
  env HOME="$stage" XDG_RUNTIME_DIR="$stage/run" TMPDIR=/tmp "${staged[@]}" \
  "$stage/$(basename "$program")" --gtest_filter='*Unprivileged*' "$@"
