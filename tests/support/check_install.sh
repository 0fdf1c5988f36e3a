#!/bin/sh
# Installs the build into a scratch prefix and checks that a desktop finds what it needs there.
#   check_install.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" > /dev/null
missing=0
for f in bin/orvantis bin/orvantis-cli \
         share/applications/org.kelvatra.orvantis.desktop \
         share/metainfo/org.kelvatra.orvantis.metainfo.xml share/orvantis/help.html share/orvantis/help_en.html \
         share/icons/hicolor/scalable/apps/orvantis.svg \
         share/icons/hicolor/16x16/apps/orvantis.png share/icons/hicolor/24x24/apps/orvantis.png \
         share/icons/hicolor/32x32/apps/orvantis.png share/icons/hicolor/48x48/apps/orvantis.png \
         share/icons/hicolor/64x64/apps/orvantis.png share/icons/hicolor/128x128/apps/orvantis.png \
         share/icons/hicolor/256x256/apps/orvantis.png \
         share/man/man1/orvantis.1.gz share/man/man1/orvantis-cli.1.gz \
         share/bash-completion/completions/orvantis-cli share/doc/orvantis/copyright; do
    if [ ! -e "$prefix/$f" ]; then
        echo "missing after install: $f"
        missing=1
    fi
done
# The entry starts the installed program by name, with the files a file manager hands over.
grep -qx 'Exec=orvantis %F' "$prefix/share/applications/org.kelvatra.orvantis.desktop" || {
    echo "Exec line is not 'orvantis %F'"
    missing=1
}
exit $missing
