#!/usr/bin/env bash
# The program starts, shows its window and keeps running until it is stopped.
set -euo pipefail
"$1" & pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid" || true
  echo "orvel exited during start-up" >&2
  exit 1
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "orvel started and ran"
