#!/usr/bin/env bash
# Checks that a release made with a certificate is signed throughout: a throwaway certificate
# made here with openssl, the release's own files (from its zip) made into a release again by
# scripts/make-dist.sh with QC_SIGN_PKCS12 and QC_SIGN_PASSWORD_FILE set, then osslsigncode
# verify on every program in the zip and the installer, the installer's helper in its tables
# and the installer itself; the sums are of the signed files; the password shows in none of the
# output. The zip and the installer take their files from one signed folder.
#   test-signing.sh RELEASE_BUILD_DIR
set -euo pipefail

release=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
zip=$(cat "$release/package-path.txt")
[ -f "$zip" ] || { echo "test-signing: no release at $zip (make dist)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

password="throwaway $RANDOM$RANDOM"
printf '%s\n' "$password" >"$work/password"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
  -subj "/CN=Quavera Control throwaway signing" -addext extendedKeyUsage=codeSigning 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
  -passout "file:$work/password"

unzip -q "$zip" -d "$work/unsigned"
files=$(cd "$work/unsigned"/*/ && pwd)
version=$(basename "$files" | sed 's/^QuaveraControl-\(.*\)-win64$/\1/')
originals=()
for file in "$files"/*; do
  [ "$(basename "$file")" = SHA256SUMS ] || originals+=("$file")
done
: "${SOURCE_DATE_EPOCH:=$(git -C "$here" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
QC_SIGN_PKCS12=$work/cert.p12 QC_SIGN_PASSWORD_FILE=$work/password \
  "$here/make-dist.sh" "$work/dist" "$version" "$release/bin/quavera-tray-setup.exe" \
  "${originals[@]}" >"$work/dist.log" 2>&1 || { cat "$work/dist.log" >&2; fail "make-dist.sh with a certificate failed"; }
! grep -r -q -F "$password" "$work/dist.log" "$work/dist" || fail "the password shows in the output"

verify() {
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log" >&2; fail "$2 is not signed with the certificate"; }
  echo "ok: $2 verifies"
}
unzip -q "$work/dist"/*.zip -d "$work/signed"
count=0
for program in "$work/signed"/*/*.exe; do
  verify "$program" "$(basename "$program") in the zip"
  count=$((count + 1))
done
[ "$count" -ge 5 ] || fail "only $count programs in the signed zip"
msi=$(ls "$work/dist"/*.msi)
verify "$msi" "the installer"
(cd "$work" && msiinfo extract "$msi" Binary.TraySetup >tray-setup.exe)
verify "$work/tray-setup.exe" "the installer's helper"
(cd "$work/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the signed files"
echo "ok: every program, the helper and the installer are signed; the sums are of the signed files"
