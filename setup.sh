# The set-up shared by ./test and ./run, sourced by both (bash):
#   lumeno_packages [EXTRA...]  installs the Debian packages of the build (and the extra ones)
#                               that are missing: at once as root, through sudo when a person
#                               can answer it, else it names them and the command and fails;
#   lumeno_configure DIR        configures DIR: Ninja, BUILD_TYPE (lumeno_build_type unless
#                               set) and the options in lumeno_configure_options;
#   lumeno_build DIR [TARGET...] configures DIR and builds the targets, everything without
#                               any, with $JOBS (or $jobs) or every core.
# The Debian packages the code uses now, each named once: a library that needs another package
# adds it to the first list (and to the README's install line), a test's peer to the second.
# What a user's build (-DBUILD_TESTING=OFF) needs: the README's install line names these and
# lumeno_package_packages (the test install.packages holds them together).
lumeno_user_packages=(cmake ninja-build g++ pkg-config libsqlite3-dev zlib1g-dev libicu-dev
                      qt6-base-dev libzip-dev libxcb1-dev)
# What only the tests, the benchmarks and the demo add. libspng-dev: the benchmarks' second PNG
# peer, beside libpng. fonts-liberation and fonts-dejavu-core: the board's faces, and the tests'
# only fonts (tests/fonts.conf.in), which a test checks through libfontconfig-dev. x11-apps:
# xwd, which the operator suite reads the screen with as screen recorders that compose it from
# the windows by their colormaps do.
lumeno_test_only_packages=(libpng-dev libspng-dev libgtest-dev fonts-liberation libbenchmark-dev
                           libpixman-1-dev netbase xvfb libxtst-dev xclip qt6-translations-l10n
                           fonts-dejavu-core libfontconfig-dev openbox xcompmgr x11-apps)
# Everything the build and its tests use.
lumeno_build_packages=("${lumeno_user_packages[@]}" "${lumeno_test_only_packages[@]}")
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
  local missing=() p
  for p in "${lumeno_build_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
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
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-$lumeno_build_type}" \
    "${lumeno_configure_options[@]}" >/dev/null
}

lumeno_build() {
  local dir=$1
  shift
  lumeno_configure "$dir"
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$dir" -j "${JOBS:-${jobs:-$(nproc)}}" "${targets[@]}"
}
