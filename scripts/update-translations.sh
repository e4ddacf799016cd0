#!/usr/bin/env bash
# Refreshes language/*.ts from the sources of every product folder (tests, benchmarks and tools excluded), keeping
# the translations already made. Run it after adding or changing translatable texts, then translate the new
# entries (Qt Linguist, or by hand) and commit the .ts files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
folders=()
for d in */; do
  d=${d%/}
  case "$d" in build|tests|bench|tools|scripts|cmake|data|skin|language|platform) continue ;; esac
  if compgen -G "$d/*.cpp" >/dev/null || compgen -G "$d/*.ui" >/dev/null; then folders+=("$d"); fi
done
for lang in en_US zh_CN zh_TW; do
  lupdate -silent -no-obsolete -locations none "${folders[@]}" -ts "language/kiln_amberfield_client_${lang}.ts"
done
