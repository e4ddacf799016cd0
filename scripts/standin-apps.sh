#!/usr/bin/env bash
# Makes the analyser stand-ins look installed: one install folder per application version under <folder>, holding
# a link named like the application's analyser program to its stand-in, and <folder>/installed_apps.ini listing
# the folders for the client's installed-applications lookup (KILN_INSTALLED_APPS_FILE).
# Usage: standin-apps.sh <folder of the stand-ins> <folder>
set -euo pipefail
standins=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
ini="$out/installed_apps.ini"

# <version key> <analyser program inside the install folder> <stand-in>; the keys are those of kiln.rendering
# in data/kiln_default.ini, the program names those of its application groups. No Cinema 4D: a found Cinema 4D
# gets its start script through the elevated copy program at every start, which would ask for a password.
apps=(
  "3dsMax2020|3dsmaxcmd.exe|max_standin.py"
  "3dsMax2022|3dsmaxcmd.exe|max_standin.py"
  "maya2022|bin/mayabatch|maya_standin.py"
  "maya2023|bin/mayabatch|maya_standin.py"
)

: >"$ini"
for app in "${apps[@]}"; do
  IFS='|' read -r key program standin <<<"$app"
  folder="$out/$key"
  mkdir -p "$(dirname "$folder/$program")"
  ln -sfn "$standins/$standin" "$folder/$program"
  # Quoted, so that the INI reader keeps spaces and separators of the path as they are.
  location=${folder//\\/\\\\}
  location=${location//\"/\\\"}
  printf '[%s]\nInstallLocation="%s"\nDisplayName=%s\n\n' "$key" "$location" "$key" >>"$ini"
done
echo "$ini"
