#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from the build
# directory, its control fields, its files unpacked into a scratch directory
# (dpkg-deb -x), each program answering --version from there, and kinward
# drawing the sideways chart with the patterns of the package's shared data
# folder alone.
# Usage: debian_package.sh BUILD-DIR VERSION MAKE_SAMPLE SANITIZED (ON or OFF)
set -u
build=$(realpath "$1")
version=$2
make_sample=$(realpath "$3")
sanitized=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs=(kinward kwreport kwgedcom kwprint kwweb dadodoru)

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
    if "${@:2}"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $1"
    fi
}
contains() { [[ "$1" == *"$2"* ]]; }
lacks() { [[ "$1" != *"$2"* ]]; }

(cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAILED: cpack"; exit 1; }
debs=("$work"/out/kinward_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$work/out"; echo "FAILED: one package"; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
check "file name" [ "$(basename "$deb")" = "kinward_${version}_${arch}.deb" ]
check "package name" [ "$(dpkg-deb -f "$deb" Package)" = kinward ]
check "version" [ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
check "architecture" [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ]
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libncursesw6 libcairo2 fonts-dejavu-core; do
    check "depends on $needed ($depends)" contains "$depends" "$needed"
done
# The programs carry the C++ and GCC runtimes; a build with the sanitizers
# keeps them shared, as the sanitizers need.
if [ "$sanitized" = OFF ]; then
    for carried in libstdc++6 libgcc-s1; do
        check "does not depend on $carried ($depends)" lacks "$depends" "$carried"
    done
fi
check "description" contains "$(dpkg-deb -f "$deb" Description)" "family-history database"

dpkg-deb -x "$deb" "$work/root" || { echo "FAILED: dpkg-deb -x"; exit 1; }
for p in "${programs[@]}"; do
    out=$("$work/root/usr/bin/$p" --version 2>&1)
    status=$?
    check "$p --version exits 0 ($out)" [ $status -eq 0 ]
    check "$p --version: $out" contains "$out" "$p (Kinward) $version"
    check "$p(1)" [ -s "$work/root/usr/share/man/man1/$p.1.gz" ]
done
for page in kinward-keys kinward-files; do
    check "$page(5)" [ -s "$work/root/usr/share/man/man5/$page.5.gz" ]
done
check "copyright file" [ -s "$work/root/usr/share/doc/kinward/copyright" ]
check "README" [ -s "$work/root/usr/share/doc/kinward/README.md" ]
check "shared patterns" [ -s "$work/root/usr/share/kinward/SIDEWAYS.DTA" ]

# The sideways chart of person 4 to the printer port, in a program directory
# without SIDEWAYS.DTA: the installed patterns are found.
"$make_sample" "$work/family" || { echo "FAILED: make_sample"; exit 1; }
rm -f "$work/family/SIDEWAYS.DTA" "$work/family/LPT1.PRN"
printf '{Enter}t4{Enter}{Esc}15{Enter}{Enter 3}{Esc}2{Enter}{Enter}Ss' > "$work/sideways.keys"
(cd "$work/family" && "$work/root/usr/bin/kinward" --keys "$work/sideways.keys") > "$work/run.log" 2>&1
status=$?
check "sideways chart ended ($(cat "$work/run.log"))" [ $status -eq 0 ]
check "sideways chart printed" [ -s "$work/family/LPT1.PRN" ]

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
