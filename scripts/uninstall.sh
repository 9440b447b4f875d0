#!/usr/bin/env bash
# Removes what a `cmake --install` from a build folder made, as it recorded it
# (cmake/InstallRecord.cmake), one record per install place: every file it installed, then
# each folder it made once that is empty. Folders that were there before the install stay.
# Each record lists one path a line, taken as written, and only what lies inside its install
# place is removed: a record that names anything else (or a path with "." or "..") is
# refused whole, and nothing is removed through a symbolic link below the place. Once
# everything listed is gone the record goes too, so a folder made again after this is left
# alone by the next uninstall. Run it as whoever installed: with sudo for an install made
# with sudo (into /usr, /usr/local), as yourself for one into your folders (~/.local). With
# root's rights it reads only a record that no one but root can change: the one an install
# by root keeps in its place (share/ormelin).
#   scripts/uninstall.sh [build-dir] [place]
# With several places installed from the build folder, name the one to remove.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
wanted="${2:-}"
script="scripts/uninstall.sh"
shown_build=" $(printf '%q' "$build")"

# The records of the build folder: for each, the file that names its place. The one the
# build folder kept before it kept one per place is read as well.
records=()
for pointer in "$build"/install-*-destination.txt "$build/install_destination.txt"; do
    [ -f "$pointer" ] && records+=("$pointer")
done
if [ "${#records[@]}" -eq 0 ]; then
    echo "Nothing to uninstall: $build holds no record of an install (cmake --install writes one)." >&2
    exit 1
fi

place_of() { local line; IFS= read -r line <"$1" || true; printf '%s' "$line"; }
# The command that removes the install into $1, and with whose rights, as the record says.
command_for() {
    local place=$1 sudo=""
    [ -f "${place%/}/share/ormelin/install_destination.txt" ] && [ "$(stat -c %u -- "${place%/}/share/ormelin/install_destination.txt")" = 0 ] && sudo="sudo "
    printf '%sbash %s%s %q' "$sudo" "$script" "$shown_build" "$place"
}

if [ -z "$wanted" ] && [ "${#records[@]}" -gt 1 ]; then
    echo "Nothing was removed: this build folder installed into ${#records[@]} places. Name the one to remove:" >&2
    for pointer in "${records[@]}"; do
        place=$(place_of "$pointer")
        echo "  $place: $(command_for "$place")" >&2
    done
    exit 1
fi
chosen=""
for pointer in "${records[@]}"; do
    place=$(place_of "$pointer")
    if [ -z "$wanted" ] || [ "${place%/}" = "${wanted%/}" ] || \
       [ "$(realpath -m -- "$place")" = "$(realpath -m -- "$wanted")" ]; then
        chosen=$pointer
        break
    fi
done
if [ -z "$chosen" ]; then
    echo "Nothing was removed: no install from this build folder went to $wanted. It installed into:" >&2
    for pointer in "${records[@]}"; do echo "  $(place_of "$pointer")" >&2; done
    exit 1
fi
place=$(place_of "$chosen")
base="${place%/}"

# Where the record is kept: in the place, where an install by root keeps it, else beside the
# file that names the place.
if [ -f "$base/share/ormelin/install_destination.txt" ]; then
    kept="$base/share/ormelin/install_"
    in_place=1
elif [ "$chosen" = "$build/install_destination.txt" ]; then
    kept="$build/install_"
    in_place=0
else
    kept="${chosen%destination.txt}"
    in_place=0
fi

