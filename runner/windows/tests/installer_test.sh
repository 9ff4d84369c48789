#!/usr/bin/env bash
# The per-user installer under Wine, with a small stand-in program: a first
# install, an install over an older version, the uninstaller, and a folder of
# the merchant's own chosen on the directory page, and both while the program
# runs (a stand-in that holds its host library loaded).
#   installer_test.sh WORK_FOLDER STAND_IN.exe STAND_IN_HOST.dll
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
work="$1"
stand_in="$2"
stand_in_host="$3"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
export WINEPREFIX="$work/prefix"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
expect_file() { [ -e "$1" ] || fail "$2 (missing: $1)"; }
expect_no_file() { [ ! -e "$1" ] || fail "$2 (still there: $1)"; }

# A program folder as scripts/package-windows stages one; `extra` adds a file.
stage() {
  local folder="$work/stage-$1" extra="${2:-}"
  rm -rf "$folder"
  mkdir -p "$folder/data" "$folder/plugins/platforms" "$folder/plugins/imageformats" "$folder/translations"
  for file in Qt6Core.dll data/app.dll plugins/platforms/qwindows.dll \
    plugins/imageformats/qjpeg.dll translations/qt_ar.qm qt.conf $extra; do
    printf 'version %s of %s\n' "$1" "$file" >"$folder/$file"
  done
  cp "$stand_in" "$folder/selvo.exe"
  cp "$stand_in_host" "$folder/selvo_host.dll"
  cp "$root/runner/windows/resources/app_icon.ico" "$folder/selvo.ico"
  "$root/runner/installer/make-installer" "$folder" "$work/setup-$1.exe" "$1" >/dev/null
}
stage 1.0.0 plugins/imageformats/qold.dll
stage 2.0.0

run() { "$root/scripts/wine-run" "$@" >/dev/null 2>&1 || fail "$* ended with $?"; }
# The prefix and its user (named as scripts/wine-run names them).
run "$work/setup-2.0.0.exe" /S /D='C:\unused'
user="$(cat "$WINEPREFIX.user")"
profile="$WINEPREFIX/drive_c/users/$user"
program="$profile/AppData/Local/Programs/selvo"
data="$profile/AppData/Local/selvo/selvo"
rm -rf "$WINEPREFIX/drive_c/unused" "$program" "$profile/AppData/Local/selvo" "$profile/Mes fichiers"
run "$WINEPREFIX/drive_c/windows/system32/reg.exe" delete 'HKCU\Software\Classes\selvo' /f
run "$WINEPREFIX/drive_c/windows/system32/reg.exe" delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\selvo' /f

# The registry as Wine keeps it: a key's lines after its name.
registry_key() {
  KEY="[$1]" awk 'index($0, ENVIRON["KEY"]) == 1 { on = 1; next } /^\[/ { on = 0 } on' "$WINEPREFIX/user.reg"
}

# A first install, then the merchant works: data of their own, and an
# in-program update that kept the files it replaced.
run "$work/setup-1.0.0.exe" /S
expect_file "$program/plugins/imageformats/qold.dll" "the first install put its files in place"
registry_key 'Software\\Classes\\selvo\\shell\\open\\command' | grep -qF 'selvo.exe\" \"%1\"' ||
  fail "the first install registers the selvo: links"
mkdir -p "$data" "$program/.selvo-update/previous/data"
echo '{"locale":"ar"}' >"$data/preferences.json"
echo 'version 0.9 of data/app.dll' >"$program/.selvo-update/previous/data/app.dll"

# The newer version over it.
run "$work/setup-2.0.0.exe" /S
grep -q 'version 2.0.0' "$program/data/app.dll" 2>/dev/null || fail "the upgrade installs the new application"
expect_no_file "$program/plugins/imageformats/qold.dll" "a plugin the new version does not have goes"
expect_no_file "$program/.selvo-update" "the files an update replaced go with the version they belong to"
expect_file "$data/preferences.json" "the upgrade keeps the merchant's data"
registry_key 'Software\\Classes\\selvo\\shell\\open\\command' | grep -qF 'selvo.exe\" \"%1\"' ||
  fail "the upgrade keeps the selvo: links"
