#include "popups/frame/popup_trace.h"

#include "platform/system/clock.h"
#include "platform/system/memory.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

enum TraceBit : WORD { kTraceCreation = 1, kTraceMib = 2 };

struct Trace {
    std::string file;
    WORD bits = 0;
    TraceWording wording{};
} g_trace;

void Write(TraceBit bit, const std::string& entry) {
    if (g_trace.bits & bit)
        AppendToFile(g_trace.file, entry + "\n");
}

std::string Arguments(const POPBROKER& from) {
    const auto number = [](std::int64_t value) { return std::to_string(value); };
    const auto text = [](std::span<const char> field) { return EscapeControls(TextOf(field)); };
    const std::pair<const char*, std::string> fields[] = {
        {"hOwner: ", number(from.hOwner)},
        {"stAddr:", vNetAddrToText(from.stAddr)},
        {"szGroup:", text(from.szGroup)},
        {"stDesc.ulVendorID:", number(from.stDesc.ulVendorID)},
        {"stDesc.ulDeviceDBID:", number(from.stDesc.ulDeviceDBID)},
        {"stDesc.ulAgentDBID:", number(from.stDesc.ulAgentDBID)},
        {"stDesc.wMediaType:", number(from.stDesc.wMediaType)},
        {"stDesc.wDeviceType:", number(from.stDesc.wDeviceType)},
        {"stInst.bySlot:", number(from.stInst.bySlot)},
        {"stInst.byPort:", number(from.stInst.byPort)},
        {"stInst.byAttach:", number(from.stInst.byAttach)},
        {"stInst.byComponent:", number(from.stInst.byComponent)},
        {"stInst.byGroup:", number(from.stInst.byGroup)},
        {"stInst.byFPU:", number(from.stInst.byFPU)},
        {"stInst.byCluster:", number(from.stInst.byCluster)},
        {"stInst.bySegment:", number(from.stInst.bySegment)},
        {"stInst.byInterface:", number(from.stInst.byInterface)},
        {"stInst.lIndex:", number(from.stInst.lIndex)},
        {"stInst.lSubIndex:", number(from.stInst.lSubIndex)},
        {"stInst.lSrcIndex:", number(from.stInst.lSrcIndex)},
        {"wTimeOut:", number(from.wTimeOut)},
        {"szRComm:", ""},
        {"szWComm:", ""},
        {"szTitle:", text(from.szTitle)},
        {"szHeader:", text(from.szHeader)},
        {"szINI:", text(from.szINI)},
        {"iPollInt:", number(from.iPollInt)},
        {"uHistory:", number(from.uHistory)},
        {"wOutput:", number(from.wOutput)},
    };
    std::string list = "Arguments:";
    for (const auto& [label, value] : fields)
        list += "\n\tstPOPBROKER." + (label + value);
    return list;
}

}  // namespace

void StartTrace(std::string_view name, TraceWording wording) {
    g_trace = {std::string(name) + ".LOG",
               static_cast<WORD>(GetPrivateProfileInt("Trace", name, 0, kPopupProfile)), wording};
}

void vTraceCreatePopup(SHORT popupID, HWND hWndSvr, HGLOBAL hPopbroker) {
    if (!(g_trace.bits & kTraceCreation))
        return;
    std::string entry = TimeText(WallTime()) + "\n" +
                        Format("\n iXCreatePopup: popupID: %d hWndSvr: %d", popupID, hWndSvr);
    const LockedBlock lock(hPopbroker);
    if (const auto* descriptor = lock.As<POPBROKER>())
        entry += "\n" + Arguments(*descriptor);
    Write(kTraceCreation, entry);
}

void TraceAgent(DWORD agentId) {
    AGENTINFO agent;
    iGetAgentProfile(agentId, agent);
    Write(kTraceMib, Format("\tAgent: %s, Version: %s", agent.szAgent, agent.szVersion));
}

void TraceFormulaMapKey(std::string_view key, std::string_view path) {
    Write(kTraceMib, "\tUsing Entry for <" + std::string(key) + "> in " + std::string(path));
}

void TraceUnknownObjects(std::string_view names, SourcePosition where) {
    Write(kTraceMib, "iGetMIBObjectsDataByNameEx() failed for " + std::string(names) +
                         Format("\nin popwnd at line %d", where.line));
}

void TraceFailedCall(std::string_view call, int code, SourcePosition where) {
    Write(kTraceMib,
          std::string(call) +
              (g_trace.wording == TraceWording::FailedIn
                   ? Format(" failed in popwnd at Line %d errCode: %d", where.line, code)
                   : Format(" returned error: %d in popwnd at line %d", code, where.line)));
}

}  // namespace marquent
