#!/usr/bin/env bash
# Extracts the texts to translate into po/vermina-saga.pot and merges them
# into every catalogue, as gettext's own tools do. Run after changing a text;
# the tests fail while the template is out of date.
# usage: scripts/update_po.sh [--check]   (--check: only say whether it is current)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
pot=po/vermina-saga.pot
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
grep -v '^#' po/POTFILES | grep . >"$fresh.list"
trap 'rm -f "$fresh" "$fresh.list"' EXIT
# Sorted by file and without dates, so the template changes only when a
# text does.
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --add-comments=TRANSLATORS: \
  --sort-by-file --omit-header --package-name=vermina-saga -f "$fresh.list" -o "$fresh"
if [ "${1:-}" = --check ]; then
  if ! cmp -s "$fresh" "$pot"; then
    echo "$pot is out of date: run scripts/update_po.sh" >&2
    diff -u "$pot" "$fresh" | head -40 >&2 || true
    exit 1
  fi
  exit 0
fi
cp "$fresh" "$pot"
while read -r code; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$code.po" "$pot"
done < <(grep -v '^#' po/LINGUAS | grep .)
