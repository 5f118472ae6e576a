#!/usr/bin/env bash
# The README's install lines name the packages as setup.sh lists them: its first
# "sudo apt install" (before the build) those a user's build needs, lumeno_user_packages and
# lumeno_package_packages; the one after "sudo cmake --install" (an install without the Debian
# package) what the board needs beside the libraries it links, lumeno_runtime_packages, on
# which the package depends (cmake/install.cmake reads them there). A package added to or
# dropped from those lists without the README, or the other way round, fails here, named; so
# does one that setup.sh names in two of its lists.
set -euo pipefail
source_dir=$1
source "$source_dir/setup.sh"

sorted() { printf '%s\n' "$@" | LC_ALL=C sort -u; }
# Lines of the first list that the second lacks.
lacking() { LC_ALL=C comm -23 <(sorted $1) <(sorted $2); }

status=0
# compare WHAT README_LINE WANTED: the README's line against setup.sh's packages.
compare() {
  local what=$1 line=$2 wanted=$3 missing extra readme
  if [[ -z $line ]]; then
    echo "README.md: no 'sudo apt install' line $what" >&2
    status=1
    return
  fi
  read -ra readme <<<"${line#*sudo apt install }"
  missing=$(lacking "$wanted" "${readme[*]}")
  extra=$(lacking "${readme[*]}" "$wanted")
  if [[ -n $missing ]]; then
    echo "README.md's install line $what lacks what setup.sh lists for it:" $missing >&2
    status=1
  fi
  if [[ -n $extra ]]; then
    echo "README.md's install line $what names what setup.sh does not list for it:" $extra >&2
    status=1
  fi
  ((status == 0)) && echo "README.md's install line $what:" $(sorted "${readme[@]}")
}

all=("${lumeno_user_packages[@]}" "${lumeno_runtime_packages[@]}" "${lumeno_test_only_packages[@]}")
twice=$(printf '%s\n' "${all[@]}" | LC_ALL=C sort | uniq -d)
if [[ -n $twice ]]; then
  echo "setup.sh names in two of its lists (a user's build, the board's, the tests'):" $twice >&2
  status=1
fi
compare "for the build" "$(grep -m1 '^ *sudo apt install ' "$source_dir/README.md" || true)" \
  "${lumeno_user_packages[*]} ${lumeno_package_packages[*]}"
if ((status)); then
  echo "(a package that only the tests need goes into lumeno_test_only_packages)" >&2
fi
compare "after 'sudo cmake --install'" \
  "$(sed -n '/^ *sudo cmake --install/{n;/^ *sudo apt install /p;q}' "$source_dir/README.md")" \
  "${lumeno_runtime_packages[*]}"
exit $status
