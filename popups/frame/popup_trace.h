// A popup library's trace: NAME.LOG in the current directory. It never holds a community.
#pragma once

#include <string_view>

#include "host/popbroker/popup_descriptor.h"
#include "platform/system/diagnostics.h"

namespace marquent {

inline constexpr std::string_view kPopupProfile = "POPUP.INI";

// How a failed call is put: "... returned error: 5 in ..." or "... failed in ... errCode: 5".
enum class TraceWording { ReturnedError, FailedIn };

// Reads the bits of [Trace] `name`. A library that does not call this writes no trace.
void StartTrace(std::string_view name, TraceWording wording = TraceWording::ReturnedError);

// With bit 1.
void vTraceCreatePopup(SHORT popupID, HWND hWndSvr, HGLOBAL hPopbroker);

// With bit 2.
void TraceAgent(DWORD agentId);
void TraceFormulaMapKey(std::string_view key, std::string_view path);
void TraceUnknownObjects(std::string_view names, SourcePosition where = SourcePosition::Here());
void TraceFailedCall(std::string_view call, int code,
                     SourcePosition where = SourcePosition::Here());

}  // namespace marquent
