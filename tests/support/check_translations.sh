#!/bin/sh
# check_translations.sh LUPDATE SOURCE_DIR: brings a copy of translations/orvantis_en.ts up to date
# with the window's sources and fails, naming them, when any text has no finished translation.
set -eu
lupdate=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/translations/orvantis_en.ts" "$work/orvantis_en.ts"
"$lupdate" -silent -no-obsolete -locations none -source-language ru_RU "$source/src/app" -ts "$work/orvantis_en.ts"
python3 - "$work/orvantis_en.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
missing = []
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete") \
                or not (translation.text or "").strip():
            missing.append(f"{name}: {message.findtext('source')!r}")
if missing:
    print("Without an English translation (run the update_translations target, then translate):")
    print("\n".join(missing))
    sys.exit(1)
PY
