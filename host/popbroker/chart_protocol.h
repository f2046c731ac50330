// The requests of the chart program, which draws group bars over a popup's content area.
#pragma once

#include "host/popbroker/sheet_protocol.h"

namespace marquent {

enum class ChartCommand : WORD {
    Register = 1,  // writes wID, and answers non-zero
    Moved = 2,
    Sized = 3,
    Shown = 4,
    Hidden = 5,
    Data = 7,
    Unregister = 8,
    Print = 11,
};

enum class ChartKind : WORD { Pie = 1, GroupBars = 2 };

inline constexpr WORD kChartShowsPercent = 0x100;
inline constexpr WORD kChartShowsNumbers = 0x200;

// The four blocks that a request names, and their sizes. A name entry is 42 bytes with its end;
// the group names start at entry 1. Values are 32-bit floats, group by group and within a group
// series by series. A chart program reads no further than the blocks reach.
inline constexpr size_t kChartNameSize = 42;
inline constexpr size_t kChartNamesBytes = 1024;
inline constexpr size_t kChartValuesBytes = 1024;
inline constexpr size_t kChartXValuesBytes = 8192;

struct [[gnu::packed]] CHARTREQ {
    ChartCommand wCmd{};
    WORD wID = 0;
    HWND hWnd{};
    FarPtr<const char> title{};  // to print
    SHORT x = 0;                 // on the screen
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    ChartKind wKind{};
    WORD wFlags = 0;
    WORD series = 0;
    WORD groups = 0;
    HGLOBAL hNames{};
    HGLOBAL hGroupNames{};
    HGLOBAL hValues{};
    HGLOBAL hXValues{};
    WORD reserved = 0;
};
static_assert(sizeof(CHARTREQ) == 36 && offsetof(CHARTREQ, x) == 10 &&
              offsetof(CHARTREQ, hNames) == 26);

}  // namespace marquent
