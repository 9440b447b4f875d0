#!/usr/bin/env bash
# Removes what the last `cmake --install` from a build folder made, as it recorded it there
# (cmake/InstallRecord.cmake): every file it installed (install_files.txt), then each folder
# it made (install_folders.txt) once that is empty. Folders that were there before the
# install stay. Each record lists one path a line, taken as written. Once everything listed
# is gone the record goes too, so a folder made again after this is left alone by the next
# uninstall. Run it as whoever installed: with sudo for an install into the system's folders
# (/usr, /usr/local), as yourself for one into yours (--prefix ~/.local).
#   scripts/uninstall.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
files="$build/install_files.txt"
folders="$build/install_folders.txt"
destination="$build/install_destination.txt"
if [ ! -f "$files" ]; then
  echo "Nothing to uninstall: $files is missing (cmake --install writes it; an install made" \
       "before it was written is removed by installing into the same place again, then uninstalling)." >&2
  exit 1
fi
removed=0
left=0
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -L "$file" ] || { [ -e "$file" ] && [ ! -d "$file" ]; }; then
    if rm -f -- "$file"; then
      removed=$((removed + 1))
    else
      left=$((left + 1))
    fi
  fi
done < "$files"
emptied=0
if [ -f "$folders" ]; then
  # In reverse order, what a folder holds comes before it: a folder is empty once its own
  # folders are gone.
  while IFS= read -r folder; do
    if [ -n "$folder" ] && [ -d "$folder" ] && [ ! -L "$folder" ] && rmdir -- "$folder" 2>/dev/null; then
      emptied=$((emptied + 1))
    fi
  done < <(LC_ALL=C sort -r -- "$folders")
fi
echo "Removed $removed files and $emptied folders that the install made."
if [ "$left" -gt 0 ]; then
  echo "$left files could not be removed: run this again with the rights of the install" \
       "(sudo after an install with sudo)." >&2
  exit 1
fi
rm -f -- "$files" "$folders" "$destination"
