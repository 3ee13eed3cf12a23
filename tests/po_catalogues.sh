#!/usr/bin/env bash
# The translations are whole: the template holds every text the sources
# mark, and every language of po/LINGUAS translates each of them, with no
# entry left untranslated or fuzzy and formats that match their Japanese.
# usage: tests/po_catalogues.sh [ROOT]   (ROOT: the repository, by default this one's)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
failed=0

if ! scripts/update_po.sh --check; then
  failed=1
fi

# The msgids of the entries msgattrib picks out with the given option,
# one per line (the header, whose msgid is empty, is not one of them).
entries() {
  msgattrib --no-obsolete --no-wrap "$1" "$2" | sed -n 's/^msgid "\(..*\)"$/  "\1"/p'
}

while read -r code; do
  po=po/$code.po
  if [ ! -f "$po" ]; then
    echo "$po: listed in po/LINGUAS but missing" >&2
    failed=1
    continue
  fi
  if ! stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1); then
    echo "$stats" >&2
    failed=1
    continue
  fi
  echo "$code: $stats"
  untranslated=$(entries --untranslated "$po")
  fuzzy=$(entries --only-fuzzy "$po")
  if [ -n "$untranslated" ]; then
    printf '%s: untranslated:\n%s\n' "$po" "$untranslated" >&2
    failed=1
  fi
  if [ -n "$fuzzy" ]; then
    printf '%s: fuzzy:\n%s\n' "$po" "$fuzzy" >&2
    failed=1
  fi
  # A catalogue that was not merged with the template lacks its new texts.
  if ! missing=$(msgcmp --use-untranslated "$po" po/vermina-saga.pot 2>&1); then
    printf '%s: not merged with the template (run scripts/update_po.sh):\n%s\n' "$po" "$missing" >&2
    failed=1
  fi
done < <(grep -v '^#' po/LINGUAS | grep .)
exit "$failed"
