#!/usr/bin/env bash
# Installs the Debian packages varno needs to build and test, when any is missing.
set -euo pipefail

# libdtl-dev computes the diffs of a dry run; groff-base checks the man page;
# dpkg-dev (dpkg-shlibdeps) and file let CPack build the Debian package.
# clang with its sanitizer and libFuzzer runtimes builds the fuzz targets;
# llvm's symbolizer puts names on the stacks of sanitizer reports.
packages=(g++ make cmake pkg-config libpcre2-dev libdtl-dev libgtest-dev libgmock-dev
          groff-base dpkg-dev file clang libclang-rt-14-dev llvm)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
