#!/usr/bin/env bash
# Keeps the translations in translations/ in step with the texts in src/, with Qt's own lupdate.
#   bash scripts/translations.sh          adds every new text of src/ to each translations/quillon_LANG.ts
#                                         (unfinished, to be translated) and drops texts no longer used
#   bash scripts/translations.sh LANG     starts translations/quillon_LANG.ts for a new language as well
#   bash scripts/translations.sh --check  changes nothing; lists every text without a finished translation
#                                         (and a help_LANG.txt missing or with other paragraphs than
#                                         resources/help/help.txt); fails if any
# Translate in Qt Linguist (package linguist-qt6) or any text editor: fill in the
# <translation> and remove its type="unfinished". The build compiles the .ts files into the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
if [ ! -x "$lupdate" ]; then
  echo "lupdate (Qt 6) is missing: bash scripts/deps.sh installs it (qt6-l10n-tools)" >&2
  exit 1
fi
# No source locations in the files: they would change with every edit of src/ and make every merge
# of two changes conflict.
options=(-extensions cpp,h -locations none -no-obsolete -silent)

if [ "${1:-}" = "--check" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  status=0
  for ts in translations/quillon_*.ts; do
    lang=$(basename "$ts" .ts); lang=${lang#quillon_}
    cp "$ts" "$work/"
    "$lupdate" "${options[@]}" src -ts "$work/$(basename "$ts")" >/dev/null
    python3 - "$work/$(basename "$ts")" "$ts" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

updated, shown = sys.argv[1], sys.argv[2]
missing = []
for context in ET.parse(updated).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        source = message.findtext('source')
        t = message.find('translation')
        forms = [f.text for f in t.iter('numerusform')] if message.get('numerus') == 'yes' else [t.text]
        if t.get('type') == 'unfinished' or not all(f and f.strip() for f in forms):
            missing.append((name, source))
if missing:
    print(f"{shown}: {len(missing)} text(s) without a finished translation:")
    for name, source in missing:
        print(f"  [{name}] {source!r}")
    sys.exit(1)
PY
    help="resources/help/help_$lang.txt"
    if [ ! -f "$help" ]; then
      echo "$ts: the help text $help is missing (a translation of resources/help/help.txt)"
      status=1
    elif [ "$(grep -c . "$help")" != "$(grep -c . resources/help/help.txt)" ]; then
      # Headings and paragraphs are one line each: a paragraph added to the English help shows here.
      echo "$help has $(grep -c . "$help") headings and paragraphs, resources/help/help.txt $(grep -c . resources/help/help.txt): translate what changed in the help"
      status=1
    fi
  done
  if [ $status -ne 0 ]; then
    cat <<'MSG'

Every text a user sees comes with its translation in the same change. To add them:
  1. bash scripts/translations.sh        (puts the new texts into translations/quillon_*.ts)
  2. translate each entry marked type="unfinished" in those files (Qt Linguist or a text editor),
     then remove the type="unfinished" mark
  3. bash scripts/translations.sh --check   (passes once nothing is missing)
MSG
  fi
  exit $status
fi

if [ -n "${1:-}" ]; then
  [ -f "translations/quillon_$1.ts" ] || "$lupdate" "${options[@]}" -target-language "$1" src -ts "translations/quillon_$1.ts"
fi
for ts in translations/quillon_*.ts; do
  "$lupdate" "${options[@]}" src -ts "$ts"
done
python3 - translations/quillon_*.ts <<'PY'
import sys
import xml.etree.ElementTree as ET
for ts in sys.argv[1:]:
    left = sum(1 for m in ET.parse(ts).getroot().iter('message')
               if m.find('translation').get('type') == 'unfinished')
    print(f"{ts}: {left} text(s) to translate" if left else f"{ts}: complete")
PY
