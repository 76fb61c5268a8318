#!/usr/bin/env bash
# Every text of src/ has a finished translation in every translations/quillon_LANG.ts, and every
# language has its help text: what lupdate finds in the sources today, not what the files last held.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exec bash "$root/scripts/translations.sh" --check
