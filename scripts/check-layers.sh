#!/usr/bin/env bash
# Checks that includes point one way: app -> core -> kit -> platform, backends -> platform.
# Tests may also use the simulated desktop and the shared test helpers. Views (QtQuick, QtQml)
# live only in app/ and kit/views/. Prints every offending line and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
# check <folder> <regex of forbidden includes> <why>
check() {
  local folder=$1 forbidden=$2 why=$3 hits
  [ -d "$folder" ] || return 0
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($forbidden)" "$folder" \
    | grep -v -E "^$folder/(.*/)?tests/" || true)
  if [ -n "$hits" ]; then
    echo "$why:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}
# check_tests <folder> <regex> <why>: the same for the folder's tests only.
check_tests() {
  local folder=$1 forbidden=$2 why=$3 hits
  [ -d "$folder" ] || return 0
  hits=$(find "$folder" -path '*/tests/*' \( -name '*.h' -o -name '*.cpp' \) -print0 \
    | xargs -0 -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($forbidden)" || true)
  if [ -n "$hits" ]; then
    echo "$why:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}

quick='QtQuick|QtQml|QQuick|QQml|QJSEngine|QJSValue'
check platform 'kit/|core/|app/|backends/|testing/' "platform/ names only itself"
check kit 'core/|app/|backends/|testing/' "kit/ includes nothing of core, app or a backend"
check core 'app/|backends/|testing/' "core/ includes nothing of app or a backend"
check backends 'app/|testing/' "a backend includes nothing of app"
for layer in platform core; do
  check "$layer" "$quick" "$layer/ includes no QML type"
done
kit_quick=$(grep -rlE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($quick)" kit 2>/dev/null \
  | grep -v -E '^kit/(views|tests)/' || true)
if [ -n "$kit_quick" ]; then
  echo "kit/ uses QML types only in kit/views/:"
  echo "$kit_quick" | sed 's/^/  /'
  status=1
fi
check_tests kit 'core/|app/|backends/' "kit's tests include nothing of core, app or a backend"
check_tests core 'app/' "core's tests include nothing of app"
check_tests backends 'app/' "a backend's tests include nothing of app"
other=$(grep -rlE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"backends/' kit core platform 2>/dev/null \
  | grep -v '/tests/' || true)
[ -z "$other" ] || { echo "only tests and the application's platform factory name a backend:"; echo "$other" | sed 's/^/  /'; status=1; }

if [ $status -eq 0 ]; then
  echo "layering: ok"
fi
exit $status
