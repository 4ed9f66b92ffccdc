#!/usr/bin/env bash
# Checks the Windows setup and the portable archive of BUILD_DIR under wine, in a prefix and a home
# folder of their own that are thrown away afterwards: a silent install, the calendar started
# from its Start-menu shortcut, a silent upgrade over a used install, a silent uninstall that
# keeps the opened doors, and a last install through its pages. The calendar's window needs a
# display: a private Xvfb.
# Usage: test_setup.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source tools/shell_checks.sh
build=$(realpath "$1")
# The project version, as the build folder's configuration wrote it.
version=$(cat "$build/version.txt" 2>/dev/null) ||
  { echo "no $build/version.txt: run make windows first" >&2; exit 1; }
setup="$build/flockenpforte-$version-setup.exe"
archive="$build/flockenpforte-$version-win64.zip"
# What each of them was built from.
setup_stage="$build/dist/setup/Flockenpforte"
archive_stage="$build/dist/zip/Flockenpforte"
for file in "$setup" "$archive" "$setup_stage/flockenpforte.exe" "$archive_stage/flockenpforte.exe"; do
  [ -f "$file" ] || { echo "no $file: run make windows-setup windows-zip first" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/flockenpforte-setup.XXXXXX)
prefix="$scratch/wine"
wine_run="$PWD/tools/windows/wine_run.sh"
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
xvfb_pid=
cleanup() {
  [ -d "$prefix" ] && bash "$wine_run" "$prefix" --stop
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A setup that waits for an answer nobody gives fails the test rather than hang it.
wine() {
  timeout 300 bash "$wine_run" "$prefix" "$@"
}
# Waits until every process of the prefix has ended: the uninstaller goes on as a copy of itself.
settle() {
  WINEPREFIX="$prefix" timeout 300 "$wineserver" -w
}
# Every file and folder below a folder, relative to it, sorted.
tree() {
  (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
}
absent() {
  [ ! -e "$1" ] || { echo "still there: $1"; return 1; }
}

# --- The portable archive ------------------------------------------------------------------------

{
  echo Flockenpforte/
  echo Flockenpforte/flockenpforte.exe
  echo Flockenpforte/res/
  for dat in res/*.dat; do echo "Flockenpforte/$dat"; done
} | LC_ALL=C sort >"$scratch/archive_expected"
unzip -Z1 "$archive" | LC_ALL=C sort >"$scratch/archive_actual"
check "the archive holds one folder with the program and res\\" \
  same_lines "$scratch/archive_expected" "$scratch/archive_actual"
unzip -q "$archive" -d "$scratch/unpacked"
check "the archive's program and pictures are the shipped ones" \
  diff -r "$archive_stage" "$scratch/unpacked/Flockenpforte"

# --- A fresh prefix with a display ---------------------------------------------------------------

# wine links the Windows desktop to the home folder and copies Start-menu entries into it: a home
# of its own keeps both away from the machine's.
export HOME="$scratch/home"
mkdir -p "$HOME"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
wait_for 10 test -s "$scratch/display" || { echo "Xvfb did not start" >&2; exit 1; }
display=$(cat "$scratch/display")
export DISPLAY=":$display"
bash "$wine_run" "$prefix" --init
wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /t REG_SZ /d '' /f >/dev/null
windows_path() {
  wine cmd /c echo "%$1%" | tr -d '\r'
}
local_app_data=$(windows_path LOCALAPPDATA)
install_location="$local_app_data\\Programs\\Flockenpforte"
installed=$(wine winepath -u "$install_location" | tr -d '\r')
installed=${installed%/}
start_menu_link=$(wine winepath -u "$(windows_path APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Flockenpforte.lnk" | tr -d '\r')
desktop_link=$(wine winepath -u "$(windows_path USERPROFILE)\\Desktop\\Flockenpforte.lnk" | tr -d '\r')
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Flockenpforte'

# --- Silent install ------------------------------------------------------------------------------

wine "$setup" /S
settle
{
  echo flockenpforte.exe
  echo res
  for dat in res/*.dat; do echo "$dat"; done
  echo uninstall.exe
} | LC_ALL=C sort >"$scratch/installed_expected"
tree "$installed" >"$scratch/installed_actual"
check "the setup installs the program, res\\ and the uninstaller into LOCALAPPDATA\\Programs" \
  same_lines "$scratch/installed_expected" "$scratch/installed_actual"
check "the installed program and pictures are the shipped ones" \
  diff -r "$setup_stage" "$installed" -x uninstall.exe
check "a Start-menu shortcut is made" test -f "$start_menu_link"
check "a silent install makes no desktop shortcut" absent "$desktop_link"

# The uninstall entry as the installed-programs list reads it; the size is checked apart.
uninstall_entry() {
  wine reg query "$uninstall_key" | tr -d '\r' | sed -n 's/^ \{4\}\([A-Za-z]*\) \{4\}\(REG_[A-Z_]*\) \{4\}/\1 \2 /p' |
    LC_ALL=C sort
}
uninstall_entry >"$scratch/entry_actual"
size_kb=$(sed -n 's/^EstimatedSize REG_DWORD //p' "$scratch/entry_actual")
sed -i '/^EstimatedSize /d' "$scratch/entry_actual"
LC_ALL=C sort >"$scratch/entry_expected" <<EOF
DisplayIcon REG_SZ $install_location\\flockenpforte.exe,0
DisplayName REG_SZ Flockenpforte
DisplayVersion REG_SZ $version
InstallLocation REG_SZ $install_location
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
Publisher REG_SZ Flockenpforte
QuietUninstallString REG_SZ "$install_location\\uninstall.exe" /S
UninstallString REG_SZ "$install_location\\uninstall.exe"
EOF
check "the uninstall entry names the program, its version, icon, folder and uninstaller" \
  same_lines "$scratch/entry_expected" "$scratch/entry_actual"
shipped_kb=$(( $(cat "$setup_stage/flockenpforte.exe" res/*.dat | wc -c) / 1024 ))
size_matches() {
  if [ -z "$size_kb" ] || [ $((size_kb)) -lt "$shipped_kb" ] || [ $((size_kb)) -gt $((shipped_kb + 16)) ]; then
    echo "EstimatedSize ${size_kb:-missing}, shipped files $shipped_kb KB"
    return 1
  fi
}
check "the uninstall entry gives the installed size in KB" size_matches

# --- Started from its shortcut -------------------------------------------------------------------

# Started from elsewhere, the calendar must still make its folders beside the program.
mkdir -p "$scratch/elsewhere"
(cd "$scratch/elsewhere" && wine start /unix "$start_menu_link")
content_folders_made() {
  [ -d "$installed/texte" ] && [ -d "$installed/bilder" ]
}
check "started from its shortcut, the calendar works in its own folder" \
  wait_for 60 content_folders_made
check "and nowhere else" test -z "$(ls -A "$scratch/elsewhere")"
refused_while_running() {
  local status=0
  wine "$setup" /S || status=$?
  [ "$status" -eq 2 ] || { echo "exit status $status"; return 1; }
}
check "a silent setup gives up while the calendar runs" refused_while_running
bash "$wine_run" "$prefix" --stop
settle

# --- Silent upgrade over a used install ----------------------------------------------------------

verse=$'Zum ersten Tag\r\nein erstes Licht.\r\n'
printf '%s' "$verse" >"$installed/texte/tag1.txt"
cp "$installed/texte/tag1.txt" "$scratch/tag1.txt"
printf 'an older program' >"$installed/flockenpforte.exe"
shipped=(res/*.dat)
rm "$installed/${shipped[0]}"
printf 'a picture an older version shipped' >"$installed/res/99.dat"
printf 'a note of the user' >"$installed/notiz.txt"

wine "$setup" /S
settle
check "an upgrade replaces the program and res\\ as a whole" \
  diff -r "$setup_stage" "$installed" -x uninstall.exe -x texte -x bilder -x notiz.txt
check "an upgrade leaves the opened doors alone" cmp "$scratch/tag1.txt" "$installed/texte/tag1.txt"
entry_there() {
  wine reg query "$uninstall_key" /v DisplayName >/dev/null
}
check "the uninstall entry is still there after an upgrade" entry_there

# --- Silent uninstall ----------------------------------------------------------------------------

wine "$installed/uninstall.exe" /S
settle
printf '%s\n' bilder notiz.txt texte texte/tag1.txt >"$scratch/left_expected"
tree "$installed" >"$scratch/left_actual" 2>/dev/null
check "uninstalling removes only what the setup installed, and keeps texte\\ and bilder\\" \
  same_lines "$scratch/left_expected" "$scratch/left_actual"
check "the opened door's verse is untouched" cmp "$scratch/tag1.txt" "$installed/texte/tag1.txt"
check "the Start-menu shortcut is gone" absent "$start_menu_link"
entry_gone() {
  ! wine reg query "$uninstall_key" >/dev/null 2>&1
}
check "the uninstall entry is gone" entry_gone

# --- The finish page, answered from the keyboard -------------------------------------------------

# Weiter, Weiter, Installieren; on the finish page the calendar is not started (Alt+S) and the
# folder of the opened doors is opened (Alt+O), then Fertigstellen.
setup_window() {
  xdotool search --name "Installation von Flockenpforte" 2>/dev/null | head -1
}
press() {
  local window
  window=$(setup_window)
  [ -n "$window" ] && xdotool windowfocus --sync "$window" key "$1"
}
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
folder_opened() {
  ps -eo args | grep -qF "explorer.exe $install_location"
}
wine "$setup" &
setup_pid=$!
wait_for 60 test -n "$(setup_window)"
for _ in Weiter Weiter Installieren; do
  sleep 1
  press Return
done
wait_for 60 test -f "$installed/uninstall.exe"
sleep 2
press alt+s
press alt+o
press Return
check "the finish page ends the setup" wait_for 30 setup_ended
check "the finish page offers to open the folder of the opened doors in Explorer" \
  wait_for 30 folder_opened

finish_checks