registry_key 'Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\selvo' | grep -qF '"DisplayVersion"="2.0.0"' ||
  fail "the list of programs shows the new version"

# While the program runs: neither the installer nor the uninstaller touches it.
# scripts/wine-run waits for the whole Wine session, which the program keeps
# open: these wait for their own program alone.
beside() {
  USER="$user" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all \
    wine "$@" </dev/null >/dev/null 2>&1
}
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
rm -f "$work/loaded" "$work/stop"
beside "$program/selvo.exe" "$(winpath "$work/loaded")" "$(winpath "$work/stop")" &
running=$!
trap 'touch "$work/stop"' EXIT
for ((i = 0; i < 600; i++)); do
  [ -e "$work/loaded" ] && break
  sleep 0.1
done
expect_file "$work/loaded" "the stand-in program started"
beside "$work/setup-1.0.0.exe" /S && fail "an install over the running program says it did not install"
grep -q 'version 2.0.0' "$program/data/app.dll" 2>/dev/null || fail "an install over the running program leaves it as it was"
expect_no_file "$program/plugins/imageformats/qold.dll" "an install over the running program copies nothing"
# The uninstaller runs from a copy of itself in the temporary folder (~nsu*.tmp).
beside "$program/uninstall.exe" /S
for ((i = 0; i < 600; i++)); do
  pgrep -f '~nsu' >/dev/null || break
  sleep 0.1
done
expect_file "$program/data/app.dll" "an uninstall while the program runs leaves it whole"
# (the registry's file is written once the session ends)
beside "$WINEPREFIX/drive_c/windows/system32/reg.exe" query 'HKCU\Software\Classes\selvo\shell\open\command' ||
  fail "an uninstall while the program runs keeps the selvo: links"
touch "$work/stop"
wait "$running" || fail "the stand-in program ended with $?"
# The session begun without a display ends before scripts/wine-run starts one with it.
wineserver -w

run "$program/uninstall.exe" /S
expect_no_file "$program" "the uninstaller removes the program's folder"
expect_file "$data/preferences.json" "the uninstaller keeps the merchant's data"
registry_key 'Software\\Classes\\selvo' | grep -q . && fail "the uninstaller removes the selvo: links"
grep -qF '[Software\\Classes\\selvo]' "$WINEPREFIX/user.reg" && fail "the uninstaller removes the selvo: link key"
grep -qF 'CurrentVersion\\Uninstall\\selvo]' "$WINEPREFIX/user.reg" && fail "the uninstaller leaves the list of programs"

# A folder of the merchant's own, chosen on the directory page.
chosen="$profile/Mes fichiers"
mkdir -p "$chosen/plugins"
echo 'mes notes' >"$chosen/notes.txt"
echo 'à garder' >"$chosen/plugins/readme.txt"
# /D= takes the rest of the command line, spaces and all, unquoted: through cmd.
setup="Z:$(printf '%s' "$work/setup-2.0.0.exe" | tr '/' '\\')"
run "$WINEPREFIX/drive_c/windows/system32/cmd.exe" /c "$setup /S /D=C:\\users\\$user\\Mes fichiers"
expect_file "$chosen/selvo.exe" "the program installs into the chosen folder"
run "$chosen/uninstall.exe" /S
expect_no_file "$chosen/selvo.exe" "the uninstaller removes the program from the chosen folder"
expect_no_file "$chosen/data" "the uninstaller removes the program's own folders"
expect_file "$chosen/notes.txt" "the uninstaller keeps the merchant's own files"
expect_file "$chosen/plugins/readme.txt" "the uninstaller keeps the merchant's files in a folder named like the program's"

# Installed by a version from before the list: its plugins go all the same.
rm -rf "$program"
mkdir -p "$program/plugins/imageformats"
echo old >"$program/selvo_host.dll"
echo old >"$program/plugins/imageformats/qold.dll"
run "$work/setup-2.0.0.exe" /S
expect_no_file "$program/plugins/imageformats/qold.dll" "an install without a list loses its old plugins"
expect_file "$program/plugins/imageformats/qjpeg.dll" "and has the new ones"

((failures == 0)) && echo "installer: all as expected"
exit $((failures > 0))
