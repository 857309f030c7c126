# Shared by scripts/run and scripts/test: installs what is missing and configures a build tree.

morvik_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages needed to build, test and run the console.
morvik_packages=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev libqt5charts5-dev libqt5serialport5-dev
    libsqlite3-dev sqlite3 libbenchmark-dev
    clang libclang-rt-14-dev
    socat lrzsz xvfb xauth fonts-noto-cjk
)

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
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    morvik_as_root apt-get update -qq
    morvik_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# morvik_build DIR [cmake options...]: configures DIR if needed and builds everything in it.
morvik_build() {
    local dir=$1
    shift
    cmake -S "$morvik_root" -B "$dir" -G Ninja -DMORVIK_WERROR=ON "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
