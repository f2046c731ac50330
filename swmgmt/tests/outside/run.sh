#!/usr/bin/env bash
# Installs the library with what it needs and no more, compares its exports with its header, and
# builds and runs rename.cpp, identify.cpp and compact.cpp against the installation.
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

for program in rename identify compact; do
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

# A switch that keeps its rows compact, with a 24-port board in slot 4 that lacks its port 17 and
# whose ports 18 and 19 filter NetBIOS names, and a switch whose group table has a damaged index.
device 127.0.10.2
    use vandrel_switch
    renumber swTrap
    renumber swRoute
    renumber swMember
    table swComponent
        row 3 4 0 swBoardType.478 5
    end
    for P 1 9
        use wide_port 10\$P \$P
    end
    for P 10 16
        use wide_port 1\$P \$P
    end
    for P 18 24
        use wide_port 1\$P \$P
    end
    swMap.6.118 integer 2 rw
    swMap.6.119 integer 2 rw
    swRingPort.3.0 integer 2 rw
    swRingPort.4.0 integer 1 rw
end
device 127.0.10.3
    use vandrel_switch
    swGroup.1.1 string "1"
end
block wide_port N P
    use switch_interface \$N "Ethernet 4/\$P" 7 10000000 1 4 \$P 1
    table swEthernetPort
        row \$N 1 0 1 1
    end
end
END
exec 3< <(exec "$build/bin/marquent" --dir . simulate switch.net)
simulator=$!
read -r _ <&3
read -r address port <&3
read -r compact _ <&3
read -r damaged _ <&3
# The switch command reads with the default community.
printf '[Marquent]\nSnmpPort=%s\nDefaultReadCommunity=tavorn\n' "$port" >TARSIK.INI

diff <(./rename "$address" tavorn private core) - <<<"version 2125: backbone has 10 ports"
diff <(./rename "$address" tavorn private core) - <<<"version 2125: core has 10 ports"
diff <(./identify "$address" tavorn private 2>/dev/null) - <<END
GETSYSTEMSTATS 1: 3 groups
GETLANELECSINFO 1: 1 server
SETLANELECSINFO 1
GETLANELECINFO 1: 2 clients, the first with 4 and 2 addresses
SETLANELECINFO 1
END

# Each step of a rewrite starts again from the first row, which after a deletion has the number of
# the row just deleted. The ports of the wide board that the NetBIOS record cannot name are left
# out once, and kept by the SET; a port without an interface sends nothing to interface 0.
./compact "$compact" "$damaged" tavorn private 2>boxes >written
diff written - <<END
SETMULTITRAP 1 1 1: 2 left, as written
SETLANECALLINFO 1 1 1: 1 left, as written
SETBRIDGEINFO 1 SETBRIDGEPORTINFO 1: 2 groups
GETNETBIOSFILTERS 1: 2 ports
SETNETBIOSFILTERS 1: port 4/18 filters names
SETPORTINFO -3: ring speed 1 at interface 0
GETBRIDGEINFO -22: 0 groups
END
[ "$(grep -c '^Record Full' boxes)" = 1 ] || { cat boxes; exit 1; }

# The ports of the wide board are labelled with its slot, also those behind the missing one.
"$build/bin/marquent" --dir . switch "$compact" >inventory
for label in port.4.16 port.4.18 port.4.24; do
    grep -q "^$label"$'\t' inventory || { cat inventory; exit 1; }
done
! grep -q '^port\.5\.' inventory || { cat inventory; exit 1; }
