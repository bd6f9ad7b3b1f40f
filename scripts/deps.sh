#!/usr/bin/env bash
# Installs the Debian packages that building and running need, asking apt only
# for those that are missing.
#   scripts/deps.sh          building and running, with the user's guide's
#                            compiler and the CHM viewer that opens it; apt
#                            shows its progress (scripts/run.sh)
#   scripts/deps.sh --tests  building, the guide's compiler and what only the
#                            tests use besides: the PDF reader, a CUPS
#                            scheduler with a PDF printer, clang for the
#                            fuzzers, LibreOffice Calc, universal-ctags for
#                            the platform-name check, libchm's tools for
#                            the guide's check and openbox, the window
#                            manager of the window tests; apt works quietly
#                            (scripts/test.sh)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev
  libudev-dev libwxgtk3.2-dev libgtk-3-dev
  xvfb xauth fonts-liberation xdg-utils tzdata
  libx11-dev libxtst-dev librsvg2-dev
  libcups2-dev libqpdf-dev
)

# chmcmd compiles the user's guide (KV415.chm). Its package brings about
# 250 MB of Free Pascal sources, for that alone: the build skips the guide
# without it.
help_packages=(fp-utils)

# What Help > Contents needs to show the guide: a CHM viewer that the
# desktop's file associations name.
viewer_packages=(xchm)

test_packages=(
  poppler-utils
  cups cups-client printer-driver-cups-pdf
  clang libclang-rt-dev
  universal-ctags
  locales
  libreoffice-calc-nogui
  libchm-bin
  openbox
)

apt_quiet=()
case "${1:-}" in
  "") packages+=("${help_packages[@]}" "${viewer_packages[@]}") ;;
  --tests) packages+=("${help_packages[@]}" "${test_packages[@]}"); apt_quiet=(-qq) ;;
  *) echo "usage: scripts/deps.sh [--tests]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update "${apt_quiet[@]}"
$sudo apt-get install -y "${apt_quiet[@]}" --no-install-recommends "${missing[@]}"
