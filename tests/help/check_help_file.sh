#!/usr/bin/env bash
# check_help_file.sh <KV415.chm> <help folder> <pictures folder>
# The built guide is a CHM whose header names its start page, title, contents
# and index; it holds every file of the project's [FILES] list, the contents
# and the index, each byte for byte as written (a page from the help folder,
# a picture from the pictures folder), and every page of the help folder is
# on that list. Every link of a page, of the contents and of the index names
# a file the CHM holds, and an anchor that page has.
# Exit status 77 (skipped): the CHM was not built, or libchm's tools are missing.
set -euo pipefail
chm="$1" help="$2" pictures="$3"

if [ ! -f "$chm" ]; then
  echo "$chm was not built (chmcmd, from fp-utils, is missing): the help check is skipped"
  exit 77
fi
if ! command -v extract_chmLib >/dev/null; then
  echo "extract_chmLib is missing (scripts/deps.sh --tests installs libchm-bin): the help check is skipped"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! extract_chmLib "$chm" "$work/chm" >/dev/null; then
  echo "FAIL: libchm cannot read $chm"
  exit 1
fi

project="$help/KV415.hhp"
option() { sed -n "s/^$1=//p" "$project" | tr -d '\r'; }
mapfile -t listed < <(sed -n '/^\[FILES\]/,/^\[/{/^\[/d;/^[[:space:]]*$/d;p}' "$project" | tr -d '\r')

for value in "$(option 'Default topic')" "$(option Title)" "$(option 'Contents file')" "$(option 'Index file')"; do
  grep -aqF "$value" "$work/chm/#SYSTEM" || fail "the CHM's header does not name \"$value\""
done

for name in "${listed[@]}" "$(option 'Contents file')" "$(option 'Index file')"; do
  source="$help/$name"
  [ -f "$source" ] || source="$pictures/$name"
  if [ ! -f "$work/chm/$name" ]; then
    fail "$name is not in the CHM"
  elif ! cmp -s "$source" "$work/chm/$name"; then
    fail "$name in the CHM differs from $source"
  fi
done
for page in "$help"/*.html; do
  name="$(basename "$page")"
  printf '%s\n' "${listed[@]}" | grep -qxF "$name" || fail "$name is not on the [FILES] list of $project"
done

# Links: href and src of the pages, Local of the contents and the index.
for file in "$work/chm"/*.html "$work/chm"/*.hhc "$work/chm"/*.hhk; do
  grep -oiE '(href|src)="[^"]*"|name="Local" value="[^"]*"' "$file" | sed -E 's/.*"([^"]*)"$/\1/' |
    while read -r link; do
      target="${link%%#*}"
      anchor=""
      [ "$target" != "$link" ] && anchor="${link#*#}"
      [ -n "$target" ] || target="$(basename "$file")"
      if [ ! -f "$work/chm/$target" ]; then
        echo "FAIL: $(basename "$file") links to $link, which the CHM does not hold"
      elif [ -n "$anchor" ] && ! grep -qF "<a name=\"$anchor\">" "$work/chm/$target"; then
        echo "FAIL: $(basename "$file") links to $link, an anchor $target does not have"
      fi
    done
done > "$work/links"
if [ -s "$work/links" ]; then
  cat "$work/links"
  status=1
fi

[ $status -eq 0 ] && echo "$chm holds the ${#listed[@]} files of the guide, its contents and index; every link resolves"
exit $status
