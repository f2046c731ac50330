#!/usr/bin/env bash
# Installs the whole build into a scratch prefix, as `make install` does, and uses it as a new
# user would: from a folder of their own, with no settings yet. Checks that every deliverable and
# the files it needs are there, that each installed header compiles on its own, and that the demo
# runs from the installation and writes nothing into the user's folders.
#
#     run.sh CMAKE BUILD-FOLDER COMPILER
set -euo pipefail
cmake=$1 build=$2 compiler=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=(
    bin/marquent bin/routescan bin/meshmap bin/hubscan bin/probewatch bin/swpoll
    lib/libswmgmt.so lib/libmarquent-system.so
    lib/marquent/routescan.so lib/marquent/meshmap.so lib/marquent/hubscan.so
    lib/marquent/probewatch.so lib/marquent/swpoll.so
    lib/marquent/trendpop.so lib/marquent/apptrend.so lib/marquent/gridpop.so
    lib/marquent/infopop.so lib/marquent/display.so
    include/marquent/swmgmt/include/swmgmt.h
    share/marquent/etc/TARSIK.INI share/marquent/demo/site
    share/man/man1/marquent.1 share/doc/marquent/popups.md
)
for file in "${expected[@]}"; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -z "$(find "$prefix" -xtype l)" ] || fail "broken links: $(find "$prefix" -xtype l)"

headers=$prefix/include/marquent
while IFS= read -r header; do
    printf '#include "%s"\n' "$header" >"$scratch/header.cpp"
    "$compiler" -std=c++20 -fsyntax-only -Wall -Werror -I"$headers" "$scratch/header.cpp" ||
        fail "$header does not compile on its own"
done < <(cd "$headers" && find . -name '*.h' -printf '%P\n' | sort)

# A new user: an empty home and an empty working folder, and no setting that names a directory.
# Its session has a runtime folder, where Qt keeps what it needs.
home=$scratch/home work=$scratch/work runtime=$scratch/runtime
mkdir "$home" "$work"
mkdir -m 0700 "$runtime"
cd "$work"
as_user() {
    env -u MARQUENT_DIR -u XDG_CONFIG_HOME HOME="$home" TMPDIR="$scratch" XDG_RUNTIME_DIR="$runtime" \
        "$@"
}

expect() {
    local says=$1
    shift
    local output
    if ! output=$(as_user "$@" 2>&1); then
        fail "$* ended with an error: $output"
    elif [[ $output != *"$says"* ]]; then
        fail "$* did not say '$says': $output"
    fi
}
expect "Commands:" "$prefix/bin/marquent" --help
expect "The documents are in $prefix/share/doc/marquent" "$prefix/bin/marquent" --help
expect "system.name	backbone" "$prefix/bin/marquent" --demo switch
expect "address" "$prefix/bin/hubscan" --demo
expect "Zephyr" "$prefix/bin/swpoll" --help
expect "" "$prefix/bin/marquent" --demo popup info --snapshot "$work/info.png"
[ -s "$work/info.png" ] || fail "the info popup saved no picture"
rm -f "$work/info.png"

[ -z "$(ls -A "$home")" ] || fail "the demo wrote into the home folder: $(ls -A "$home")"
[ -z "$(ls -A "$work")" ] || fail "the demo wrote into the working folder: $(ls -A "$work")"
left=$(cd "$scratch" && ls -A | grep -vx -e header.cpp -e home -e prefix -e runtime -e work || true)
[ -z "$left" ] || fail "the demo left temporary files behind: $left"
exit $((failures > 0))
