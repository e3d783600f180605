#!/usr/bin/env bash
# Runs one end-to-end test program on a virtual X11 desktop of its own (Xvfb, openbox, tint2; no
# clients: the tests start theirs). See scripts/run-desktop.sh.
exec "$(dirname "$0")/../scripts/run-desktop.sh" --bare -- "$@"
