#!/usr/bin/env bash
# Every shell script of the repository checked by shellcheck: files named
# *.sh and files that start with a shell's #! line, outside the build
# folders and npm's modules.
# Usage: shell_scripts.sh REPOSITORY
set -euo pipefail
root=$1
command -v shellcheck >/dev/null || { echo "shellcheck is not installed (Debian package shellcheck)" >&2; exit 1; }
scripts=()
while IFS= read -r -d '' f; do
  case "$f" in
    *.sh) scripts+=("$f") ;;
    *) head -n 1 "$f" | grep -Eq '^#!(/usr/bin/env |/bin/|/usr/bin/)(ba|da)?sh( |$)' && scripts+=("$f") ;;
  esac
done < <(find "$root" \( -path "$root/.git" -o -path "$root/build*" -o -name node_modules \) -prune \
  -o -type f -print0 | sort -z)
[ ${#scripts[@]} -gt 20 ] || { echo "only ${#scripts[@]} shell scripts found under $root" >&2; exit 1; }
echo "${#scripts[@]} shell scripts"
# Sourced files are followed from beside the script that sources them.
# SC2119: the tests' steps take the game's options, and most calls pass none.
shellcheck --external-sources --source-path=SCRIPTDIR --exclude=SC2119 "${scripts[@]}"
