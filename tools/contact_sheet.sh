#!/usr/bin/env bash
# Writes docs/item_contact_sheet.png: all 96 item pictures at board size on
# their boards' floor colours, and prints each level's glance distance from
# the level before. Run after changing tools/gen_item_art.py; commit the PNG.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --target df_contact_sheet >/dev/null
build/df_contact_sheet assets/art docs/item_contact_sheet.png