# Why someone other than root could change $1 (nothing when no one can): it and every folder
# above it must belong to root, and no one else may write them; in a sticky folder of root's
# (as /tmp) no one else can rename or remove what root has, so that may be on the way.
who_else_may_change() {
    local path uid mode
    path=$(realpath -e -- "$1") || { echo "it cannot be reached"; return; }
    while :; do
        read -r uid mode < <(stat -c '%u %a' -- "$path")
        mode=$((8#$mode))
        if [ "$uid" != 0 ]; then
            echo "$path belongs to user id $uid"; return
        fi
        if ((mode & 8#022)) && ! { [ -d "$path" ] && ((mode & 8#1000)); }; then
            echo "others than root may write $path"; return
        fi
        [ "$path" = / ] && return
        path=$(dirname -- "$path")
    done
}
if [ "$(id -u)" = 0 ]; then
    for part in destination files folders; do
        if [ ! -e "${kept}$part.txt" ]; then continue; fi
        why=$(who_else_may_change "${kept}$part.txt")
        if [ -n "$why" ]; then
            echo "Nothing was removed: the record of the install into $place, ${kept}$part.txt, could have" \
                 "been written by another account than root ($why), and an uninstall with root's rights" \
                 "reads no such record. An install made as yourself is removed as yourself:" \
                 "bash $script$shown_build $(printf '%q' "$place")" >&2
            exit 1
        fi
    done
fi
if [ "$(place_of "${kept}destination.txt")" != "$place" ]; then
    echo "Nothing was removed: the record in ${kept}destination.txt is not that of the install into $place." >&2
    exit 1
fi
files="${kept}files.txt"
folders="${kept}folders.txt"
[ -f "$folders" ] || folders=/dev/null
if [ ! -f "$files" ]; then
    echo "Nothing was removed: the record of the install into $place lacks its list of files, $files." >&2
    exit 1
fi

# Every path the record names must lie inside the place (a folder may be the place itself),
# named without ".", ".." or an empty name.
outside() {
    local path=$1 kind=$2
    [ "$kind" = folder ] && [ "$path" = "$place" ] && return 1
    case "$path" in "$base"/?*) ;; *) return 0 ;; esac
    case "${path#"$base"}/" in */./* | */../* | *//*) return 0 ;; esac
    return 1
}
while IFS= read -r path || [ -n "$path" ]; do
    [ -n "$path" ] || continue
    if outside "$path" file; then
        echo "Nothing was removed: the record $files names $path, which is not inside the install place $place." >&2
        exit 1
    fi
done <"$files"
while IFS= read -r path || [ -n "$path" ]; do
    [ -n "$path" ] || continue
    if outside "$path" folder; then
        echo "Nothing was removed: the record $folders names $path, which is not inside the install place $place." >&2
        exit 1
    fi
done <"$folders"

# Whether a folder between the place and $1 is a symbolic link: what lies past it is not the
# install's.
link_on_the_way() {
    local rest=${1#"$base"/} path=$base
    [ "$1" != "$place" ] || return 1
    while [[ $rest == */* ]]; do
        path+="/${rest%%/*}"
        rest=${rest#*/}
        [ -L "$path" ] && return 0
    done
    return 1
}

removed=0
left=0
through_link=0
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    if [ -L "$file" ] || { [ -e "$file" ] && [ ! -d "$file" ]; }; then
        if link_on_the_way "$file"; then
            through_link=$((through_link + 1))
        elif rm -f -- "$file"; then
            removed=$((removed + 1))
        else
            left=$((left + 1))
        fi
    fi
done <"$files"
if [ "$left" -eq 0 ] && [ "$through_link" -eq 0 ] && [ "$in_place" = 1 ]; then
    rm -f -- "${kept}files.txt" "${kept}destination.txt"
fi
emptied=0
# In reverse order, what a folder holds comes before it: a folder is empty once its own
# folders are gone. The record kept in the place goes last but for its own folders.
while IFS= read -r folder; do
    if [ "$in_place" = 1 ] && [ "$folder" = "$base/share/ormelin" ] && [ "$left" -eq 0 ] && [ "$through_link" -eq 0 ]; then
        rm -f -- "${kept}folders.txt"
    fi
    if [ -n "$folder" ] && [ -d "$folder" ] && [ ! -L "$folder" ] && ! link_on_the_way "$folder" &&
       rmdir -- "$folder" 2>/dev/null; then
        emptied=$((emptied + 1))
    fi
done < <(LC_ALL=C sort -r -- "$folders")
echo "Removed $removed files and $emptied folders that the install into $place made."
if [ "$through_link" -gt 0 ]; then
    echo "$through_link files were left: a folder on their way inside $place is a symbolic link, so they" \
         "are not the install's any more. The record is kept." >&2
    exit 1
fi
if [ "$left" -gt 0 ]; then
    echo "$left files could not be removed: run this again with the rights of the install" \
         "(sudo after an install with sudo). The record is kept." >&2
    exit 1
fi
if [ "$in_place" = 1 ]; then
    rm -f -- "${kept}folders.txt"
fi
if [ "$chosen" = "$build/install_destination.txt" ]; then
    rm -f -- "$build/install_files.txt" "$build/install_folders.txt" "$chosen"
else
    rm -f -- "${chosen%destination.txt}files.txt" "${chosen%destination.txt}folders.txt" "$chosen"
fi
others=()
for pointer in "${records[@]}"; do
    [ "$pointer" = "$chosen" ] || others+=("$pointer")
done
if [ "${#others[@]}" -gt 0 ]; then
    echo "Still installed from this build folder:"
    for pointer in "${others[@]}"; do
        other=$(place_of "$pointer")
        echo "  $other: $(command_for "$other")"
    done
fi
