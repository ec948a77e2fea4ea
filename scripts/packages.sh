# Debian packages that building, testing and running tolka need.
# Sourced by scripts/run and scripts/test.
TOLKA_BUILD_PACKAGES="g++ cmake ninja-build pkg-config libsdl2-dev libsndfile1-dev libpng-dev libarchive-dev libtomlplusplus-dev"
# The conformance scorer (tools/conformance), the players it compares with and
# ansilove (tools/artcompare);
# not needed by the build or the tests.
TOLKA_CONFORMANCE_PACKAGES="python3-numpy xmp openmpt123 ansilove"
TOLKA_TEST_PACKAGES="python3 python3-numpy python3-xlib libgtest-dev libgmock-dev libbenchmark-dev heroes-sound-tracks xmp xvfb xauth xdotool x11-utils sox imagemagick libarchive-tools"
# Building the Debian package (dpkg-shlibdeps, and file to find the programs)
# and checking the man pages.
TOLKA_PACKAGE_PACKAGES="dpkg-dev file man-db groff-base lintian"
# clang with libFuzzer and its sanitizer runtimes, for the fuzz targets.
TOLKA_FUZZ_PACKAGES="clang libclang-rt-dev libarchive-tools"
# The Windows build (scripts/test-windows): both MinGW-w64 cross compilers,
# GoogleTest's source, wine to run the 64-bit programs, zip for the archives.
TOLKA_WINDOWS_PACKAGES="cmake ninja-build mingw-w64 googletest wine64 zip unzip python3 xvfb xauth xdotool x11-utils imagemagick"
# The browser build (scripts/web) and its test in a real browser: Debian's
# emscripten (with the node modules its tools need), Chromium driven through
# its DevTools protocol by tests/web (python3-websocket).
TOLKA_WEB_PACKAGES="emscripten node-acorn chromium python3-websocket"

# Installs the packages of the given lists that are not installed yet.
tolka_install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
