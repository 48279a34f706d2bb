#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every folder of src/ includes only from itself and the folders below it, in the
# order of docs/architecture.md, and that its code stands in the namespace named for it
# (src/listing in tolvane::listing); another folder's namespace may only be opened to declare
# its classes ahead. Prints each include that reaches up and each namespace out of place, and
# fails if there is one.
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
# A namespace other than the folder's holds nothing but declarations of classes ahead.
for folder in "$src"/*/; do
    name="$(basename "$folder")"
    for file in "$folder"*; do
        awk -v own="tolvane::$name" -v file="src/$name/$(basename "$file")" '
            /^namespace [a-z:]+ \{$/ {
                opened = $2; ahead = (opened != own); next
            }
            /^namespace/ && !/^namespace \{$/ {
                print file ":" NR ": " $0 ": not the namespace " own; bad = 1
            }
            /^} \/\/ namespace [a-z:]+$/ || /^}$/ { ahead = 0; opened = ""; next }
            ahead && !/^(class|struct) [A-Za-z0-9_]+;$/ && !/^$/ {
                print file ":" NR ": " opened " holds more than classes declared ahead"; bad = 1
                ahead = 0
            }
            END { exit bad }' "$file" || bad=1
    done
done
if [ "$bad" -ne 0 ]; then
    exit 1
fi
echo "every include runs downward (${order[*]}), and each folder's code is in its namespace"
