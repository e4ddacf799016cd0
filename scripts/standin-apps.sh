#!/usr/bin/env bash
# Makes the analyser stand-ins look installed: one install folder per application version under <folder>, holding
# a link named like the application's analyser program to its stand-in, and <folder>/installed_apps.ini listing
# the folders for the client's installed-applications lookup (KILN_INSTALLED_APPS_FILE). The client looks up
# 3ds Max, Maya and Cinema 4D there; Houdini and Clarisse it finds only in its DCC cache (data/kiln_renderpath.ini,
# where a folder chosen on the Version page goes), which the optional third argument names: their folders are
# written there.
# Usage: standin-apps.sh <folder of the stand-ins> <folder> [<DCC cache file>]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
standins=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
cache=${3:-}
ini="$out/installed_apps.ini"

# <version key> <analyser program inside the install folder> <stand-in> <looked up>; the keys are those of
# kiln.rendering in data/kiln_default.ini, the program names those of its application groups.
apps=(
  "3dsMax2020|3dsmaxcmd.exe|max_standin.py|yes"
  "3dsMax2022|3dsmaxcmd.exe|max_standin.py|yes"
  "maya2022|bin/mayabatch|maya_standin.py|yes"
  "maya2023|bin/mayabatch|maya_standin.py|yes"
  "c4dR23|CINEMA 4D.exe|c4d_standin.py|yes"
  "c4dR25|CINEMA 4D.exe|c4d_standin.py|yes"
  "hfs19.0|bin/hython|houdini_standin.py|no"
  "hfs19.5|bin/hython|houdini_standin.py|no"
  "clarisse4.0|clarisse|clarisse_standin.py|no"
)

: >"$ini"
cached=()
for app in "${apps[@]}"; do
  IFS='|' read -r key program standin lookedup <<<"$app"
  folder="$out/$key"
  mkdir -p "$(dirname "$folder/$program")"
  ln -sfn "$standins/$standin" "$folder/$program"
  if [ "$lookedup" = no ]; then
    cached+=("$key/InstallLocation=$folder")
    continue
  fi
  # Quoted, so that the INI reader keeps spaces and separators of the path as they are.
  location=${folder//\\/\\\\}
  location=${location//\"/\\\"}
  printf '[%s]\nInstallLocation="%s"\nDisplayName=%s\n\n' "$key" "$location" "$key" >>"$ini"
done
if [ -n "$cache" ]; then
  mkdir -p "$(dirname "$cache")"
  python3 "$root/scripts/set-ini.py" "$cache" "${cached[@]}"
fi
echo "$ini"
