# The set-up shared by ./test and ./run, sourced by both (bash):
#   lumeno_packages [EXTRA...]  installs the Debian packages of the build (and the extra ones)
#                               that are missing: at once as root, through sudo when a person
#                               can answer it, else it names them and the command and fails;
#   lumeno_configure DIR        configures DIR: Ninja, BUILD_TYPE (lumeno_build_type unless
#                               set) and the options in lumeno_configure_options; a DIR already
#                               configured so is left to Ninja, which runs CMake again itself
#                               when a CMake file, the cache or a globbed folder changed;
#   lumeno_build DIR [TARGET...] configures DIR and builds the targets, everything without
#                               any, with $JOBS (or $jobs) or every core.
# The Debian packages the code uses now, each named once: a library that needs another package
# adds it to the first list (and to the README's install line), a test's peer to the second.
# What a user's build (-DBUILD_TESTING=OFF) needs: the README's install line names these and
# lumeno_package_packages (the test install.packages holds them together).
lumeno_user_packages=(cmake ninja-build g++ pkg-config libsqlite3-dev zlib1g-dev libicu-dev
                      qt6-base-dev libzip-dev libxcb1-dev)
# What the installed board needs beside the libraries it links: the fonts its Arial and Courier
# stand on and the sans-serif face of the platform's buttons and edits (fonts-dejavu-core: where
# Liberation is the only font they come out in Liberation Mono), and Qt's translations, for its
# own dialogs in the language chosen. The Debian package depends on these (cmake/install.cmake
# reads this line), the README's install without a package names them, and the tests draw with
# the two fonts alone (tests/fonts.conf.in).
lumeno_runtime_packages=(fonts-liberation fonts-dejavu-core qt6-translations-l10n)
# What only the tests, the benchmarks and the demo add, one a line. libspng-dev: the benchmarks'
# second PNG peer, beside libpng. libfontconfig-dev: a test checks the tests' fonts through it.
# openbox and xcompmgr: the operator suite's window manager and compositing manager. x11-apps:
# xwd, which the operator suite reads the screen with as screen recorders that compose it from
# the windows by their colormaps do.
lumeno_test_only_packages=(
  libbenchmark-dev
  libfontconfig-dev
  libgtest-dev
  libpixman-1-dev
  libpng-dev
  libspng-dev
  libxtst-dev
  netbase
  openbox
  x11-apps
  xclip
  xcompmgr
  xvfb
)
# Everything the build and its tests use.
lumeno_build_packages=("${lumeno_user_packages[@]}" "${lumeno_runtime_packages[@]}"
                       "${lumeno_test_only_packages[@]}")
# What makes the Debian package (cpack): dpkg-shlibdeps, which names the Debian package of
# each library the programs link; file, which CPack's Debian generator asks which files are
# programs before it runs dpkg-shlibdeps (a fresh Debian lacks it).
lumeno_package_packages=(dpkg-dev file)

# The one build of build/, which ./test builds whole and ./run in part (lumeno_run_targets):
# optimised with the line tables a failure needs, every warning an error. The same build type
# and options for both, so that neither rebuilds what the other built (./test checks it).
lumeno_build_type=RelWithDebInfo
lumeno_configure_options=(-DLUMENO_WERROR=ON)
# What ./run builds and uses: the board, the tools of the demo, the models and the languages.
lumeno_run_targets=(lumeno make-race feed-sim board-shot models languages)

lumeno_packages() {
  local missing
  # One query for them all: those dpkg holds installed, against those wanted.
  mapfile -t missing < <(
    LC_ALL=C comm -23 <(printf '%s\n' "${lumeno_build_packages[@]}" "$@" | LC_ALL=C sort -u) \
      <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${lumeno_build_packages[@]}" "$@" \
          2>/dev/null | awk '$1 ~ /^[ih]i$/ { print $2 }' | LC_ALL=C sort -u))
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  elif command -v sudo >/dev/null && [[ -t 0 ]]; then
    echo "Missing packages: ${missing[*]}"
    echo "Installing them with: sudo apt-get install ${missing[*]}"
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

lumeno_configure() {
  local options=(-G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-$lumeno_build_type}"
                 "${lumeno_configure_options[@]}")
  lumeno_configured "$1" "${options[@]}" || cmake -S . -B "$1" "${options[@]}" >/dev/null
}

# Whether DIR holds a build of these sources that CMake made with OPTIONS (-G Ninja and
# -DNAME=VALUE only) and whose cache holds them so: then a configure would change nothing that
# Ninja's own re-run of CMake (when a CMake file, the cache or a globbed folder changed) does not.
lumeno_configured() {
  local dir=$1 option wanted=("CMAKE_HOME_DIRECTORY=$PWD")
  shift
  [[ -f $dir/build.ninja && -f $dir/CMakeCache.txt ]] || return 1
  for option; do
    case $option in
      -G) ;;
      Ninja) wanted+=(CMAKE_GENERATOR=Ninja) ;;
      -D*=*) wanted+=("${option#-D}") ;;
      *) return 1 ;;
    esac
  done
  # The cache's entries as NAME=VALUE, less their types, against those wanted.
  [[ $(sed -n 's/^\([^#/:=][^:=]*\)\(:[A-Z]*\)\{0,1\}=/\1=/p' "$dir/CMakeCache.txt" |
         grep -cFx -f <(printf '%s\n' "${wanted[@]}")) == "${#wanted[@]}" ]]
}

lumeno_build() {
  local dir=$1
  shift
  lumeno_configure "$dir"
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$dir" -j "${JOBS:-${jobs:-$(nproc)}}" "${targets[@]}"
}
