#!/usr/bin/env bash
# install_test.sh offscreen|package BUILD OUT
#
# offscreen: installs BUILD into a temporary prefix and runs what a user runs,
#   from there only: lumeno-start makes the start directory with the installed
#   models and starts lumeno in it (offscreen); a second start keeps the model
#   the operator saved and brings back a missing one; make-race writes a race,
#   and board-shot draws the board on it with the installed model into
#   OUT/board.png.
# package: makes the Debian package of BUILD (cpack) and checks its files, its
#   name and version, and that it depends on Debian's library and font
#   packages.
# Both check the files against installed-files.txt.
set -euo pipefail
mode=$1 build=$2 out=${3:-}
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
pid=
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expected_files() { grep -v '^#' "$here/installed-files.txt"; }

# Compares a list of files (standard input, relative to the prefix) with the expected one.
check_files() {
  if ! diff -u <(expected_files) <(LC_ALL=C sort) >"$work/files.diff"; then
    cat "$work/files.diff" >&2
    fail "$1 does not hold the expected files (- expected, + found)"
  fi
}

# Waits (at most 60 s) until the command succeeds; fails when lumeno ended first.
wait_for() {
  local tries
  for ((tries = 0; tries < 600; tries++)); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "lumeno ended before: $*; its output: $(cat "$work/lumeno.log")"
    sleep 0.1
  done
  fail "not within 60 s: $*"
}

user_ini_says() { [[ -f $start/user.ini ]] && iconv -f UTF-16LE -t UTF-8 "$start/user.ini" | tr -d '\r' | grep -qx "$1"; }

# Starts the board through the launcher, as the desktop entry does, and waits
# until the launcher has made way for lumeno.
start_board() {
  "$prefix/bin/lumeno-start" >"$work/lumeno.log" 2>&1 &
  pid=$!
  wait_for is_lumeno
}

is_lumeno() { [[ $(readlink "/proc/$pid/exe") == "$(readlink -f "$prefix/bin/lumeno")" ]]; }

stop_board() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

# user.ini as the program writes it: UTF-16LE with its byte-order mark, CR LF line ends.
write_user_ini() {
  {
    printf '\xFF\xFE'
    { printf '[Parameters]\r\n'; printf '%s\r\n' "$@"; } | iconv -f UTF-8 -t UTF-16LE
  } >"$start/user.ini"
}

# Width and height from a PNG's header.
png_size() {
  local b
  read -ra b < <(od -A n -t u1 -j 16 -N 8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

offscreen() {
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  (cd "$prefix" && find . -type f -printf '%P\n') | check_files "the installation"
  # The desktop entry starts the installed launcher and shows the installed icon.
  local entry=$prefix/share/applications/lumeno.desktop
  [[ -x $prefix/bin/$(sed -n 's/^Exec=//p' "$entry") ]] || fail "the desktop entry's Exec is not installed"
  [[ -f $prefix/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$entry").svg ]] ||
    fail "the desktop entry's Icon is not installed"

  export HOME=$work/home QT_QPA_PLATFORM=offscreen
  unset XDG_DATA_HOME
  mkdir -p "$HOME"
  start=$HOME/.local/share/lumeno
  local installed=$prefix/share/lumeno

  # First start: the start directory is made with the models and languages,
  # and lumeno settles its settings version there.
  start_board
  wait_for user_ini_says VERSION=3
  stop_board
  local file
  for file in "$installed"/models/*.dis "$installed"/lang/*.kvlg; do
    cmp "$file" "$start/${file##*/}" || fail "${file##*/} not copied into the start directory"
  done

  # Second start: a model the operator saved under a built-in name stays; a
  # missing one comes back, and so does a language file of another version.
  echo "saved by the operator" >"$start/default_800_600.dis"
  rm "$start/default1_800_600.dis"
  echo "another version" >"$start/en.kvlg"
  start_board
  stop_board
  [[ $(cat "$start/default_800_600.dis") == "saved by the operator" ]] ||
    fail "the operator's default_800_600.dis was replaced"
  cmp "$installed/models/default1_800_600.dis" "$start/default1_800_600.dis" ||
    fail "the missing default1_800_600.dis did not come back"
  cmp "$installed/lang/en.kvlg" "$start/en.kvlg" || fail "en.kvlg of another version was kept"
  cp "$installed/models/default_800_600.dis" "$start/"

  # The tools answer from the prefix.
  "$prefix/bin/feed-sim" --generate 2 >"$work/heat"
  grep -q '^+[0-9]* T;' "$work/heat" || fail "feed-sim wrote no heat"
  local status=0
  "$prefix/bin/feed-probe" >/dev/null 2>&1 || status=$?
  ((status == 2)) || fail "feed-probe without a server: exit $status, expected its usage (2)"

  # The board with the installed model, without a race and then on one: two
  # pictures of the model's size, the race's names and times making the second
  # far larger.
  "$prefix/bin/make-race" "$work/live"
  local shot size sizes=()
  for shot in empty race; do
    if [[ $shot == empty ]]; then
      write_user_ini VERSION=3
    else
      write_user_ini "ONLINE_DIRECTORY=$work/live/" ADJUST_ONLINE_DIRECTORY=1 VERSION=3
    fi
    (cd "$start" && "$prefix/bin/board-shot" --seconds 2 --every 2 --out "$work/$shot") >/dev/null
    size=$(png_size "$work/$shot/board-001.png")
    [[ $size == 800x600 ]] || fail "the $shot board is $size, not the installed model's 800x600"
    sizes+=("$(stat -c %s "$work/$shot/board-001.png")")
  done
  mkdir -p "$out"
  cp "$work/race/board-001.png" "$out/board.png"
  echo "The installed board: $out/board.png"
  ((sizes[1] > 3 * sizes[0])) ||
    fail "the race does not show: the board's picture takes ${sizes[1]} bytes, ${sizes[0]} without it"
}

package() {
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" ||
    fail "cpack: $(cat "$work/cpack.log")"
  local deb
  deb=$(find "$work" -maxdepth 1 -name 'lumeno_*.deb')
  [[ -n $deb ]] || fail "no package: $(cat "$work/cpack.log")"
  dpkg-deb -c "$deb" | awk '/^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' | check_files "the package"
  [[ $(dpkg-deb -f "$deb" Package) == lumeno ]] || fail "package name $(dpkg-deb -f "$deb" Package)"
  [[ $(dpkg-deb -f "$deb" Version) =~ ^[0-9]+\.[0-9]+ ]] || fail "version $(dpkg-deb -f "$deb" Version)"
  # Every dependency is a package of this Debian system; the libraries the
  # programs link, the fonts and Qt's translations are among them.
  local depends name names
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//' | tr -d ' ')
  for name in $names; do
    dpkg-query -W "$name" >/dev/null 2>&1 || fail "depends on $name, which Debian does not know here"
  done
  # (setup.sh lists what the board needs beside its libraries: lumeno_runtime_packages.)
  source "$here/../../setup.sh"
  for name in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 zlib1g \
              "${lumeno_runtime_packages[@]}"; do
    grep -qxF "$name" <<<"$names" || fail "no dependency on $name: $depends"
  done
  # Chinese texts need a font with its characters, which the board can do without.
  [[ $(dpkg-deb -f "$deb" Suggests) == *fonts-noto-cjk* ]] ||
    fail "suggests no Chinese font: $(dpkg-deb -f "$deb" Suggests)"
}

"$mode"
