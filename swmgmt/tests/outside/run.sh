#!/usr/bin/env bash
# Installs the library with what it needs and no more, compares its exports with its header, and
# builds and runs rename.cpp and identify.cpp against the installation.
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

for program in rename identify; do
    "$compiler" -std=c++20 -Wall -Werror ${sanitizers:+-fsanitize=$sanitizers} -Iinclude/marquent \
        "$source/$program.cpp" -o $program -Llib -Wl,-rpath,"$prefix/lib" \
        -lswmgmt -lmarquent-mgmtwire -lmarquent-system
done

# The demo's switch, with a second configuration server, a client with seven addresses (and one
# that is not kept) and a bridge port whose interface is not there.
atm=4700050000000000000000000200000000
cat "$build/share/marquent/demo/switch.net" - >switch.net <<END
extend 127.0.10.1
    table swLecs
        row 2 ${atm}090300 ${atm}090400 ${atm}090500 2 4500 2 1 1
    end
    table swLecList
        for N 4 7
            row 1.\$N \$N 2 ${atm}05010\$N 1
        end
        row 1.8 8 4 ${atm}050108 1
    end
    table swGroupPort
        row 3 2 99 1
    end
end
END
exec 3< <(exec "$build/bin/marquent" --dir . simulate switch.net)
simulator=$!
read -r _ <&3
read -r address port <&3
printf '[Marquent]\nSnmpPort=%s\n' "$port" >TARSIK.INI

diff <(./rename "$address" tavorn private core) - <<<"version 2125: backbone has 10 ports"
diff <(./rename "$address" tavorn private core) - <<<"version 2125: core has 10 ports"
diff <(./identify "$address" tavorn private 2>/dev/null) - <<END
GETSYSTEMSTATS 1: 3 groups
GETLANELECSINFO 1: 1 server
SETLANELECSINFO 1
GETLANELECINFO 1: 2 clients, the first with 4 and 2 addresses
SETLANELECINFO 1
END
