#!/usr/bin/env bash
# Checks the Debian package from the outside: its file list and control fields, its desktop
# metadata and lintian, then its launcher run from an unpacked copy with a scratch home folder,
# once with the real calendar on Qt's offscreen platform and once with a stand-in program that
# shows where and how the launcher started it.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source tools/shell_checks.sh
build_dir=${1:-build-package}
arch=$(dpkg --print-architecture)
# The project version, as the package build's configuration wrote it.
version=$(cat "$build_dir/version.txt" 2>/dev/null)
deb="$build_dir/flockenpforte_${version}_${arch}.deb"
if [ -z "$version" ] || [ ! -f "$deb" ]; then
  echo "no package at $deb: run make package first" >&2
  exit 1
fi

scratch=$(mktemp -d /tmp/flockenpforte-package.XXXXXX)
running=()
cleanup() {
  for pid in "${running[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Runs a command silently, showing what it said only when it fails.
quietly() {
  local said
  said=$("$@" 2>&1) && return 0
  printf '%s\n' "$said"
  return 1
}
contains() {
  case $1 in *"$2"*) return 0 ;; esac
  printf 'expected to find: %s\nin: %s\n' "$2" "$1"
  return 1
}

# --- What the package holds ----------------------------------------------------------------------

listing="$scratch/listing"
dpkg-deb -c "$deb" >"$listing"

# Files only: the folders follow from them. Mode and owner, then path.
cat >"$scratch/expected_files" <<'EOF'
-rwxr-xr-x root/root /usr/bin/flockenpforte
-rwxr-xr-x root/root /usr/libexec/flockenpforte/flockenpforte
-rw-r--r-- root/root /usr/share/applications/de.flockenpforte.Flockenpforte.desktop
-rw-r--r-- root/root /usr/share/doc/flockenpforte/changelog.gz
-rw-r--r-- root/root /usr/share/doc/flockenpforte/copyright
-rw-r--r-- root/root /usr/share/flockenpforte/res/10.dat
-rw-r--r-- root/root /usr/share/flockenpforte/res/11.dat
-rw-r--r-- root/root /usr/share/flockenpforte/res/17.dat
-rw-r--r-- root/root /usr/share/flockenpforte/res/18.dat
-rw-r--r-- root/root /usr/share/flockenpforte/res/24.dat
-rw-r--r-- root/root /usr/share/flockenpforte/res/3.dat
-rw-r--r-- root/root /usr/share/flockenpforte/res/4.dat
-rw-r--r-- root/root /usr/share/icons/hicolor/16x16/apps/flockenpforte.png
-rw-r--r-- root/root /usr/share/icons/hicolor/20x20/apps/flockenpforte.png
-rw-r--r-- root/root /usr/share/icons/hicolor/24x24/apps/flockenpforte.png
-rw-r--r-- root/root /usr/share/icons/hicolor/256x256/apps/flockenpforte.png
-rw-r--r-- root/root /usr/share/icons/hicolor/32x32/apps/flockenpforte.png
-rw-r--r-- root/root /usr/share/icons/hicolor/40x40/apps/flockenpforte.png
-rw-r--r-- root/root /usr/share/icons/hicolor/48x48/apps/flockenpforte.png
-rw-r--r-- root/root /usr/share/man/man1/flockenpforte.1.gz
-rw-r--r-- root/root /usr/share/metainfo/de.flockenpforte.Flockenpforte.metainfo.xml
EOF
awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $1, $2, $6 }' "$listing" | LC_ALL=C sort -k3,3 \
  >"$scratch/files"
check "the package holds exactly the expected files with their modes" \
  same_lines "$scratch/expected_files" "$scratch/files"
check "every folder in the package is rwxr-xr-x root/root" \
  test -z "$(awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")' "$listing")"

# Control fields: exact values, and Depends as dpkg-shlibdeps writes it (with versions).
field() { dpkg-deb -f "$deb" "$1"; }
while IFS='|' read -r name expected; do
  check "control field $name is '$expected'" test "$(field "$name")" = "$expected"
