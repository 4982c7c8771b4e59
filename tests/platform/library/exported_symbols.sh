#!/usr/bin/env bash
# The game's shared library exports exactly JNI_OnLoad, the start-up hook and the natives of
# the host classes and the launcher: nothing of the engine, the game or the standard library.
set -euo pipefail
lib=$1
expected=$(sort <<'NAMES'
JNI_OnLoad
Java_org_zentro_cpp_AppActivity_closeFullAdsAfterWatchVideo
Java_org_zentro_cpp_AppActivity_rewardWatchVideo
Java_vn_quorvix_libs_facebook_FacebookManager_nativeAchievementCallback
Java_vn_quorvix_libs_facebook_FacebookManager_nativeLoginCallback
Java_vn_quorvix_libs_facebook_FacebookManager_nativeScoreCallback
Java_vn_quorvix_libs_facebook_FacebookManager_nativeShareDialogComplete
Java_vn_quorvix_zentro_libs_ZentroButton_nativeOnLogin
Java_vornel_host_VornelLauncher_nativeFrame
Java_vornel_host_VornelLauncher_nativeStart
Java_vornel_host_VornelLauncher_nativeStop
vornel_android_app_init
NAMES
)
actual=$(nm -D --defined-only "$lib" | awk '{ print $NF }' | sed 's/@.*//' | sort -u)
if [ "$actual" != "$expected" ]; then
    echo "exported symbols of $lib differ from the expected set:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    exit 1
fi
echo "exported symbols: OK ($(echo "$actual" | wc -l) names)"
