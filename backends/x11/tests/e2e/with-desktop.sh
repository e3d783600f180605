#!/usr/bin/env bash
# Runs one end-to-end test program on a virtual desktop of its own (no clients: the tests start
# theirs).
exec "$(dirname "$0")/../../../../scripts/run-desktop.sh" --bare -- "$@"
