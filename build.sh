#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ZX6I18n developers
# SPDX-License-Identifier: MIT
# Set-up, build and run for a Debian 12 machine.
#   ./build.sh demo     install what is missing, build, run zlocale in English and German
#   ./build.sh test     install what is missing, build, run every test
#   ./build.sh bench    install what is missing, build optimised, run the benchmarks
#   ./build.sh fuzz [s] install what is missing, build the fuzz targets, run each for s seconds
#   ./build.sh deb      install what is missing, build the Debian packages into build/deb, run lintian
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=${ZX6_JOBS:-$(nproc)}

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-l10n-tools
    qt6-translations-l10n qml6-module-qtqml qml6-module-qtquick libicu-dev
    qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtqml-models libgl-dev
    gettext iso-codes tzdata libbenchmark-dev
    clang-14 libclang-rt-14-dev libfuzzer-14-dev clang-format-14
    doxygen qt6-documentation-tools reuse
    debhelper dpkg-dev lintian
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
}

check_format() {
    local files
    files=$(git ls-files '*.cpp' '*.h' '*.c' | grep -v '^locale-data/tables/generated/' || true)
    [ -z "$files" ] || clang-format-14 --dry-run -Werror $files
}

# The build that packagers and the README's plain commands use: CMake's
# default generator, tests on.
default_generator_build() {
    cmake -S "$root" -B build/make -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX6_WERROR=ON
    cmake --build build/make -j "$jobs"
    ctest --test-dir build/make --output-on-failure -j "$jobs"
}

# Builds for the checks after the normal tests: no benchmarks, no tools.
lean=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX6_BUILD_BENCHMARKS=OFF -DZX6_BUILD_TOOLS=OFF)

build_fuzzers() {
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B build/fuzz -G Ninja "${lean[@]}" \
        -DZX6_BUILD_TESTS=OFF -DZX6_FUZZ=ON
    cmake --build build/fuzz -j "$jobs" --target fuzzers
}

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite,
# ThreadSanitizer over the concurrency tests, each fuzz target briefly.
sanitizer_checks() {
    configure_and_build build/asan "${lean[@]}" -DZX6_SANITIZE=address
    # The package tests build consumers outside these flags: not for this build.
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=$root/tests/reliability/lsan.supp \
        ctest --test-dir build/asan --output-on-failure -j "$jobs" -E '^(package_consumer|catalog_helpers_consumer|two_prefixes|pkgconfig_consumer)$'
    cmake -S "$root" -B build/tsan -G Ninja "${lean[@]}" -DZX6_SANITIZE=thread
    cmake --build build/tsan -j "$jobs" --target concurrency-tests
    # Why these options: tests/reliability/CMakeLists.txt.
    TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1 \
        ctest --test-dir build/tsan -L concurrency --output-on-failure -j "$jobs"
    build_fuzzers
    fuzz/run-fuzzers.sh build/fuzz 20
}

# The Debian packages, from the files git knows (committed or not), built
# outside the tree as dpkg-buildpackage wants; then lintian over them.
debian_packages() {
    rm -rf build/deb
    mkdir -p build/deb/src
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        xargs -0 cp --parents -t build/deb/src
    (cd build/deb/src && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$jobs" dpkg-buildpackage -b -us -uc)
    lintian --fail-on error,warning build/deb/*.changes
}

# The packages' dependencies resolve on this machine, and a consumer builds
# and runs against their files alone (unpacked into a throw-away root).
check_debian_packages() {
    local debs=() sysroot=$root/build/deb/root
    for d in build/deb/*.deb; do [[ $d == *-dbgsym_* ]] || debs+=("./$d"); done
    apt-get install --simulate "${debs[@]}" > /dev/null
    rm -rf "$sysroot"
    for d in "${debs[@]}"; do dpkg-deb -x "$d" "$sysroot"; done
    local libdir
    libdir=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    cmake -S tests/package/consumer -B build/deb/consumer -G Ninja \
        -DCMAKE_PREFIX_PATH="$sysroot/usr" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON
    cmake --build build/deb/consumer
    LD_LIBRARY_PATH="$sysroot/usr/lib/$libdir" build/deb/consumer/consumer build/ci/tests/catalogs/locale
}

mode=${1:-}
case "$mode" in
demo)
    install_missing
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    echo '$ zlocale country de'
    build/release/bin/zlocale country de
    echo
    echo '$ LANGUAGE=de zlocale country fr'
    LANGUAGE=de build/release/bin/zlocale country fr
    ;;
test)
    install_missing
    check_format
    reuse lint
    configure_and_build build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX6_WERROR=ON \
        -DCMAKE_INSTALL_PREFIX="$root/build/ci-prefix"
    ctest --test-dir build/ci --output-on-failure -j "$jobs"
    # Again with this build installed at its prefix: no result may depend on it.
    cmake --install build/ci > /dev/null
    ctest --test-dir build/ci --output-on-failure -j "$jobs"
    cmake --build build/ci --target docs
    default_generator_build
    sanitizer_checks
    # The suite ran above; the package build need not run it again.
    DEB_BUILD_OPTIONS=nocheck debian_packages
    check_debian_packages
    ;;
bench)
    install_missing
    configure_and_build build/bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZX6_BUILD_BENCHMARKS=ON
    cmake --build build/bench --target run-benchmarks
    ;;
deb)
    install_missing
    debian_packages
    ;;
fuzz)
    install_missing
    build_fuzzers
    fuzz/run-fuzzers.sh build/fuzz "${2:-3600}"
    ;;
*)
    echo "usage: $0 demo|test|bench|deb|fuzz [seconds]" >&2
    exit 2
    ;;
esac
