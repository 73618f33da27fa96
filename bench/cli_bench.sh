#!/usr/bin/env bash
# Times Quenlow.exe /add against `reg add` writing the same value under Wine,
# start-up included, alternating the two so that a busy machine slows both alike.
# Usage: bench/cli_bench.sh QUENLOW_EXE [RUNS]; runs in the prefix of $WINEPREFIX.
set -euo pipefail
exe=$1
runs=${2:-30}
wine=${WINE:-wine}
key='HKCU\Software\Blizzard Entertainment\Warcraft III'

ms_of() {  # runs the command, prints how long it took in microseconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "cli_bench: failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm both up once: the first run of each loads what later runs find cached.
"$wine" reg add "$key" /v 'Battle.net Gateways' /t REG_MULTI_SZ /d '6000\000' /f >/dev/null 2>&1
"$wine" "$exe" /list >/dev/null 2>&1

ours=() theirs=()
for ((i = 0; i < runs; i++)); do
  # The list without the gateway, so that each /add writes.
  "$wine" reg add "$key" /v 'Battle.net Gateways' /t REG_MULTI_SZ /d '6000\000' /f >/dev/null 2>&1
  ours+=("$(ms_of "$wine" "$exe" /add Alpha a.example -5 /game 1)")
  theirs+=("$(ms_of "$wine" reg add "$key" /v 'Battle.net Gateways' /t REG_MULTI_SZ \
                    /d '6000\000\0a.example\0-5\0Alpha' /f)")
done
q=$(printf '%s\n' "${ours[@]}" | median)
r=$(printf '%s\n' "${theirs[@]}" | median)
awk -v q="$q" -v r="$r" -v n="$runs" 'BEGIN {
  printf "Quenlow.exe /add: %.1f ms, reg add: %.1f ms (medians of %d runs each): ratio %.2f\n", q / 1000, r / 1000, n, q / r }'
