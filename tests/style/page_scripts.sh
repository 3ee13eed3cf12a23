#!/usr/bin/env bash
# The page's JavaScript checked by ESLint, as eslint.config.js at the
# repository's root says. ESLint is among the browser test's npm packages:
# installed from tests/web's lock file when it is not there yet.
# Usage: page_scripts.sh REPOSITORY
set -euo pipefail
root=$1
eslint=$root/tests/web/node_modules/.bin/eslint
if [ ! -x "$eslint" ]; then
  command -v npm >/dev/null || { echo "npm is not installed: ESLint cannot be fetched" >&2; exit 1; }
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
cd "$root"
"$eslint" --max-warnings 0 web/ src/platform/web/ tests/web/ bench/web/ eslint.config.js
