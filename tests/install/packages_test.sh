#!/usr/bin/env bash
# The README's install line (its first "sudo apt install") names the packages a user's build
# needs, as setup.sh lists them: lumeno_user_packages and lumeno_package_packages. A package
# added to or dropped from those lists without the README, or the other way round, fails here,
# named; so does one that setup.sh names twice, for a user's build and for the tests only.
set -euo pipefail
source_dir=$1
source "$source_dir/setup.sh"

line=$(grep -m1 '^ *sudo apt install ' "$source_dir/README.md" || true)
[[ -n $line ]] || { echo "README.md: no 'sudo apt install' line" >&2; exit 1; }
read -ra readme <<<"${line#*sudo apt install }"

sorted() { printf '%s\n' "$@" | LC_ALL=C sort -u; }
# Lines of the first list that the second lacks.
lacking() { LC_ALL=C comm -23 <(sorted $1) <(sorted $2); }

status=0
twice=$(LC_ALL=C comm -12 <(sorted "${lumeno_user_packages[@]}") <(sorted "${lumeno_test_only_packages[@]}"))
if [[ -n $twice ]]; then
  echo "setup.sh names both for a user's build and for the tests only:" $twice >&2
  status=1
fi
wanted="${lumeno_user_packages[*]} ${lumeno_package_packages[*]}"
missing=$(lacking "$wanted" "${readme[*]}")
extra=$(lacking "${readme[*]}" "$wanted")
if [[ -n $missing ]]; then
  echo "README.md's install line lacks what setup.sh lists for a user's build:" $missing >&2
  echo "(a package that only the tests need goes into lumeno_test_only_packages)" >&2
  status=1
fi
if [[ -n $extra ]]; then
  echo "README.md's install line names what setup.sh does not list for a user's build:" $extra >&2
  status=1
fi
((status == 0)) && echo "README.md's install line:" $(sorted "${readme[@]}")
exit $status
