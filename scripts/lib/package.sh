# shellcheck shell=bash
# Used by scripts/test under CI: checks the Debian package that scripts/package made.

# The files the package must hold, as dpkg-deb lists them.
morvik_package_files=(
    ./usr/bin/morvik-console
    ./usr/bin/morvik-sim
    ./usr/bin/morvik-ctl
    ./usr/share/applications/morvik-console.desktop
    ./usr/share/icons/hicolor/32x32/apps/morvik-console.png
    ./usr/lib/systemd/system/morvik-gateway@.service
)
# Libraries the programs link, and Qt's Chinese texts, which its dependencies must name.
morvik_package_depends=(libqt5charts5 libqt5serialport5 libqt5network5 libqt5widgets5 libsqlite3-0
    libmosquitto1 qttranslations5-l10n)

# morvik_check_package DEB: checks the package's files and dependencies, installs it, asks the
# installed console for its version and removes the package again.
morvik_check_package() {
    local deb=$1
    local contents depends file
    contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
    for file in "${morvik_package_files[@]}"; do
        if ! grep -qxF "$file" <<<"$contents"; then
            echo "$deb lacks $file; it holds:" >&2
            echo "$contents" >&2
            return 1
        fi
    done
    depends=$(dpkg-deb --field "$deb" Depends)
    for file in "${morvik_package_depends[@]}"; do
        if ! grep -qE "(^|, )$file( |,|$)" <<<"$depends"; then
            echo "$deb does not depend on $file: Depends: $depends" >&2
            return 1
        fi
    done
    if dpkg-query -W -f='${Status}' morvik-console 2>/dev/null | grep -q 'install ok installed'; then
        echo "morvik-console is installed on this machine already; the check would remove it." >&2
        return 1
    fi

    morvik_logged package-install morvik_as_root dpkg -i "$deb"
    local version ctl_version status=0
    # Asking for the version needs no display.
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/morvik-console --version) ||
        status=$?
    ctl_version=$(/usr/bin/morvik-ctl --version) || status=$?
    morvik_logged package-remove morvik_as_root dpkg -r morvik-console
    if [ $status -ne 0 ] || [ "$version" != "morvik-console $(dpkg-deb --field "$deb" Version)" ] ||
        [ "$ctl_version" != "morvik-ctl $(dpkg-deb --field "$deb" Version)" ]; then
        echo "/usr/bin/morvik-console --version said \"$version\", /usr/bin/morvik-ctl --version" \
            "\"$ctl_version\" (exit status $status)" >&2
        return 1
    fi
    echo "Installed $(basename "$deb"), which says \"$version\", and removed it again"
}
