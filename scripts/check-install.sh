#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks the tree: the program, its desktop entry and
# icon, the release log and the translation-pack folder; then asks the installed program where it
# finds its resources (SWIVRA_SELF_CHECK=1) and expects the installed ones.
#   scripts/check-install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for file in bin/swivra share/applications/com.calderra.swivra.desktop \
  share/icons/hicolor/scalable/apps/com.calderra.swivra.svg share/swivra/release-log.jsonl; do
  if [ ! -f "$prefix/$file" ]; then
    echo "install: $file is missing"
    status=1
  fi
done
[ -d "$prefix/share/swivra/Localizations" ] || { echo "install: share/swivra/Localizations is missing"; status=1; }
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$prefix/share/applications/com.calderra.swivra.desktop" || status=1
fi
grep -q '^Exec=swivra$' "$prefix/share/applications/com.calderra.swivra.desktop" || { echo "install: Exec"; status=1; }

report=$(SWIVRA_SELF_CHECK=1 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/swivra") || {
  echo "install: the installed program did not find its resources:"
  echo "$report"
  exit 1
}
echo "$report"
echo "$report" | grep -q "^release log: $prefix/bin/../share/swivra/release-log.jsonl$\|^release log: $prefix/share/swivra/release-log.jsonl$" \
  || { echo "install: the release log was not read from the installation"; status=1; }
echo "$report" | grep -q "^translation packs: $prefix/share/swivra/Localizations$" \
  || { echo "install: the translation packs are not looked for in the installation"; status=1; }
exit $status
