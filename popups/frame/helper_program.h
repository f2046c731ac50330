// A program that draws over a popup's content area: the sheet program or the chart program.
#pragma once

#include <string>

#include "host/popbroker/sheet_protocol.h"
#include "platform/graphics/geometry.h"
#include "platform/system/message.h"

namespace marquent {

class HelperProgram {
public:
    constexpr explicit HelperProgram(const HelperProgramNames& names) : m_names(names) {}

    // Finds its window, after starting it if need be. False if there is none.
    bool Start();
    bool Exists() const { return IsWindow(m_window); }

    // The program may write into the record. 0 if it is gone.
    template <Record Request>
    LRESULT Send(Request& request) const {
        return SendMessage(m_window, RegisterWindowMessage(m_names.message), 0,
                           FarMapping(request).ToParam());
    }

private:
    HelperProgramNames m_names;
    HWND m_window{};
};

// Holds a text, of any length, for a request's far pointer.
class FarText {
public:
    explicit FarText(std::string text)
        : m_text(std::move(text)), m_mapping(std::span(m_text.c_str(), m_text.size() + 1)) {}

    FarPtr<const char> Pointer() const { return m_mapping.Pointer(); }

private:
    const std::string m_text;
    FarMapping<const char> m_mapping;
};

// Sets x, y, cx and cy of a request to where `area` of the window lies on the screen.
template <class Request>
void SetScreenArea(Request& request, HWND window, const CRect& area) {
    const CPoint corner = ClientToScreen(window, area.TopLeft());
    request.x = static_cast<SHORT>(corner.x);
    request.y = static_cast<SHORT>(corner.y);
    request.cx = static_cast<SHORT>(area.Width());
    request.cy = static_cast<SHORT>(area.Height());
}

}  // namespace marquent
