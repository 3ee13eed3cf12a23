#!/usr/bin/env bash
# Who may include whom, so that the folder tree stays the map of the code:
#   game (shell/, battle/, screens/, save/)  the operations at the top of
#       platform/ only, and no system or library header;
#   platform/*.h (the operations)            only each other;
#   platform/core/ and its sub-folders       the operations and core/; no
#       window, system or browser header;
#   a backend (sdl/, headless/, web/) or a host (posix/, windows/)
#       the operations, core/ and its own folder.
# Includes are spelled from src/ ("platform/core/draw/raster.h"), or bare for
# a file in the includer's own folder (a sub-folder of core/ is a folder of
# its own for that).
# Usage: include_rules.sh SRC_DIR   (prints each crossing; fails if any)
set -uo pipefail
src=${1:?usage: include_rules.sh SRC_DIR}
cd "$src" || exit 2

platform_folders="core sdl headless web posix windows"
# Headers that belong to one backend or host, never to the game or core.
system_headers='^(SDL[^/]*\.h|windows\.h|timeapi\.h|emscripten(\.h|/.*)|unistd\.h|fcntl\.h|dlfcn\.h|sys/.*|fontconfig/.*)$'
# What core may use besides those: the decoders' and the glyphs' libraries.
library_headers='^(png\.h|mpg123\.h|ft2build\.h|freetype/.*)$'

failures=0
fail() {
  echo "$1: $2"
  failures=$((failures + 1))
}

# The zone of a file: game, ops, core (core/ and every folder in it), or the
# name of a backend or host.
zone_of() {
  case $1 in
    shell/* | battle/* | screens/* | save/*) echo game ;;
    platform/*/*) local rest=${1#platform/}; echo "${rest%%/*}" ;;
    platform/*) echo ops ;;
    *) echo other ;;
  esac
}

check_quoted() {  # file line zone name
  local file=$1 line=$2 zone=$3 name=$4 dir
  dir=$(dirname "$file")
  if [[ $name != */* ]]; then
    # A bare name is a file of the includer's own folder.
    [ -f "$dir/$name" ] || fail "$file:$line" "\"$name\" is not in $dir/; spell it from src/"
    return
  fi
  [[ $name == platform/* ]] || {
    [ "$zone" = game ] || fail "$file:$line" "the platform layer may not include the game's \"$name\""
    return
  }
  local rest=${name#platform/} target
  if [[ $rest != */* ]]; then
    return  # an operation: anyone may include it
  fi
  target=${rest%%/*}
  case $zone in
    game | ops) fail "$file:$line" "\"$name\" is inside the platform layer; include only the operations (platform/*.h)" ;;
    core) [ "$target" = core ] || fail "$file:$line" "core/ may not include $target/'s \"$name\"" ;;
    *) [ "$target" = core ] || [ "$target" = "$zone" ] ||
         fail "$file:$line" "$zone/ may include core/ and its own folder, not $target/'s \"$name\"" ;;
  esac
}

check_angled() {  # file line zone name
  local file=$1 line=$2 zone=$3 name=$4
  case $zone in
    game | ops)
      if [[ $name =~ $system_headers || $name =~ $library_headers ]]; then
        fail "$file:$line" "<$name> belongs in the platform layer's backends or hosts"
      fi ;;
    core)
      [[ $name =~ $system_headers ]] && fail "$file:$line" "<$name> belongs in a backend's or a host's folder" ;;
  esac
}

while IFS= read -r -d '' file; do
  file=${file#./}
  zone=$(zone_of "$file")
  [ "$zone" = other ] && continue
  case $zone in
    game | ops | core) ;;
    *) [[ " $platform_folders " == *" $zone "* ]] || fail "$file" "$zone/ is not a platform folder ($platform_folders)" ;;
  esac
  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      check_quoted "$file" "$line" "$zone" "${BASH_REMATCH[1]}"
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      check_angled "$file" "$line" "$zone" "${BASH_REMATCH[1]}"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) cross the platform layer's lines"
  exit 1
fi
echo "includes keep to the platform layer's lines"
