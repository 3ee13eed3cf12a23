# The parts the Windows zip is made of, for the packing (windows.sh) and its
# test (test_windows.sh): the licence table data/windows/licences.txt and
# the linker's map of vermina.exe. Needs $root, $build (build-windows/) and
# $prefix (the libraries' folder).
# shellcheck shell=bash

# The table's rows with the placeholders filled, fields split by "|".
licence_rows() {
  : "${root:?}" "${build:?}" "${prefix:?}"
  sed -e '/^#/d; /^[[:space:]]*$/d; s/ *| */|/g; s/ *$//' \
    -e "s|@ROOT@|$root|g; s|@BUILD@|$build|g; s|@LIBRARIES@|$prefix|g" "$root/data/windows/licences.txt"
}

# Every input the linker took code from: each archive a member was taken
# from and each object file loaded, so a library that comes in later cannot
# be shipped without its texts.
linked_files() {
  awk '/^Archive member included/ { members = 1; next }
       /^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { members = 0 }
       members && /^[^ \t]/ { sub(/\(.*$/, ""); print }
       $1 == "LOAD" && $2 ~ /\.(o|obj)$/ { print $2 }' "$build/cmake/vermina.map" |
    (cd "$build/cmake/src" && while read -r f; do realpath -m "$f"; done) | sort -u
}

# The part a linked or shipped file belongs to: the first row with a
# pattern it matches.
part_of() {
  local f=$1 name patterns pattern
  while IFS='|' read -r name patterns _; do
    read -ra patterns <<<"$patterns"  # split, never expanded
    for pattern in "${patterns[@]}"; do
      # shellcheck disable=SC2053 # the pattern is matched as a pattern
      if [[ "$f" == $pattern ]]; then
        echo "$name"
        return 0
      fi
    done
  done < <(licence_rows)
  echo "no licence is known for $f: add it to data/windows/licences.txt" >&2
  return 1
}
