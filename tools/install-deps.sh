#!/bin/sh
# Installs the Debian packages the build and the tests need, only those missing,
# so that a second run costs a few dpkg queries.
set -eu

PACKAGES="
cmake make g++ pkg-config
clang libclang-rt-14-dev
qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
libgtest-dev libgmock-dev
libhpdf-dev libcrypto++-dev zlib1g-dev libjpeg-dev
poppler-utils locales
fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
xvfb xauth
xdg-utils cups-client
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
