#!/usr/bin/env bash
# Makes sure the Debian packages that a step needs are there: installs them
# when run as root, otherwise names them and stops.
#   tools/deps.sh play    what building and playing the game needs
#   tools/deps.sh test    what building and running every test needs
#   tools/deps.sh web     what building the browser version needs
#   tools/deps.sh browser what the tests of the browser version play it in
#   tools/deps.sh fuzz    what building and running the fuzz targets needs:
#                         clang, its libFuzzer and sanitizer runtimes, and
#                         llvm-symbolizer for readable reports
set -euo pipefail

play_packages=(cmake make g++ pkg-config libpng-dev libsdl2-dev libsdl2-mixer-dev libpugixml-dev nlohmann-json3-dev zlib1g-dev libb64-dev
               libssl-dev libtomlplusplus-dev libfluidsynth-dev libvorbis-dev timgm6mb-soundfont)
test_packages=("${play_packages[@]}" libgtest-dev googletest libbenchmark-dev imagemagick xvfb xdotool xclip x11-apps libxdamage-dev tiled
               clang-format clang-tidy-14 desktop-file-utils dpkg-dev file python3-html5lib reuse lintian appstream)
web_packages=(cmake make g++ pkg-config libpng-dev libtomlplusplus-dev libfluidsynth-dev libvorbis-dev timgm6mb-soundfont
              emscripten python3)
browser_packages=(chromium chromium-driver python3-selenium python3-pil)
fuzz_packages=(cmake make pkg-config libpng-dev libpugixml-dev nlohmann-json3-dev zlib1g-dev libb64-dev libtomlplusplus-dev
               clang libclang-rt-dev llvm)

case "${1:-}" in
    play) wanted=("${play_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    browser) wanted=("${browser_packages[@]}") ;;
    fuzz) wanted=("${fuzz_packages[@]}") ;;
    *) echo "usage: $0 play|test|web|browser|fuzz" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
