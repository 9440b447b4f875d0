#!/usr/bin/env bash
# Removes what `cmake --install` installed from a build folder: every file its last install
# listed in install_manifest.txt, then each folder that its installs made
# (install_folders.txt) once it is empty. Run it as whoever installed: with sudo for an
# install into the system's folders (/usr, /usr/local), as yourself for one into yours
# (--prefix ~/.local).
#   scripts/uninstall.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
manifest="$build/install_manifest.txt"
folders="$build/install_folders.txt"
if [ ! -f "$manifest" ]; then
  echo "Nothing to uninstall: $manifest is missing (cmake --install writes it)." >&2
  exit 1
fi
files=0
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    files=$((files + 1))
  fi
done < "$manifest"
removed=0
if [ -f "$folders" ]; then
  # Deepest first, so a folder is empty once its own folders are gone.
  while IFS= read -r folder; do
    if [ -n "$folder" ] && [ -d "$folder" ] && [ ! -L "$folder" ] && rmdir -- "$folder" 2>/dev/null; then
      removed=$((removed + 1))
    fi
  done < <(sort -r -- "$folders")
fi
echo "Removed $files files and $removed folders that the install made."
