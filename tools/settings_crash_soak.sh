#!/usr/bin/env bash
# Kills settings writer processes many times over (10,000 by default) and checks after every
# kill that the settings file holds one whole value set. Usage:
#   tools/settings_crash_soak.sh [KILLS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-10000}"
build="${2:-build}"
if [ ! -x "$build/test_device" ]; then
  echo "settings_crash_soak: $build/test_device not found; build first (make build)" >&2
  exit 2
fi
TALKISLE_SETTINGS_KILLS="$kills" "$build/test_device" \
  --gtest_filter='StoredSettingsTest.SurvivesWritersKilledAtRandomMoments' --gtest_brief=1
