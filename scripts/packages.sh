# Debian packages the game needs to build and run, and those its tests add.
# Sourced by the scripts beside it, each taking the lists it needs.
# shellcheck shell=bash disable=SC2034 # the lists are read by those scripts
# (scdoc turns the manual page's source into roff; gettext's msgfmt compiles
# the catalogues of translated texts.)
RUN_PACKAGES="g++ cmake make pkg-config libsdl2-dev libpng-dev libmpg123-dev libfreetype-dev
  libfontconfig-dev fonts-ipafont-gothic scdoc gettext"
# ccache keeps compiled objects between builds; shellcheck and ESLint (from
# npm, run by Node.js) check the scripts' and the page's style.
TEST_PACKAGES="$RUN_PACKAGES libmp3lame-dev libgtest-dev libbenchmark-dev libx11-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick ccache shellcheck nodejs"

# Installs whichever of the given packages are missing (as root, or via sudo).
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The browser build: emscripten (whose optimiser needs node-acorn), a native
# compiler and FreeType for the glyphs, Debian sources for zlib, libpng and
# mpg123 (dpkg-dev unpacks them); its test drives Debian's chromium and
# firefox-esr (npm comes with the machine's Node.js).
WEB_PACKAGES="g++ cmake make pkg-config libfreetype-dev libfontconfig-dev fonts-ipafont-gothic gettext
  emscripten node-acorn nodejs dpkg-dev patch python3 ca-certificates"
WEB_TEST_PACKAGES="$WEB_PACKAGES chromium firefox-esr"

# What the full-screen, install and Debian package tests add: a window
# manager (full screen needs one), the desktop entry and metainfo
# validators, CPack's dependency finder, lintian, and man (with groff) and
# mandoc to check the manual page.
PACKAGE_TEST_PACKAGES="openbox desktop-file-utils appstream dpkg-dev file binutils lintian man-db
  groff-base mandoc"
# The Windows build (scripts/windows.sh) and its tests under wine (with the
# locales' sources, from which the test makes the locales wine needs).
# Its licence texts come from the source packages and from these packages'
# copyright files (and base-files' common licences).
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake make pkg-config patch gettext
  xz-utils bzip2 zip googletest fonts-ipafont-gothic base-files"
WINDOWS_TEST_PACKAGES="$WINDOWS_PACKAGES wine wine64 xvfb xauth xdotool openbox wmctrl
  x11-utils imagemagick unzip locales"
