/*
 * Finds the handler for a message by searching a class's map and then its bases' maps, and runs it
 * for commands.
 */
#include "platform/framework/message_map.h"

namespace marquent {

const CRuntimeClass CCmdTarget::kClass = CRuntimeClass::Dynamic<CCmdTarget, CObject>("CCmdTarget");

const MessageMapEntry* MessageMap::Find(WORD message, WPARAM wParam) const {
    for (const MessageMapEntry& entry : m_entries) {
        // Both ends of the range count, and the first match wins, so an earlier entry hides a
        // later one that overlaps it.
        if (entry.message == message && wParam >= entry.firstId && wParam <= entry.lastId)
            return &entry;
    }
    return m_base ? m_base->Find(message, wParam) : nullptr;
}

bool CCmdTarget::OnCmdMsg(WORD id, LPARAM lParam) {
    const MessageMapEntry* entry = GetMessageMap().Find(WM_COMMAND, id);
    if (entry)
        entry->handler(*this, id, lParam);
    return entry != nullptr;
}

// The root of the chain: it has no base, which ends the search in Find.
const MessageMap& CCmdTarget::GetMessageMap() const {
    static const MessageMap empty;
    return empty;
}

}  // namespace marquent
