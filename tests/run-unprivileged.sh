#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the permission cases of a test program as an unprivileged user: root may read and write
# everything, so under root those cases would prove nothing. The program is copied to a folder
# that user can reach, wherever the build lies.
set -euo pipefail
program="$1"
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" --gtest_filter='*Unprivileged*' "$@"
fi
stage="$(mktemp -d /tmp/tolvane-unprivileged.XXXXXX)"
trap 'rm -rf "$stage"' EXIT
cp "$program" "$stage/"
chmod 755 "$stage" "$stage/$(basename "$program")"
mkdir -m 700 "$stage/run"
chown nobody "$stage/run"
cd "$stage"
setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
  env HOME="$stage" XDG_RUNTIME_DIR="$stage/run" TMPDIR=/tmp \
  "$stage/$(basename "$program")" --gtest_filter='*Unprivileged*' "$@"
