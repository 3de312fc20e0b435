#!/usr/bin/env bash
# Makes the Debian package of a build and checks it as a user would get it:
# the files it installs, the menu entry (desktop-file-validate), the AppStream
# data (appstreamcli validate), the icon's sizes, and the program started from
# the unpacked tree on a virtual X server: its main window appears, the help
# is copied into the new data folder, and the installed pennant-data finds the
# data sets the start-up made sound.
#   check_package.sh CPACK BUILD-FOLDER APP-ID "ICON-SIZES"
set -euo pipefail
cpack=$1 build=$2 app_id=$3 sizes=$4
for tool in dpkg-deb desktop-file-validate appstreamcli file xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "package: $tool is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/pennant_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no pennant_*.deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

dpkg-deb --contents "$deb" >"$work/contents"
expected=(
  ./usr/bin/pennant
  ./usr/bin/pennant-data
  ./usr/libexec/pennant/pennant
  ./usr/libexec/pennant/pennant-ofx
  ./usr/share/pennant/Help.IDT
  "./usr/share/applications/$app_id.desktop"
  "./usr/share/metainfo/$app_id.metainfo.xml"
  ./usr/share/icons/hicolor/scalable/apps/pennant.svg
)
for size in $sizes; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/pennant.png"); done
for path in "${expected[@]}"; do
  grep -q " $path\$" "$work/contents" || { cat "$work/contents" >&2; fail "the package does not install $path"; }
done
echo "package: installs the ${#expected[@]} files expected"
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt's widgets library"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate refuses the menu entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli refuses the AppStream data"
for size in $sizes; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/pennant.png"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$(file "$png") is not a ${size}x${size} PNG"
done

# The program from the unpacked tree, through the launcher a menu entry runs.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
mkdir -p "$HOME"
cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
root=$1
unset QT_QPA_PLATFORM
"$root/usr/bin/pennant" >"$HOME/pennant.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name '^Pennant - Checking Account$' | head -n 1) || {
  echo "package: the installed program showed no window titled \"Pennant - Checking Account\"" >&2
  cat "$HOME/pennant.log" >&2
  kill "$pid" 2>/dev/null
  exit 1
}
echo "package: the installed program shows its main window"
kill "$pid"
wait "$pid" 2>/dev/null || true
INSIDE
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$root"
data="$XDG_DATA_HOME/pennant"
cmp -s "$root/usr/share/pennant/Help.IDT" "$data/Help.IDT" || fail "the launcher did not copy the help into $data"
[ -e "$data/Accnt.IDT" ] || fail "the program made no account master in $data"
(cd "$data" && "$root/usr/bin/pennant-data" check) || fail "the installed pennant-data check fails on a new data folder"
echo "package: the help is in the data folder, and pennant-data check passes there"

# The installed pennant-data reads an OFX statement: it finds the OFX
# library's program in libexec/pennant/ (a build's own path does not apply
# outside the build tree).
cat >"$work/statement.ofx" <<'OFX'
OFXHEADER:100
DATA:OFXSGML
VERSION:102

<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>42<ACCTTYPE>CHECKING</BANKACCTFROM>
<BANKTRANLIST><STMTTRN><TRNTYPE>ATM<DTPOSTED>20260203<TRNAMT>-40.00<FITID>F1<NAME>CASH MACHINE</STMTTRN>
</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>
OFX
listing=$(cd "$data" && "$root/usr/bin/pennant-data" import "$work/statement.ofx" 2>&1) &&
  grep -q "CASH MACHINE" <<<"$listing" || fail "the installed pennant-data does not read an OFX statement: $listing"
echo "package: the installed pennant-data reads an OFX statement"
