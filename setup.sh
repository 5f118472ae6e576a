# The set-up shared by ./test and ./run, sourced by both (bash):
#   lumeno_packages [EXTRA...]  installs the Debian packages of the build (and the extra ones)
#                               that are missing: at once as root, through sudo when a person
#                               can answer it, else it names them and the command and fails;
#   lumeno_build DIR [TARGET...] configures DIR (Ninja, BUILD_TYPE, Debug by default, and the
#                               options in lumeno_configure_options) and builds the targets,
#                               everything without any, with $JOBS (or $jobs) or every core.
# What the code uses now; a library that needs another package adds it here.
# libspng-dev: the benchmarks' second PNG peer, beside libpng.
lumeno_build_packages=(cmake ninja-build g++ libsqlite3-dev zlib1g-dev libpng-dev libspng-dev
                       libgtest-dev libicu-dev qt6-base-dev fonts-liberation libbenchmark-dev
                       pkg-config libpixman-1-dev netbase xvfb libxtst-dev xclip libzip-dev
                       qt6-translations-l10n)

lumeno_configure_options=()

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

lumeno_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} \
    "${lumeno_configure_options[@]}" >/dev/null
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$dir" -j "${JOBS:-${jobs:-$(nproc)}}" "${targets[@]}"
}
