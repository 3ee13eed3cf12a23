# Debian's own source packages, fetched through a private apt setup: apt is
# given its own sources file, lists and cache folders, so the machine's apt
# configuration is never changed. Sourced by web.sh and windows.sh:
#   debian_sources_update APT_DIR LINE...   the deb-src lines to read
#   debian_source_versions PACKAGE          versions on offer, newest first
#   debian_fetch_source PACKAGE             downloads into the current folder
#   debian_unpack_source PACKAGE VERSION DIR
# shellcheck shell=bash

debian_apt_opts=()

# Points apt at APT_DIR with the given deb-src lines and reads the lists.
debian_sources_update() {
  local dir=$1
  shift
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  printf '%s\n' "$@" >"$dir/sources.list"
  debian_apt_opts=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=-"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache"
    -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=$(id -un)")
  apt-get "${debian_apt_opts[@]}" -qq update
}

# deb-src lines for the Debian archives this machine already uses (bookworm's
# main archive and its security updates when it names none).
debian_machine_source_lines() {
  local f
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # One-line entries from deb822 stanzas: Types, URIs, Suites, Components, Signed-By.
      awk '
        function flush() {
          if (types ~ /deb/ && uris ~ /debian/ && enabled != "no") {
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
              print "deb-src " (signed != "" ? "[signed-by=" signed "] " : "") u[i] " " s[j] " " comps
          }
          types = uris = suites = comps = signed = enabled = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ /, "")
          if (key == "types") types = $0; else if (key == "uris") uris = $0
          else if (key == "suites") suites = $0; else if (key == "components") comps = $0
          else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0) }
        END { flush() }' "$f"
    done
  } | sort -u | grep . || {
    echo "deb-src http://deb.debian.org/debian bookworm main"
    echo "deb-src http://deb.debian.org/debian-security bookworm-security main"
  }
}

debian_source_versions() {
  apt-cache "${debian_apt_opts[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' |
    sort -u -V -r
}

# Downloads the newest version of a source package whose files the mirror
# has (a signature file may be missing: the tarballs are what we need, and
# apt checks them against the .dsc's hashes). Prints the version it got.
debian_fetch_source() {
  local package=$1 version upstream
  for version in $(debian_source_versions "$package"); do
    apt-get "${debian_apt_opts[@]}" -qq source --download-only "$package=$version" >/dev/null 2>&1 || true
    upstream=${version%-*}
    upstream=${upstream#*:}
    if ls "${package}_${upstream}".orig.tar.* >/dev/null 2>&1 &&
       ls "${package}_${version#*:}".debian.tar.* >/dev/null 2>&1; then
      echo "$version"
      return 0
    fi
  done
  echo "cannot download the source package $package" >&2
  return 1
}

# Unpacks upstream's sources plus Debian's patches, downloaded into the
# current folder, into folder DIR.
debian_unpack_source() {
  local package=$1 version=$2 dir=$3
  local upstream=${version%-*} tarball component name patch
  upstream=${upstream#*:}
  mkdir -p "$dir"
  for tarball in "${package}_${upstream}".orig.tar.*; do
    case "$tarball" in *.asc) continue ;; esac
    tar -xf "$tarball" -C "$dir" --strip-components=1
    break
  done
  # Extra upstream tarballs (FreeType's docs and demos) go into their own
  # folders, as dpkg-source puts them; Debian's patches touch them too.
  for component in "${package}_${upstream}".orig-*.tar.*; do
    case "$component" in *.asc | *'*'*) continue ;; esac
    name=${component#"${package}_${upstream}".orig-}
    name=${name%%.tar.*}
    mkdir -p "$dir/$name"
    tar -xf "$component" -C "$dir/$name" --strip-components=1
  done
  for tarball in "${package}_${version#*:}".debian.tar.*; do
    tar -xf "$tarball" -C "$dir"
    break
  done
  if [ -f "$dir/debian/patches/series" ]; then
    while read -r patch _; do
      case "$patch" in '' | '#'*) continue ;; esac
      patch -d "$dir" -p1 -s -f <"$dir/debian/patches/$patch"
    done <"$dir/debian/patches/series"
  fi
}
