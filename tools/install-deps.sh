#!/bin/sh
# Installs the Debian packages the build and the tests need, only those missing,
# so that a second run costs a few dpkg queries; then makes the German locale
# the tests run under when the machine lacks it.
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

# The locale `make test` runs the tests under (the Makefile's TEST_LOCALE): a
# German desktop's, whose decimal comma shows every number that follows the
# locale.
TEST_LOCALE=${TEST_LOCALE:-de_DE.UTF-8}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# locale -a names "de_DE.UTF-8" as "de_DE.utf8".
language=${TEST_LOCALE%%.*}
charset=${TEST_LOCALE#*.}
listed="$language.$(printf '%s' "$charset" | tr 'A-Z' 'a-z' | tr -d '-')"
if ! locale -a 2>/dev/null | grep -qxF "$listed"; then
    echo "Making the locale $TEST_LOCALE"
    $SUDO localedef -i "$language" -c -f "$charset" -A /usr/share/locale/locale.alias "$TEST_LOCALE"
fi
