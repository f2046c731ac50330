#!/usr/bin/env bash
# Installs the library with what it needs and no more, compares its exports with its header, and
# builds and runs rename.cpp against the installation.
#
#     run.sh CMAKE BUILD-FOLDER COMPILER SANITIZERS
set -euo pipefail
cmake=$1 build=$2 compiler=$3 sanitizers=$4
source=$(dirname "$(realpath "$0")")
prefix=$(mktemp -d)
simulator=
trap '[ -z "$simulator" ] || kill "$simulator"; rm -rf "$prefix"' EXIT
cd "$prefix"

install_folder() {
    "$cmake" -DCMAKE_INSTALL_PREFIX="$prefix" -P "$1/cmake_install.cmake" >/dev/null
}
install_folder "$build/swmgmt"
for library in $(ldd "$build/lib/libswmgmt.so" | grep -oP '^\s*libmarquent-\K\w+'); do
    if [ -d "$build/host/$library" ]; then
        install_folder "$build/host/$library"
    else
        install_folder "$build/platform/$library"
    fi
done

header=include/marquent/swmgmt/include/swmgmt.h
diff <(sed -n '/^extern "C"/,$p' $header | grep -oP '^[^/ ].*? \K[A-Z_]+(?=[(;])' | sort) \
     <(nm -D --defined-only --format=just-symbols lib/libswmgmt.so | sort)

"$compiler" -std=c++20 -Wall -Werror ${sanitizers:+-fsanitize=$sanitizers} -Iinclude/marquent \
    "$source/rename.cpp" -o rename -Llib -Wl,-rpath,"$prefix/lib" \
    -lswmgmt -lmarquent-mgmtwire -lmarquent-system

exec 3< <(exec "$build/bin/marquent" --dir . simulate "$build/share/marquent/demo/switch.net")
simulator=$!
read -r _ <&3
read -r address port <&3
printf '[Marquent]\nSnmpPort=%s\n' "$port" >TARSIK.INI

diff <(./rename "$address" tavorn private core) - <<<"version 2125: backbone has 10 ports"
diff <(./rename "$address" tavorn private core) - <<<"version 2125: core has 10 ports"
