#!/usr/bin/env bash
# Cancels 2000 process runs at every moment of their life; no run may hang and no tool may survive.
set -euo pipefail
exec timeout 600 "${SWIVRA_STRESS_BIN:?}/runner_cancel_stress"
