#!/usr/bin/env bash
# tools/tidy.sh [--all] [BUILD_DIR]
# clang-tidy (.clang-tidy; any warning fails) on the library, tool and fuzz
# sources of a clang build folder (its compile_commands.json; build-asan, the
# second build of ./test, when none is named). The tests are left out: both
# compilers and the sanitizers hold them.
#
# Without --all it checks what changed since the commit named in tools/tidy-base,
# the last commit at which every source passed: each source changed since then
# (committed or not, untracked included) and each source that includes a changed
# header (after the folder's build, from Ninja's dependency records). It checks
# every source instead
#   - with --all, which on a clean checkout that passes also writes HEAD into
#     tools/tidy-base (commit that file);
#   - outside a git checkout, or when the named commit is not in this clone and
#     cannot be fetched from origin (a shallow clone fetches just that commit);
#   - when .clang-tidy or this script changed since that commit;
#   - when a header changed and the folder has no dependency records (not built).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

all=0
if [[ ${1:-} == --all ]]; then
  all=1
  shift
fi
build=${1:-build-asan}
db=$build/compile_commands.json
if [[ ! -f $db ]]; then
  echo "tidy: no $db; configure a clang build there first (see docs/developing.md, Test)" >&2
  exit 2
fi
base_file=tools/tidy-base
jobs=${jobs:-${JOBS:-$(nproc)}}

# Every source the folder compiles, less the tests and the build folder's own.
mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u |
  grep -v -e "^$root/tests/" -e "^$(cd "$build" && pwd)/")

reason=""
if ((all)); then
  reason="--all"
elif ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  reason="not a git checkout"
else
  base=""
  [[ -f $base_file ]] && base=$(tr -d '[:space:]' <"$base_file")
  # A shallow clone fetches that one commit (its files suffice to compare).
  if [[ -n $base ]] && ! git cat-file -e "$base^{commit}" 2>/dev/null &&
    [[ $(git rev-parse --is-shallow-repository) == true ]]; then
    timeout 120 git fetch -q --depth=1 origin "$base" 2>/dev/null || true
  fi
  if [[ -z $base ]] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
    reason="the tidy-clean commit ${base:-(none)} of $base_file is not in this clone"
  fi
fi

selected=()
if [[ -z $reason ]]; then
  changed=$(
    git diff --name-only "$base" --
    git ls-files -o --exclude-standard
  )
  if grep -qx -e .clang-tidy -e tools/tidy.sh <<<"$changed"; then
    reason=".clang-tidy or tools/tidy.sh changed since $base"
  else
    # Sources whose own text or any header they include changed; when a header
    # changed, a source without a dependency record may include it.
    deps=$(ninja -C "$build" -t deps 2>/dev/null || true)
    # Ninja records paths as the compiler saw them: relative to the build folder.
    mapfile -t selected < <(awk -v root="$root" -v build="$(cd "$build" && pwd)" '
      function absolute(p) {
        if (p !~ /^\//) p = build "/" p
        while (sub(/\/\.\//, "/", p)) {}
        while (sub(/\/[^\/]+\/\.\.\//, "/", p)) {}
        return p
      }
      FILENAME == ARGV[1] { if ($0 != "") changed[root "/" $0] = 1; if ($0 ~ /\.(h|hpp|inc)$/) header = 1; next }
      FILENAME == ARGV[2] { source[$0] = 1; next }
      /^[^ ]/ { hit = 0; src = ""; next }
      /^    / {
        f = absolute(substr($0, 5))
        if (f in source && src == "") { src = f; recorded[f] = 1 }
        if (f in changed) hit = 1
        if (hit && src != "") picked[src] = 1
      }
      END {
        for (s in source)
          if ((s in changed) || (s in picked) || (header && !(s in recorded))) print s
      }' <(printf '%s\n' "$changed") <(printf '%s\n' "${sources[@]}") <(printf '%s\n' "$deps") | sort)
    echo "tidy: ${#selected[@]} of ${#sources[@]} sources changed since $base (or include a changed header)"
  fi
fi
if [[ -n $reason ]]; then
  echo "tidy: every source (${#sources[@]}): $reason"
  selected=("${sources[@]}")
fi
((${#selected[@]})) || exit 0

# One clang-tidy per source, $jobs at a time; each prints its findings at once.
# (Less clang's count of the warnings it found and the checks left out.)
set +e
printf '%s\0' "${selected[@]}" | xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
  grep -Ev '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
codes=("${PIPESTATUS[@]}")
set -e
status=${codes[1]}
if ((status != 0)); then
  echo "tidy: clang-tidy found faults (above); mend them, or see .clang-tidy" >&2
  exit 1
fi
if ((all)) && git rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [[ -z $(git status --porcelain --untracked-files=no -- ':!'"$base_file") ]]; then
  git rev-parse HEAD >"$base_file"
  echo "tidy: every source passes at $(git rev-parse --short HEAD): recorded in $base_file"
fi
