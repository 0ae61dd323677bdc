# Sourced by the scripts: installs the Debian packages the builds need when
# they are missing and the script runs as root.
velk_need() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing Debian packages: ${missing[*]} (install them, or run as root)" >&2
        return 1
    fi
    echo "installing: ${missing[*]}"
    if [ -z "${VELK_APT_UPDATED:-}" ]; then
        apt-get update -qq
        VELK_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The 32-bit Wine loader (wine32:i386) needs the i386 architecture.  An apt
# failure is retried once; then the run stops with the reason.
velk_need_wine32() {
    [ -x /usr/lib/wine/wine ] && dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null |
        grep -q 'install ok installed' && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing: wine32:i386 (as root: dpkg --add-architecture i386; apt-get update;" \
             "apt-get install wine32:i386)" >&2
        return 1
    fi
    local attempt
    for attempt in 1 2; do
        echo "installing: wine32:i386 (attempt $attempt)"
        if dpkg --add-architecture i386 && apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
                wine32:i386 >/dev/null && [ -x /usr/lib/wine/wine ]; then
            return 0
        fi
        [ "$attempt" = 1 ] && sleep 10
    done
    echo "error: could not install wine32:i386 from the Debian archive after two attempts;" \
         "the 32-bit Windows host tests cannot run" >&2
    return 1
}

VELK_BASE_PACKAGES=(cmake ninja-build g++ python3 libgtest-dev libgmock-dev libbenchmark-dev
                    nlohmann-json3-dev libcli11-dev libeigen3-dev libhwy-dev)
# The Windows cross builds (velk.exe, velk_analysis_64bit.dll) use the build
# machine's header-only nlohmann-json, CLI11 and Eigen of the list above
# (cmake/VelkHeaderOnly.cmake).
VELK_CROSS_PACKAGES=(g++-i686-linux-gnu g++-mingw-w64-i686 g++-mingw-w64-x86-64)
# The MATLAB/Octave gateway's test (octave, mkoctfile) and the consumer test
# of the installed library (pkg-config).
VELK_HOST_PACKAGES=(octave liboctave-dev pkgconf)

# The sanitizer runtime package of the installed clang: libclang-rt-N-dev
# for clang N.
velk_clang_rt_package() {
    local major
    major="$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)"
    if [ -z "$major" ]; then
        echo "cannot read the version of clang (clang --version)" >&2
        return 1
    fi
    echo "libclang-rt-$major-dev"
}

# ctest with the arguments given.  A test whose tool is missing reports
# itself skipped (exit status 77) with its reason on its output, which is
# shown here; with VELK_REQUIRE_ALL=1 (scripts/test) a skipped test fails the
# run.
velk_ctest() {
    local log status name
    log="$(mktemp)"
    status=0
    { ctest "$@" 2>&1 || echo "ctest status $?"; } | tee "$log"
    grep -q '^ctest status ' "$log" && status=1
    if grep -q '(Skipped)' "$log"; then
        for name in $(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log"); do
            echo "skipped: $name: $(ctest "$@" -R "^$name\$" -V 2>&1 | sed -n 's/^[0-9]*: skipped: //p' | head -n 1)"
        done
        if [ "${VELK_REQUIRE_ALL:-0}" = 1 ]; then
            echo "required tests were skipped (VELK_REQUIRE_ALL=1)" >&2
            status=1
        fi
    fi
    rm -f "$log"
    return "$status"
}

# configure, build and test one preset
velk_preset() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

# Whether this machine runs 32-bit x86 programs.  Some kernels are booted
# without their IA-32 emulation; there the kernel refuses the 32-bit Linux
# test programs (the shell then reads them as scripts: 'Syntax error: "("
# unexpected').  Sets VELK_I386 to "native", or, after registering qemu's
# user-mode emulator for 32-bit x86 programs with binfmt_misc, "emulated":
# the 32-bit Linux tests then run under the emulator, whose SSE2 arithmetic
# is IEEE-exact, and the 32-bit Wine, which does not run under it, cannot run
# at all.  Needs the i686 cross compiler (VELK_CROSS_PACKAGES).
velk_i386() {
    local misc=/proc/sys/fs/binfmt_misc probe
    if [ -e "$misc/velk-i386" ]; then
        VELK_I386=emulated
        return 0
    fi
    probe="$(mktemp -d)"
    printf 'int main(void) { return 7; }\n' > "$probe/probe.c"
    i686-linux-gnu-gcc -static -o "$probe/probe" "$probe/probe.c"
    local status=0
    "$probe/probe" 2>/dev/null || status=$?
    rm -rf "$probe"
    if [ "$status" = 7 ]; then
        VELK_I386=native
        return 0
    fi
    echo "this kernel does not run 32-bit x86 programs: registering qemu's emulator for them"
    velk_need qemu-user-static
    [ -e "$misc/register" ] || mount -t binfmt_misc binfmt_misc "$misc"
    # The ELF header of a 32-bit x86 executable or shared object (qemu's own
    # magic and mask for i386); F: the emulator is opened now, so that it
    # serves in any mount namespace.
    printf '%s' ':velk-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
        > "$misc/register"
    VELK_I386=emulated
}
