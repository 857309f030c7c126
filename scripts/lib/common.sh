# shellcheck shell=bash
# Shared by the set-up scripts: installs what is missing and builds, one line per stage. What the
# tools print goes into build-logs/; when a stage fails, the end of its log is shown.

morvik_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
morvik_logs="$morvik_root/build-logs"

# Debian packages needed to build, test and run the console.
morvik_packages=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev libqt5charts5-dev libqt5serialport5-dev qttranslations5-l10n libqt5svg5
    qttools5-dev qttools5-dev-tools
    libsqlite3-dev sqlite3 libbenchmark-dev
    clang libclang-rt-14-dev
    socat lrzsz xvfb xauth fonts-noto-cjk locales
    libmosquitto-dev mosquitto mosquitto-clients
    libkainjow-mustache-dev chromium
    dpkg-dev file
    qt6-base-dev qt6-charts-dev qt6-serialport-dev libqt6opengl6-dev qt6-translations-l10n
    qt6-tools-dev qt6-l10n-tools libqt6svg6
)

# morvik_stage TEXT: tells what the script does now, after how many seconds of the script's run.
morvik_stage() {
    echo "== [${SECONDS} s] $*"
}

# morvik_logged NAME COMMAND...: runs COMMAND with its output in build-logs/NAME.log; when it
# fails, shows the end of that log and fails too.
morvik_logged() {
    local log="$morvik_logs/$1.log"
    shift
    mkdir -p "$morvik_logs"
    if ! "$@" >"$log" 2>&1; then
        echo "Failed: $*" >&2
        echo "The end of $log:" >&2
        tail -n 40 "$log" >&2
        return 1
    fi
}

morvik_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

morvik_install_missing() {
    local missing=()
    local pkg
    for pkg in "${morvik_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        morvik_stage "Packages: all installed"
        return 0
    fi
    # sudo may ask for a password: ask before the output goes into the log.
    [ "$(id -u)" -eq 0 ] || sudo -v
    morvik_stage "Installing ${missing[*]} (log: build-logs/apt.log)"
    morvik_logged apt morvik_as_root sh -c 'apt-get update &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"' \
        apt "${missing[@]}"
}

# morvik_build DIR [cmake options...]: configures DIR unless it is configured already (the build
# itself reruns CMake when a CMakeLists.txt changed) and builds everything in it. The compiler runs
# through ccache where it is installed, so that a second run of the scripts rebuilds little.
morvik_build() {
    local dir=$1
    shift
    local name launcher=()
    name=$(basename "$dir")
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        morvik_stage "Configuring $dir (log: build-logs/$name-configure.log)"
        morvik_logged "$name-configure" cmake -S "$morvik_root" -B "$dir" -G Ninja -DMORVIK_WERROR=ON \
            "${launcher[@]}" "$@"
    fi
    morvik_stage "Building $dir (log: build-logs/$name-build.log)"
    morvik_logged "$name-build" cmake --build "$dir" --parallel "$(nproc)"
}

# morvik_run_suite DIR: runs DIR's tests, as many at a time as the machine has cores (the tests
# take free ports, pseudo-terminals and temporary folders of their own, so they run side by side).
morvik_run_suite() {
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 900
}
