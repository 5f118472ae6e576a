#!/usr/bin/env bash
# The demo start directory of ./run: a first run writes the built-in models and a user.ini
# naming the live directory; a later run keeps what the operator changed there (F1's
# settings in user.ini, a model the layout editor saved) and only puts back what is missing.
set -euo pipefail
source "$(dirname "$0")/start_directory.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/models"
printf 'first model' >"$out/models/default_800_600.dis"
printf 'second model' >"$out/models/default1_800_600.dis"
start=$out/start

demo_start_directory "$out/models" "$start" /races/live
cmp "$out/models/default_800_600.dis" "$start/default_800_600.dis"
cmp "$out/models/default1_800_600.dis" "$start/default1_800_600.dis"
[[ $(head -c 2 "$start/user.ini" | od -An -tx1 | tr -d ' ') == fffe ]]
iconv -f UTF-16LE -t UTF-8 "$start/user.ini" | grep -q $'^ONLINE_DIRECTORY=/races/live/\r$'
iconv -f UTF-16LE -t UTF-8 "$start/user.ini" | grep -q $'^SERVER=127.0.0.1\r$'

# The ranking's page times: the board's default where user.ini sets none, else its own.
[[ $(demo_page_times "$start") == 10000,10000 ]]
ini() { { printf '\xFF\xFE'; printf "$1" | iconv -f UTF-8 -t UTF-16LE; } >"$out/paged/user.ini"; }
mkdir -p "$out/paged"
[[ $(demo_page_times "$out/paged") == 10000,10000 ]]
ini '[Parameters]\r\nRANKING_PAGE1_DURATION=15000\r\nRANKING_PAGE_DURATION=8000\r\n'
[[ $(demo_page_times "$out/paged") == 15000,8000 ]]
ini '[Parameters]\r\nRANKING_PAGE1_DURATION=0\r\nRANKING_PAGE_DURATION=soon\r\n'
[[ $(demo_page_times "$out/paged") == 10000,10000 ]]
ini '[Parameters]\r\nRANKING_PAGE1_DURATION=99999999\r\nRANKING_PAGE_DURATION=5\r\n'
[[ $(demo_page_times "$out/paged") == 600000,1000 ]]

# The operator's changes, and a built-in model deleted.
printf '\xFF\xFE[\0P\0]\0' >"$start/user.ini"
printf 'the layout, edited' >"$start/default_800_600.dis"
rm "$start/default1_800_600.dis"
cp "$start/user.ini" "$out/user.ini.kept"
demo_start_directory "$out/models" "$start" /races/live
cmp "$out/user.ini.kept" "$start/user.ini"
[[ $(cat "$start/default_800_600.dis") == 'the layout, edited' ]]
cmp "$out/models/default1_800_600.dis" "$start/default1_800_600.dis"

# Afresh: the folder removed, everything comes back as at first.
rm -r "$start"
demo_start_directory "$out/models" "$start" /races/live
cmp "$out/models/default_800_600.dis" "$start/default_800_600.dis"
iconv -f UTF-16LE -t UTF-8 "$start/user.ini" | grep -q $'^ONLINE_DIRECTORY=/races/live/\r$'
echo "demo start directory: written when missing, kept as left"
