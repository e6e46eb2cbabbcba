#!/usr/bin/env bash
# Signs programs and installers in place with Debian's osslsigncode (Authenticode, SHA-256),
# when a certificate is given:
#   QC_SIGN_PKCS12=<PKCS#12 file> QC_SIGN_PASSWORD_FILE=<file whose first line is its password>
#   [QC_SIGN_TIMESTAMP_URL=<RFC 3161 time-stamp server>] sign-files.sh FILE...
# Without QC_SIGN_PKCS12 it does nothing, so that the release stays unsigned and reproducible.
# The password goes to osslsigncode as the file's name only: it is on no command line and in no
# log.
set -euo pipefail

fail() {
  echo "sign-files: $*" >&2
  exit 1
}
if [ -z "${QC_SIGN_PKCS12:-}" ]; then
  [ -z "${QC_SIGN_PASSWORD_FILE:-}" ] || fail "QC_SIGN_PASSWORD_FILE is set: set QC_SIGN_PKCS12 too"
  exit 0
fi
[ -f "$QC_SIGN_PKCS12" ] || fail "QC_SIGN_PKCS12: no file $QC_SIGN_PKCS12"
[ -n "${QC_SIGN_PASSWORD_FILE:-}" ] || fail "QC_SIGN_PKCS12 is set: set QC_SIGN_PASSWORD_FILE too"
[ -r "$QC_SIGN_PASSWORD_FILE" ] || fail "QC_SIGN_PASSWORD_FILE: cannot read $QC_SIGN_PASSWORD_FILE"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (scripts/bootstrap.sh installs it)"

timestamp=()
if [ -n "${QC_SIGN_TIMESTAMP_URL:-}" ]; then timestamp=(-ts "$QC_SIGN_TIMESTAMP_URL"); fi
for file in "$@"; do
  if ! osslsigncode sign -pkcs12 "$QC_SIGN_PKCS12" -readpass "$QC_SIGN_PASSWORD_FILE" -h sha256 \
         -n "Quavera Control" -i "${QC_HOME_URL:-https://project-home.invalid/QuaveraControl}" \
         "${timestamp[@]}" -in "$file" -out "$file.signed" >"$file.sign.log" 2>&1; then
    cat "$file.sign.log" >&2
    rm -f "$file.signed" "$file.sign.log"
    fail "signing $(basename "$file") failed"
  fi
  rm -f "$file.sign.log"
  mv "$file.signed" "$file"
  echo "sign-files: signed $(basename "$file")"
done
