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
trap 'rm -f "$fresh" "$fresh".*' EXIT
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
grep -v '^#' po/POTFILES | grep . >"$fresh.list"
# shellcheck source=lib/text_messages.sh
. "$root/scripts/lib/text_messages.sh"
# The game's sources mark their texts Tr("…") where they are drawn and N_("…")
# in a table; the page's scripts tr("…"). The desktop entry and the metainfo
# are read by the rules xgettext has for them (by their names); plain text
# files (the Windows README.txt) go paragraph by paragraph.
{ grep -E '\.(cpp|h|js)$' "$fresh.list" || true; echo "$fresh.html.po"; } >"$fresh.code"
grep -E '\.(desktop|xml)\.in$' "$fresh.list" >"$fresh.data"
# Sorted by file. The header stays: it names the sources' UTF-8, without
# which gettext refuses the Japanese.
xgettext --from-code=UTF-8 --keyword= --keyword=Tr --keyword=N_ --keyword=tr --add-comments=TRANSLATORS: \
  --sort-by-file --package-name=vermina-saga -f "$fresh.code" -o "$fresh"
xgettext --from-code=UTF-8 --join-existing --add-comments=TRANSLATORS: \
  --sort-by-file --package-name=vermina-saga -f "$fresh.data" -o "$fresh"
{
  sed -n '1,/^$/p' "$fresh"
  while read -r file; do text_messages "$file"; done < <(grep -E '\.txt$' "$fresh.list")
} >"$fresh.text"
msgcat --use-first --sort-by-file -o "$fresh" "$fresh" "$fresh.text"
# Without the date, so the template changes only when a text does.
sed -i '/^"POT-Creation-Date: /d' "$fresh"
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
done < <(grep '^[a-z]' po/LINGUAS)
