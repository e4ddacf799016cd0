#!/usr/bin/env bash
# Unpacks Debian's vsftpd and the TCP wrappers library it links into <target> for the FTP server tests. Nothing is
# installed and no FTP service is started: the tests run the unpacked server themselves. Idempotent: an unpacked
# server is kept; packages come from apt's cache when they are there, otherwise through `apt-get download`.
set -euo pipefail
target=${1:?usage: fetch-vsftpd.sh <target folder>}
if [ -x "$target/usr/sbin/vsftpd" ] && [ -e "$target/lib/libwrap.so.0" ]; then
  exit 0
fi
mkdir -p "$target/debs" "$target/lib"
cd "$target/debs"
for package in vsftpd libwrap0; do
  if ! ls "$package"_*.deb >/dev/null 2>&1; then
    cached=$(ls /var/cache/apt/archives/"$package"_*.deb 2>/dev/null | head -n 1 || true)
    if [ -n "$cached" ]; then
      cp "$cached" .
    elif ! apt-get download -qq "$package" 2>/dev/null; then
      # A machine whose package lists were cleaned: read them once, then fetch again.
      sudo=""
      if [ "$(id -u)" -ne 0 ]; then sudo="sudo -n"; fi
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
      apt-get download -qq "$package"
    fi
  fi
  dpkg-deb -x "$(ls "$package"_*.deb | head -n 1)" "$target"
done
library=$(find "$target/usr/lib" "$target/lib" -name 'libwrap.so.0' -not -path "$target/lib/libwrap.so.0" | head -n 1)
ln -sf "$library" "$target/lib/libwrap.so.0"
"$target/usr/sbin/vsftpd" -v 0>&- 2>/dev/null || LD_LIBRARY_PATH="$target/lib" "$target/usr/sbin/vsftpd" -v 0>&-
