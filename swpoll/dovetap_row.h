// A row of a Zephyr switch's Dovetap table, and the packed strings in it.
#pragma once

#include "host/swpollaux/dt_group.h"

namespace marquent::swpoll {

// Each string is a 32-bit code, a 16-bit count of the bytes that follow, and then terms; numbers
// are big-endian.
struct DovetapRow {
    static constexpr size_t kExpressionRoom = 1024;
    static constexpr size_t kMonitorPortRoom = 128;

    DWORD index = 0;
    DtType type{};
    std::vector<BYTE> expression;
    std::vector<BYTE> monitorPorts;
    DtState adminStatus{};
    bool isActive = false;
};

// Above 1, the encode factor is the number of slots that come before the switch's own.
DtEntry vDecodeDovetapRow(const DovetapRow& row, WORD encodeFactor);

// What the entry's type takes of its lists; the rest is left out. Nothing, and why in `refusal`,
// if the entry lacks what its type needs or has what the strings cannot hold.
std::optional<DovetapRow> vEncodeDovetapRow(const DtEntry& entry, WORD encodeFactor,
                                            std::string& refusal);

}  // namespace marquent::swpoll
