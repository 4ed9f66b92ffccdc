#!/usr/bin/env bash
# Checks that every C and C++ file of the project is laid out as .clang-format says, and names
# those that are not; with --fix, formats them in place. Build folders and whatever else
# .gitignore keeps out (generated code among it) are not ours to format.
#   tools/check_format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
files=()
while IFS= read -r file; do
  [ -f "$file" ] && files+=("$file") # not one deleted but not yet committed
done < <(git ls-files --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h' | LC_ALL=C sort -u)
[ ${#files[@]} -gt 0 ] || { echo "no C or C++ files found" >&2; exit 1; }

if [ "${1:-}" = --fix ]; then
  clang-format -i -- "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror -- "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format says (tools/check_format.sh --fix formats them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "All ${#files[@]} C and C++ files are formatted."
