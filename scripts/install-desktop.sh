#!/usr/bin/env bash
# Puts the game in the desktop's menu for this user: a .desktop entry that
# starts this checkout's build, and the game's icon. Run by scripts/play.sh;
# rewrites the files only when they would change.
set -euo pipefail
cd "$(dirname "$0")/.."
data=${XDG_DATA_HOME:-$HOME/.local/share}
apps=$data/applications
icons=$data/icons/hicolor/scalable/apps
mkdir -p "$apps" "$icons"
binary=$(pwd)/build/demon-forge
# The desktop entry format quotes an argument with double quotes and escapes
# these four characters inside them.
quoted=$(printf '%s' "$binary" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' -e 's/`/\\`/g' -e 's/\$/\\$/g')
entry=$(cat <<DESKTOP
[Desktop Entry]
Type=Application
Name=Demon Forge
Name[ko]=데몬 포지
Name[zh]=恶魔锻造
Comment=Forge weapons on the merge board while the demon king fights on his own
Exec="$quoted"
Icon=demon-forge
Terminal=false
Categories=Game;
DESKTOP
)
if [ "$(cat "$apps/demon-forge.desktop" 2>/dev/null || true)" != "$entry" ]; then
  printf '%s\n' "$entry" > "$apps/demon-forge.desktop"
fi
cmp -s assets/icons/demon-forge.svg "$icons/demon-forge.svg" || cp assets/icons/demon-forge.svg "$icons/demon-forge.svg"
