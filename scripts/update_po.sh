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
trap 'rm -f "$fresh" "$fresh.list" "$fresh.html.po"' EXIT
# gettext reads no HTML: the page's elements marked data-tr hold their text
# whole, read here into a PO file of their own that xgettext takes in.
{
  printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n'
  for page in $(grep '\.html$' po/POTFILES || true); do
    grep -noE '<[a-z]+[^>]* data-tr( [^>]*)?>[^<]+' "$page" |
      awk -v page="$page" '{
        line = $0; sub(/:.*/, "", line)
        text = $0; sub(/^[^>]*>/, "", text)
        gsub(/\\/, "\\\\", text); gsub(/"/, "\\\"", text)
        printf "\n#: %s:%s\nmsgid \"%s\"\nmsgstr \"\"\n", page, line, text
      }'
  done
} >"$fresh.html.po"
{ grep -v '^#' po/POTFILES | grep . | grep -v '\.html$' || true; echo "$fresh.html.po"; } >"$fresh.list"
# The game's sources mark their texts Tr("…") where they are drawn and N_("…")
# in a table; the page's scripts tr("…"). Sorted by file and without a date,
# so the template changes only when a text does. The header stays: it names
# the sources' UTF-8, without which gettext refuses the Japanese.
xgettext --from-code=UTF-8 --keyword= --keyword=Tr --keyword=N_ --keyword=tr --add-comments=TRANSLATORS: \
  --sort-by-file --package-name=vermina-saga -f "$fresh.list" -o - | grep -v '^"POT-Creation-Date: ' >"$fresh"
if [ "${1:-}" = --check ]; then
  if ! cmp -s "$fresh" "$pot"; then
    echo "$pot is out of date: run scripts/update_po.sh" >&2
    diff -u "$pot" "$fresh" | head -40 >&2 || true
    exit 1
  fi
  exit 0
fi
cp "$fresh" "$pot"
grep -v '^#' po/LINGUAS | grep . | while read -r code; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$code.po" "$pot"
done
