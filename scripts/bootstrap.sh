#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# With --package, also what checking the Debian package needs (lintian).
set -euo pipefail
# scdoc renders the manual pages and groff checks them; dpkg-dev finds a package's library dependencies.
needed=(cmake g++ make libncurses-dev libgtest-dev googletest tmux libcairo2-dev poppler-utils fonts-dejavu-core
        nlohmann-json3-dev libkainjow-mustache-dev tidy chromium scdoc dpkg-dev
        libxxhash-dev pkg-config groff-base)
if [ "${1:-}" = "--package" ]; then
  needed=(lintian)
fi
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
