#!/usr/bin/env bash
# Times Quenlow.exe /add against `reg add` writing the same value under Wine,
# start-up included, in turns so that a busy machine slows each alike. With a
# third program (registry_floor.exe: the same lock, read of both games, backup
# file, second read and write, and nothing else) it times that too: the floor
# any /add can reach here.
# Usage: bench/cli_bench.sh QUENLOW_EXE [FLOOR_EXE] [RUNS]; in the prefix of $WINEPREFIX.
set -euo pipefail
exe=$1
floor=${2:-}
runs=${3:-30}
wine=${WINE:-wine}
key='HKCU\Software\Blizzard Entertainment\Warcraft III'

us_of() {  # runs the command, prints how long it took in microseconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "cli_bench: failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The list without the gateway, so that the next /add writes.
reset_list() { "$wine" reg add "$key" /v 'Battle.net Gateways' /t REG_MULTI_SZ /d '6000\000' /f >/dev/null 2>&1; }

# Each once first: the first run of a program loads what later runs find cached.
reset_list
"$wine" "$exe" /list >/dev/null 2>&1
[ -n "$floor" ] && "$wine" "$floor" >/dev/null 2>&1

ours=() theirs=() floors=()
for ((i = 0; i < runs; i++)); do
  reset_list
  ours+=("$(us_of "$wine" "$exe" /add Alpha a.example -5 /game 1)")
  theirs+=("$(us_of "$wine" reg add "$key" /v 'Battle.net Gateways' /t REG_MULTI_SZ \
                    /d '6000\000\0a.example\0-5\0Alpha' /f)")
  if [ -n "$floor" ]; then
    reset_list
    floors+=("$(us_of "$wine" "$floor")")
  fi
done
q=$(printf '%s\n' "${ours[@]}" | median)
r=$(printf '%s\n' "${theirs[@]}" | median)
f=$( [ -n "$floor" ] && printf '%s\n' "${floors[@]}" | median || echo 0)
awk -v q="$q" -v r="$r" -v f="$f" -v n="$runs" 'BEGIN {
  printf "Quenlow.exe /add: %.1f ms, reg add: %.1f ms (medians of %d runs each): ratio %.2f\n", q / 1000, r / 1000, n, q / r
  if (f > 0) printf "the floor (lock, read both, backup file, read again, write): %.1f ms: ratio %.2f\n", f / 1000, f / r }'
