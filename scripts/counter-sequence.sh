#!/usr/bin/env bash
# Runs the generated keyboard sequence through the counter windows for more
# seeds and steps than every build runs, one seed at a time, and lists the
# faults each seed met (the step that showed them, what the clerk was told
# and the steps before it).
#   scripts/counter-sequence.sh [first-last | seed,seed,...] [steps]
#   SEEDS=1-20 STEPS=200 scripts/counter-sequence.sh
# Defaults: seeds 1-20, 200 steps a seed. Builds the test first unless
# NO_BUILD is set. Exits 1 when any seed met a fault.
set -uo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-${SEEDS:-1-20}}"
steps="${2:-${STEPS:-200}}"
if [ -z "${NO_BUILD:-}" ]; then
  bash scripts/build.sh sequence_window_tests >/dev/null || exit 2
fi
list=()
for part in ${seeds//,/ }; do
  if [[ "$part" == *-* ]]; then
    for ((s = ${part%-*}; s <= ${part#*-}; s++)); do list+=("$s"); done
  else
    list+=("$part")
  fi
done
out="${OUT:-build/counter-sequence}"
mkdir -p "$out"
faulty=0
for seed in "${list[@]}"; do
  log="$out/seed-$seed.log"
  if QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
     TESSELIN_COUNTER_SEEDS="$seed" TESSELIN_COUNTER_STEPS="$steps" \
     build/tests/sequence/sequence_window_tests \
       --gtest_filter='CounterSequenceTest.*' >"$log" 2>&1; then
    echo "seed $seed: no fault in $steps steps"
  else
    faulty=$((faulty + 1))
    echo "seed $seed: FAULT (log: $log)"
    grep -A4 '^seed [0-9]*, step' "$log" | sed 's/^/    /' | head -8
  fi
done
echo "${#list[@]} seeds, $steps steps each: $faulty with a fault"
[ "$faulty" -eq 0 ]
