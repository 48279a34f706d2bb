#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every folder of src/ includes only from itself and the folders below it, in the
# order of docs/architecture.md; prints each include that reaches up, and fails if there is one.
#   layers.sh SRC_DIR
set -euo pipefail
src="$1"
order=(system text view controls printing listing output about picker mainwindow)

rank() {
    local i
    for i in "${!order[@]}"; do
        if [ "${order[$i]}" = "$1" ]; then
            echo "$i"
            return
        fi
    done
    echo "unknown"
}

bad=0
for folder in "$src"/*/; do
    name="$(basename "$folder")"
    own="$(rank "$name")"
    if [ "$own" = unknown ]; then
        echo "src/$name is not in the layer order"
        bad=1
        continue
    fi
    while IFS=: read -r file _ included; do
        target="${included#*\"}"
        target="${target%%/*}"
        other="$(rank "$target")"
        if [ "$other" = unknown ] || [ "$other" -gt "$own" ]; then
            echo "${file#"$src"/} includes $target/: upward"
            bad=1
        fi
    done < <(grep -rn '^#include "' "$folder" || true)
done
if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "every include runs downward (${order[*]})"
