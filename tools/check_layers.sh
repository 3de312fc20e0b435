#!/usr/bin/env bash
# Fails when a product file includes another folder's header ("folder/file.h")
# that the layer table does not allow, naming the file and the line; fails too
# when a folder of the product is missing from the table, so that a new folder
# is never left unchecked, and when a folder's library links a library of the
# program that its row does not name.
#
#     tools/check_layers.sh [SOURCE_ROOT [TABLE]]
#
# SOURCE_ROOT defaults to the tree this script is in, TABLE to
# SOURCE_ROOT/docs/layers.txt.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
table="${2:-$root/docs/layers.txt}"
# Folders that are not part of the program: they may include anything.
not_product=" tests tools bench help docs "

[ -r "$table" ] || { echo "check_layers: no layer table at $table" >&2; exit 2; }

declare -A allowed=()
while IFS= read -r line; do
    line="${line%%#*}"
    [[ "$line" =~ ^[[:space:]]*$ ]] && continue
    if [[ ! "$line" =~ ^[[:space:]]*([A-Za-z0-9_-]+):(.*)$ ]]; then
        echo "check_layers: $table: not a table line: $line" >&2
        exit 2
    fi
    folder="${BASH_REMATCH[1]}"
    allowed[$folder]=" $(echo ${BASH_REMATCH[2]}) "
done <"$table"

faults=0
for folder in "${!allowed[@]}"; do
    if [ ! -d "$root/$folder" ]; then
        echo "$table: $folder: no such folder"
        faults=$((faults + 1))
    fi
done

# Every top-level folder with C++ sources is a layer of the program.
for dir in "$root"/*/; do
    folder="$(basename "$dir")"
    [[ "$not_product" == *" $folder "* || "$folder" == build* ]] && continue
    [ -n "$(find "$dir" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ] || continue
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "$table: the folder $folder/ is not in the layer table"
        faults=$((faults + 1))
    fi
done

for folder in "${!allowed[@]}"; do
    [ -d "$root/$folder" ] || continue
    while IFS=: read -r file number text; do
        [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]] || continue
        target="${BASH_REMATCH[1]}"
        [ "$target" = "$folder" ] && continue
        [ -n "${allowed[$target]+set}" ] || continue  # not a folder of the program
        [[ "${allowed[$folder]}" == *" $target "* ]] && continue
        echo "${file#"$root"/}:$number: $folder/ may not include $target/ (the layer table allows:${allowed[$folder]% })"
        faults=$((faults + 1))
    done < <(grep -rnH --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$folder" || true)
done

# No folder's library links a library of the program that its row does not
# name (the toolkit's and the system's libraries aside): a link against the
# direction would let a call against it build.
library_of() { if [ "$1" = data ]; then echo pennantdata; else echo "$1"; fi; }
declare -A folder_of=()
for folder in "${!allowed[@]}"; do folder_of[$(library_of "$folder")]="$folder"; done
for folder in "${!allowed[@]}"; do
    lists="$root/$folder/CMakeLists.txt"
    [ -r "$lists" ] || continue
    lib="$(library_of "$folder")"
    for linked in $(tr '\n' ' ' <"$lists" |
        { grep -oE "target_link_libraries\($lib[[:space:]][^)]*\)" || true; } |
        sed -E "s/^target_link_libraries\($lib[[:space:]]//; s/\)$//"); do
        target="${folder_of[$linked]:-}"
        [ -n "$target" ] || continue  # not a library of the program
        [[ "${allowed[$folder]}" == *" $target "* ]] && continue
        echo "$folder/CMakeLists.txt: $lib may not link $linked (the layer table allows:${allowed[$folder]% })"
        faults=$((faults + 1))
    done
done

if [ "$faults" -gt 0 ]; then
    echo "check_layers: $faults include(s), links or table entries against the layers ($table)"
    exit 1
fi
echo "check_layers: every include between folders and every library link follows $table"
