// Message maps: which member function handles which message or command.
//
// The standard messages are virtual functions of CWnd. A class lists the others like this:
//
//     const MessageMap& CMainFrame::GetMessageMap() const {
//         static const MessageMap map(CFrameWnd::GetMessageMap(), {
//             OnMessage<&CMainFrame::OnBookJob>(WM_SWPOLL_BOOKJOB),
//             OnMessage<&CMainFrame::OnShutdown>("WM_KVRX_SYSTEM_SHUTDOWN"),
//             OnCommand<&CMainFrame::OnAbout>(ID_APP_ABOUT),
//         });
//         return map;
//     }
//
// A message handler takes (WPARAM, LPARAM) or nothing, and a command handler its id or nothing.
// Either returns a number or void, which counts as 0.
#pragma once

#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/framework/object.h"
#include "platform/system/message.h"

namespace marquent {

class CCmdTarget;

struct MessageMapEntry {
    WORD message;
    WORD firstId;  // the range of wParam that the entry is for
    WORD lastId;
    LRESULT (*handler)(CCmdTarget&, WPARAM, LPARAM);
};

class MessageMap {
public:
    MessageMap() = default;
    MessageMap(const MessageMap& base, std::initializer_list<MessageMapEntry> entries)
        : m_base(&base), m_entries(entries) {}

    // The class's own entries come before its base's. Null if there is none.
    const MessageMapEntry* Find(WORD message, WPARAM wParam) const;

private:
    const MessageMap* m_base = nullptr;
    std::vector<MessageMapEntry> m_entries;
};

// Something that commands are routed to.
class CCmdTarget : public CObject {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    // Runs the handler of a command, and says whether there was one.
    virtual bool OnCmdMsg(WORD id, LPARAM lParam);

protected:
    virtual const MessageMap& GetMessageMap() const;
};

namespace detail {
template <class Member, class Class>
Class* ClassOf(Member Class::*);

template <auto Handler>
LRESULT CallHandler(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
    auto* object = static_cast<decltype(ClassOf(Handler))>(&target);
    const auto call = [&] {
        if constexpr (std::is_invocable_v<decltype(Handler), decltype(object), WPARAM, LPARAM>)
            return (object->*Handler)(wParam, lParam);
        else if constexpr (std::is_invocable_v<decltype(Handler), decltype(object), WORD>)
            return (object->*Handler)(wParam);
        else
            return (object->*Handler)();
    };
    if constexpr (std::is_void_v<decltype(call())>)
        return call(), 0;
    else
        return static_cast<LRESULT>(call());
}
}  // namespace detail

template <auto Handler>
MessageMapEntry OnMessage(WORD message) {
    return {message, 0, 0xFFFF, &detail::CallHandler<Handler>};
}

template <auto Handler>
MessageMapEntry OnMessage(std::string_view registeredName) {
    return OnMessage<Handler>(RegisterWindowMessage(registeredName));
}

template <auto Handler>
MessageMapEntry OnCommandRange(WORD firstId, WORD lastId) {
    return {WM_COMMAND, firstId, lastId, &detail::CallHandler<Handler>};
}

template <auto Handler>
MessageMapEntry OnCommand(WORD id) {
    return OnCommandRange<Handler>(id, id);
}

}  // namespace marquent
