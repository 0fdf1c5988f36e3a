#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/orvantis.sh run    install what is missing, build, start the program
#   scripts/orvantis.sh test   install what is missing, build, run every test (CTest)
#   scripts/orvantis.sh build  install what is missing, build only
#   scripts/orvantis.sh check  install what is missing, check the layout of every tracked C++ file
#                              (clang-format) and run clang-tidy over the core (.clang-tidy)
#   scripts/orvantis.sh asan   install what is missing, build all but the benchmarks with
#                              AddressSanitizer and UndefinedBehaviorSanitizer, run every test
#                              (the GUI's too)
#   scripts/orvantis.sh fuzz [SECONDS]  install clang if missing, build the libFuzzer targets and
#                              run each for SECONDS (default 20) from its checked-in corpus
#   scripts/orvantis.sh deb    install what is missing, build the release, make the Debian package
#                              (build/release/orvantis_VERSION_ARCH.deb), check it with lintian,
#                              install it, run both programs once, and remove it again
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools libgsf-1-dev libcli11-dev
          libgtest-dev libgmock-dev libbenchmark-dev python3 python3-xlrd qt6-translations-l10n
          libzip-dev libexpat1-dev libxlsxwriter-dev python3-openpyxl desktop-file-utils appstream
          dpkg-dev file)
# Wanted only by the commands that use them.
check_packages=(clang-format-14 clang-tidy-14)
fuzz_packages=(clang-14 libclang-rt-14-dev)
deb_packages=(lintian man-db)

install_missing() {
    local missing=()
    for p in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local preset="$1"
    shift
    cmake --preset "$preset" "$@" >/dev/null
    cmake --build --preset "$preset" 2>&1 | tail -n 30
    # `tail` hides cmake's status; check the build really finished.
    cmake --build --preset "$preset" >/dev/null
}

case "${1:-run}" in
    run)
        install_missing
        build release
        exec ./build/release/src/app/orvantis
        ;;
    build)
        install_missing
        build release
        ;;
    test)
        install_missing
        build dev
        cd build/dev
        ctest --output-on-failure -j "$(nproc)"
        ;;
    check)
        install_missing "${check_packages[@]}"
        echo "check: clang-format"
        git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
        echo "check: clang-tidy over src/core"
        [ -f build/dev/compile_commands.json ] || cmake --preset dev >/dev/null
        # clang-tidy does not know a few of gcc's warning options in the compile commands.
        log="$(mktemp)"
        status=0
        find src/core -name '*.cpp' -print0 | sort -z |
            xargs -0 -P "$(nproc)" -n 4 clang-tidy-14 -p build/dev --quiet \
                --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1 || status=$?
        grep -v ' warnings\? generated\.$' "$log" || true
        rm -f "$log"
        exit "$status"
        ;;
    asan)
        install_missing
        build asan -DORVANTIS_BUILD_BENCH=OFF # the dev stage runs their smoke tests already
        cd build/asan
        # The GUI tests too: offscreen, Qt 6.4 leaves no leak behind, so no suppressions.
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)"
        ;;
    fuzz)
        install_missing "${fuzz_packages[@]}"
        build fuzz -DORVANTIS_BUILD_TESTS=OFF -DORVANTIS_BUILD_BENCH=OFF
        seconds="${2:-20}"
        export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp"
        for target in build/fuzz/fuzz/fuzz_*; do
            name="${target##*/fuzz_}"
            # One known leak inside libgsf's own error path is suppressed; matching its frame needs
            # the slow unwinder, which costs the other targets half their speed.
            unwind=1
            [ "$name" = workbook ] && unwind=0
            scratch="$(mktemp -d)"   # new inputs go here, the checked-in corpus stays as it is
            echo "fuzz: $name for ${seconds}s"
            ASAN_OPTIONS="fast_unwind_on_malloc=$unwind" \
                "$target" -max_total_time="$seconds" -print_final_stats=0 "$scratch" "fuzz/corpus/$name" 2>&1 | tail -n 2
            rm -rf "$scratch"
        done
        ;;
    deb)
        install_missing "${deb_packages[@]}"
        # The package holds the programs only: no tests or benchmarks to wait for.
        build release -DORVANTIS_BUILD_TESTS=OFF -DORVANTIS_BUILD_BENCH=OFF
        (cd build/release && cpack -G DEB | tail -n 2)
        version="$(sed -n 's/^project(Orvantis VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
        package="build/release/orvantis_${version}_$(dpkg --print-architecture).deb"
        echo "deb: lintian $package"
        # Overrides, each with its reason, are in packaging/lintian-overrides (installed with the package).
        lintian --fail-on error,warning --display-level '>=warning' "$package"
        echo "deb: install, run, remove"
        sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        installed_before=0
        dpkg-query -W -f='${Status}' orvantis 2>/dev/null | grep -q "install ok installed" && installed_before=1
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "./$package" >/dev/null
        for f in /usr/bin/orvantis /usr/bin/orvantis-cli /usr/share/man/man1/orvantis.1.gz \
                 /usr/share/man/man1/orvantis-cli.1.gz /usr/share/bash-completion/completions/orvantis-cli; do
            dpkg -L orvantis | grep -qx "$f" || { echo "deb: the package lacks $f" >&2; exit 1; }
        done
        /usr/bin/orvantis-cli --version
        QT_QPA_PLATFORM=offscreen /usr/bin/orvantis --help >/dev/null
        # A copy the user had installed before stays (upgraded); a fresh one goes again.
        if [ "$installed_before" -eq 0 ]; then
            DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq orvantis >/dev/null
            if dpkg-query -W -f='${Status}' orvantis 2>/dev/null | grep -q "install ok installed"; then
                echo "deb: orvantis is still installed after its removal" >&2
                exit 1
            fi
        fi
        echo "deb: $package passed lintian and the install test"
        ;;
    *)
        echo "usage: $0 run|build|test|check|asan|fuzz|deb" >&2
        exit 1
        ;;
esac
