// The requests of the sheet program, which shows a table over a popup's content area.
#pragma once

#include <string_view>

#include "platform/system/far_ptr.h"

namespace marquent {

// A program that draws for the popups: its file, its window's title and its registered message.
struct HelperProgramNames {
    std::string_view file;
    std::string_view title;
    std::string_view message;  // sent, with the request record in lParam
};
inline constexpr HelperProgramNames kSheetProgram{"SHEETSRV.EXE", "VBX KELM Server",
                                                  "WM_KELM_SERVICE"};
inline constexpr HelperProgramNames kChartProgram{"CHARTSRV.EXE", "Quinn-Curtis Server",
                                                  "WM_QCW_SERVICE"};

enum class SheetCommand : WORD {
    Register = 1,  // writes wID, and answers non-zero
    Moved = 2,
    Sized = 3,
    Shown = 4,
    Hidden = 5,
    Data = 7,
    Unregister = 8,
    SelectedRows = 10,  // writes rows
    NeededSize = 11,    // writes cx and cy
    Print = 13,
};

inline constexpr WORD kSheetStyleTable = 0x01;
inline constexpr WORD kSheetStyleTwoColumns = 0x70;
inline constexpr WORD kSheetStyleUnsorted = 0x80;

// The texts may have any length. A tab ends a cell, and a newline a row.
struct [[gnu::packed]] SHEETREQ {
    SheetCommand wCmd{};
    WORD wID = 0;
    HWND hWnd{};
    SHORT x = 0;  // on the screen
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    WORD wStyle = 0;
    DWORD reserved = 0;
    FarPtr<const char> text1{};  // the header, or the title to print
    FarPtr<const char> text2{};  // the row names
    FarPtr<const char> data{};
    WORD rows[12] = {};
};
static_assert(sizeof(SHEETREQ) == 56 && offsetof(SHEETREQ, text1) == 20);

}  // namespace marquent
