#!/usr/bin/env bash
# Feedback submissions to a server on 127.0.0.1 that misbehaves in every way we know of.
set -euo pipefail
exec timeout 600 "${SWIVRA_STRESS_BIN:?}/feedback_server_stress"
