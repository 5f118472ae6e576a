#!/bin/sh
# Which units of src/ the program links: links lumeno once more, into a temporary file, with
# the linker's trace on, and prints each library unit as "yes <folder>/<unit>.cpp" when the
# linker took its object from the library's archive (something the program calls, directly or
# through other units, is defined there), "tests <folder>/<unit>.cpp" otherwise.
#
#   tools/program-units.sh [BUILD_DIR]
#
# BUILD_DIR (build-asan unless given) must build one object per source (no unity batches, as
# ./test's sanitizer build does) and hold a built lumeno. The folders' READMEs give the result
# in their "program" column.
set -eu
dir=${1:-build-asan}
if [ ! -f "$dir/build.ninja" ] || [ ! -x "$dir/lumeno" ]; then
  echo "$dir: no built lumeno (build one first: ./test, or cmake --build $dir --target lumeno)" >&2
  exit 2
fi
if ls "$dir"/src/*/CMakeFiles/*.dir/Unity >/dev/null 2>&1; then
  echo "$dir is a unity build: its objects are batches of sources; use a build with" \
    "-DLUMENO_UNITY_BUILD=OFF or the sanitizer build" >&2
  exit 2
fi
out=$(mktemp)
trace=$(mktemp)
trap 'rm -f "$out" "$trace"' EXIT
link=$(ninja -C "$dir" -t commands lumeno | tail -n 1 | sed 's/^: && //; s/ && :$//')
# The link command names its output "-o lumeno"; the trace link writes elsewhere.
link=$(printf '%s' "$link" | sed "s| -o lumeno | -o $out |")
(cd "$dir" && eval "$link -Wl,--trace") >"$trace"
find "$dir/src" -name 'lib*.a' | sort | while read -r archive; do
  folder=$(dirname "${archive#"$dir"/src/}")
  name=$(basename "$archive")
  ar t "$archive" | sort | while read -r member; do
    unit=${member%.o}
    if grep -qF "$name($member)" "$trace"; then
      echo "yes $folder/$unit"
    else
      echo "tests $folder/$unit"
    fi
  done
done