done <<EOF
Package|flockenpforte
Version|$version
Architecture|$arch
Section|misc
Priority|optional
Maintainer|Flockenpforte developers <flockenpforte@example.org>
Recommends|zenity | kdialog | x11-utils, fonts-comic-neue, qt6-wayland
EOF
depends=$(field Depends)
for library in libc6 libstdc++6 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6; do
  check "Depends names $library with a version from its shlibs" \
    contains "$depends" "$library (>= "
done
check "the description has a synopsis and a long text" \
  test "$(field Description | wc -l)" -ge 3

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for body in res/*.dat; do
  check "the package ships $body unchanged" cmp -s "$body" "$root/usr/share/flockenpforte/$body"
done
for size in 16 20 24 32 40 48 256; do
  check "the ${size}px icon is the project's" cmp -s "resources/icon/flockenpforte_$size.png" \
    "$root/usr/share/icons/hicolor/${size}x${size}/apps/flockenpforte.png"
done
check "the .desktop entry passes desktop-file-validate" \
  quietly desktop-file-validate "$root/usr/share/applications/de.flockenpforte.Flockenpforte.desktop"
check "the metainfo passes appstreamcli validate" quietly appstreamcli validate --no-net \
  "$root/usr/share/metainfo/de.flockenpforte.Flockenpforte.metainfo.xml"
check "the manual page renders without warnings" test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 \
  man --warnings -E UTF-8 -l "$root/usr/share/man/man1/flockenpforte.1.gz" 2>&1 >/dev/null)"

lintian_log="$scratch/lintian"
lintian --fail-on error --display-info "$deb" >"$lintian_log" 2>&1
lintian_status=$?
sed 's/^/     lintian: /' "$lintian_log" | grep -v 'root privileges'
check "lintian reports no errors" test "$lintian_status" -eq 0

# `make install` lays out the same files below another prefix.
DESTDIR="$scratch/installed" cmake --install "$build_dir" --prefix /usr/local --strip >/dev/null
(cd "$scratch/installed" && find . ! -type d | sed 's/^\.//' | sort) >"$scratch/installed_files"
awk '{ sub(/^\/usr\//, "/usr/local/", $3); print $3 }' "$scratch/expected_files" | sort \
  >"$scratch/expected_installed"
check "make install lays out the same files below PREFIX" \
  same_lines "$scratch/expected_installed" "$scratch/installed_files"

# --- The launcher with the real calendar ---------------------------------------------------------

home="$scratch/home"
data="$home/.local/share/flockenpforte"
mkdir -p "$home"
start_calendar() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$scratch/runtime" "$root/usr/bin/flockenpforte" >>"$scratch/calendar.log" 2>&1 &
  calendar=$!
  running+=("$calendar")
}
calendar_ended() { ! kill -0 "$calendar" 2>/dev/null; }
stop_calendar() {
  kill -TERM "$calendar" 2>/dev/null
  wait_for 10 calendar_ended || kill -KILL "$calendar" 2>/dev/null
  wait "$calendar" 2>/dev/null
}
program_is_running() {
  [ "$(readlink "/proc/$calendar/exe")" = "$root/usr/libexec/flockenpforte/flockenpforte" ]
}
mkdir -m 0700 "$scratch/runtime"

start_calendar
check "the calendar creates texte/ and bilder/ in the data folder" \
  wait_for 30 test -d "$data/texte" -a -d "$data/bilder"
check "the calendar is still running after creating them" program_is_running
check "the launcher hands its process over to the calendar in the data folder" \
  test "$(readlink "/proc/$calendar/cwd")" = "$data"
check "res in the data folder links to the shipped bodies" \
  test "$(readlink "$data/res")" = "$root/usr/share/flockenpforte/res"
check "the bodies can be read through res" cmp -s res/24.dat "$data/res/24.dat"
stop_calendar

# A second start keeps what the doors left, and puts back a res that points elsewhere.
printf 'Ein Vers\r\nzum ersten Tag\r\n' >"$data/texte/tag1.txt"
cp tests/fixtures/pictures/baseline.jpg "$data/bilder/tag3.jpg"
# An earlier copy's bodies, say: a folder that exists, so that the link must be replaced, not
# followed.
mkdir "$scratch/earlier_bodies"
ln -sfn "$scratch/earlier_bodies" "$data/res"
content_state() { (cd "$data" && stat -c '%n %s %Y %i' texte/* bilder/* && sha256sum texte/* bilder/*); }
before=$(content_state)
start_calendar
check "the calendar starts a second time" wait_for 30 program_is_running
sleep 2
check "the calendar is still running on the second start" program_is_running
stop_calendar
check "the second start leaves the content files untouched" test "$(content_state)" = "$before"
check "the second start links res to the shipped bodies again" \
  test "$(readlink "$data/res")" = "$root/usr/share/flockenpforte/res"

# --- The launcher's rules, with a stand-in for the calendar --------------------------------------

# A tree shaped like the package, whose program records its folder and arguments and exits 7.
stand_in="$scratch/stand_in"
mkdir -p "$stand_in/usr/bin" "$stand_in/usr/libexec/flockenpforte" \
  "$stand_in/usr/share/flockenpforte/res"
cp "$root/usr/bin/flockenpforte" "$stand_in/usr/bin/"
cat >"$stand_in/usr/libexec/flockenpforte/flockenpforte" <<'EOF'
#!/bin/sh
printf '%s\n' "$PWD" "$@" >"$STAND_IN_RECORD"
exit 7
EOF
chmod +x "$stand_in/usr/libexec/flockenpforte/flockenpforte"
ln -s "$stand_in/usr/bin/flockenpforte" "$scratch/linked_launcher"

# Only the tools the launcher needs, so that the dialog tools found are the ones a case puts there.
tools="$scratch/tools"
mkdir "$tools"
for tool in dirname readlink mkdir ln cat fold iconv; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done

record="$scratch/record"
run_launcher() { # launcher, XDG_DATA_HOME or "-" for unset, then extra environment
  local launcher=$1 xdg=$2
  shift 2
  rm -f "$record" "$scratch/stderr"
  local unset_xdg=()
  [ "$xdg" = - ] && unset_xdg=(-u XDG_DATA_HOME) || unset_xdg=(XDG_DATA_HOME="$xdg")
  env -u DISPLAY -u WAYLAND_DISPLAY "${unset_xdg[@]}" HOME="$scratch/rules_home" \
    PATH="$tools" STAND_IN_RECORD="$record" "$@" \
    "$launcher" -a 'b c' 2>"$scratch/stderr"
}
recorded() { printf '%s\n' "$@" | cmp -s - "$record"; }

mkdir -p "$scratch/rules_home"
while IFS='|' read -r case launcher xdg folder; do
  run_launcher "$scratch/$launcher" "$xdg"
  status=$?
  check "$case: the program's exit code is passed on" test "$status" -eq 7
  check "$case: starts in $folder with the arguments" recorded "$scratch/$folder" -a 'b c'
  check "$case: res links to the bodies beside the launcher" \
    test "$(readlink "$scratch/$folder/res")" = "$stand_in/usr/share/flockenpforte/res"
done <<EOF
XDG_DATA_HOME unset|stand_in/usr/bin/flockenpforte|-|rules_home/.local/share/flockenpforte
XDG_DATA_HOME absolute|stand_in/usr/bin/flockenpforte|$scratch/xdg|xdg/flockenpforte
XDG_DATA_HOME relative|stand_in/usr/bin/flockenpforte|relative/data|rules_home/.local/share/flockenpforte
launcher reached through a link|linked_launcher|-|rules_home/.local/share/flockenpforte
EOF

# --help and --version answer on standard output, without starting the calendar or making its
# folder.
help_home="$scratch/help_home"
for option in --help -h --version; do
  rm -f "$record"
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$help_home" PATH="$tools" \
    STAND_IN_RECORD="$record" "$stand_in/usr/bin/flockenpforte" "$option" 2>"$scratch/stderr")
  status=$?
  check "$option exits with 0" test "$status" -eq 0
  check "$option starts no calendar and makes no folder" test ! -e "$record" -a ! -e "$help_home"
  if [ "$option" = --version ]; then
    check "--version names the version" test "$said" = "flockenpforte $(field Version)"
    continue
  fi
  for expected in "Aufruf: flockenpforte [--help | --version]" \
    "Die geöffneten Türen bewahrt der Kalender in diesem Ordner auf:
  $help_home/.local/share/flockenpforte" "man flockenpforte"; do
    check "$option says '${expected%%$'\n'*}'" contains "$said" "$expected"
  done
done

# A real folder named res was put there by hand: the launcher says so and leaves it.
hand_made="$scratch/hand_made/flockenpforte"
mkdir -p "$hand_made/res"
echo mine >"$hand_made/res/note"
run_launcher "$stand_in/usr/bin/flockenpforte" "$scratch/hand_made"
check "a hand-made res folder does not stop the start" test $? -eq 7
check "a hand-made res folder is left as it is" \
  test ! -L "$hand_made/res" -a "$(cat "$hand_made/res/note")" = mine
check "a hand-made res folder is reported" contains "$(cat "$scratch/stderr")" "leaving it as it is"

# The data folder cannot be made below a plain file.
touch "$scratch/plain_file"
blocked="$scratch/plain_file/data"
run_launcher "$stand_in/usr/bin/flockenpforte" "$blocked"
check "without a data folder the launcher exits with 1" test $? -eq 1
check "without a data folder the calendar is not started" test ! -e "$record"
check "standard error names the data folder" contains "$(cat "$scratch/stderr")" \
  "flockenpforte: cannot create the data folder $blocked/flockenpforte: "

# With a display, the first dialog tool found shows the message too.
while read -r tool; do
  stubs="$scratch/stubs_$tool"
  mkdir -p "$stubs"
  cat >"$stubs/$tool" <<EOF
#!/bin/sh
printf '%s\n' "\$0" "\$@" >"$scratch/dialog"
EOF
  chmod +x "$stubs/$tool"
  rm -f "$scratch/dialog"
  run_launcher "$stand_in/usr/bin/flockenpforte" "$blocked" DISPLAY=:9 PATH="$stubs:$tools"
  check "$tool: the failure still exits with 1" test $? -eq 1
  check "$tool: shows the message naming the folder" \
    contains "$(cat "$scratch/dialog" 2>/dev/null)" "angelegt werden:
$blocked/flockenpforte"
done <<EOF
zenity
kdialog
xmessage
EOF
# xmessage finds no font for a UTF-8 locale without the X fonts, and cuts long lines: the message
# goes to the font every X server has (Latin-1), wrapped.
long_blocked="$scratch/plain_file/$(printf 'ein_recht_langer_Ordnername_%.0s' 1 2 3)"
run_launcher "$stand_in/usr/bin/flockenpforte" "$long_blocked" DISPLAY=:9 \
  PATH="$scratch/stubs_xmessage:$tools"
check "xmessage: asks for the font fixed" contains "$(cat "$scratch/dialog")" "
-fn
fixed
"
check "xmessage: the text is in Latin-1" \
  env LC_ALL=C grep -qF "$(printf 'ge\366ffneten T\374ren')" "$scratch/dialog"
check "xmessage: no line is longer than 72 characters" \
  test -z "$(LC_ALL=C awk 'length > 72' "$scratch/dialog")"
check "xmessage: the wrapped text still names the whole folder" \
  contains "$(tr -d '\n' <"$scratch/dialog")" "$long_blocked/flockenpforte"

rm -f "$scratch/dialog"
run_launcher "$stand_in/usr/bin/flockenpforte" "$blocked" PATH="$scratch/stubs_zenity:$tools"
check "without a display no dialog is tried" test ! -e "$scratch/dialog"

finish_checks
