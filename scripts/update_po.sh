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
trap 'rm -f "$fresh" "$fresh.list" "$fresh.code" "$fresh.data"' EXIT
grep -v '^#' po/POTFILES | grep . >"$fresh.list"
# The game's sources mark their texts with Tr("…"); the desktop entry and
# the metainfo are read by the rules xgettext has for them (by their names).
grep -E '\.(cpp|h)$' "$fresh.list" >"$fresh.code"
grep -vE '\.(cpp|h)$' "$fresh.list" >"$fresh.data"
# Sorted by file. (The first pass keeps its header, which tells the second its charset.)
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --add-comments=TRANSLATORS: \
  --sort-by-file --package-name=vermina-saga -f "$fresh.code" -o "$fresh"
xgettext --from-code=UTF-8 --join-existing --add-comments=TRANSLATORS: \
  --sort-by-file --package-name=vermina-saga -f "$fresh.data" -o "$fresh"
# Without the header and its date, so the template changes only when a
# text does.
sed -i '1,/^$/d' "$fresh"
if [ "${1:-}" = --check ]; then
  if ! cmp -s "$fresh" "$pot"; then
    echo "$pot is out of date: run scripts/update_po.sh" >&2
    diff -u "$pot" "$fresh" | head -40 >&2 || true
    exit 1
  fi
  exit 0
fi
cp "$fresh" "$pot"
for code in $(grep -v '^#' po/LINGUAS); do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$code.po" "$pot"
done
