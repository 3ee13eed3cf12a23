# A plain text file translated through the game's catalogues, paragraph by
# paragraph, as gettext's tools translate the desktop entry: each paragraph
# (lines between blank lines) that holds Japanese is a message, its line
# breaks kept; paragraphs of plain ASCII (commands, notices that must stay
# as written) are copied as they are.
# shellcheck shell=bash

# The messages of text file $1 as PO entries, each marked with its place
# ($1 as given, and the paragraph's first line), for the template.
text_messages() {
  awk -v file="$1" '
    function flush() {
      if (text != "" && text ~ /[^\001-\177]/) {
        gsub(/\\/, "\\\\", text); gsub(/"/, "\\\"", text); gsub(/\n/, "\\n\"\n\"", text)
        printf "#: %s:%d\nmsgid \"\"\n\"%s\"\nmsgstr \"\"\n\n", file, first, text
      }
      text = ""
    }
    /^$/ { flush(); next }
    { if (text == "") first = NR; text = text (text == "" ? "" : "\n") $0 }
    END { flush() }' "$1"
}

# Text file $1 with each paragraph that catalogue $2 (a .po file) translates
# put in its language; the rest stays as it is.
translated_text() {
  local -A translation=()
  local id text paragraph=
  # msgexec hands each translated message to a command: its msgid in the
  # environment, its translation on input.
  # shellcheck disable=SC2016 # expanded by msgexec's shell
  while IFS= read -r -d '' id && IFS= read -r -d '' text; do
    [ -n "$id" ] && [ -n "$text" ] && translation[$id]=$text
  done < <(msgattrib --translated --no-fuzzy "$2" |
    msgexec -i - sh -c 'printf "%s\0" "$MSGEXEC_MSGID"; cat; printf "\0"')
  while IFS= read -r line || [ -n "$line" ]; do
    if [ -n "$line" ]; then
      paragraph+=${paragraph:+$'\n'}$line
      continue
    fi
    [ -n "$paragraph" ] && printf '%s\n' "${translation[$paragraph]:-$paragraph}"
    printf '\n'
    paragraph=
  done <"$1"
  [ -z "$paragraph" ] || printf '%s\n' "${translation[$paragraph]:-$paragraph}"
}
