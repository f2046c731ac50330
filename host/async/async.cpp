// ASYNC: out-of-band SNMP over one serial line, which all tasks share. See docs/transports.md.
#include <algorithm>
#include <map>

#include "host/async/serial_line.h"
#include "host/codec/message.h"
#include "host/tarsik/tarsik.h"
#include "host/transport/bridge_entries.h"
#include "host/xltr/xltr_messages.h"
#include "platform/system/message.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"
#include "platform/system/window.h"

namespace marquent::bridge {
namespace {

constexpr int kDefaultSpeed = 9600;

class AsyncLibrary final : public Application {
public:
    // A target that is not an address fails the load: its requests would go over the network.
    bool Start(const StartupInfo&) override {
        for (const std::string& text : SplitList(Setting("AsyncTargets"))) {
            if (!iTextToNetAddr(m_targets.emplace_back(), text))
                return false;
        }
        m_line.emplace(
            Setting("AsyncDevice"),
            GetPrivateProfileInt(kHostSection, "AsyncSpeed", kDefaultSpeed, kHostProfile),
            [this](ConstBytes message) { Deliver(message); });
        return true;
    }

    void Stop() override {
        m_line.reset();
        m_targets.clear();
        m_askers.clear();
    }

    bool Reaches(const NETADDRESS& target) const {
        return std::ranges::find(m_targets, target) != m_targets.end();
    }

    bool Send(HWND translator, DWORD requestId, ConstBytes packet) {
        std::erase_if(m_askers, [](const auto& asker) { return !IsWindow(asker.second); });
        if (!m_line->Send(requestId, packet))
            return false;
        m_askers[requestId] = translator;
        return true;
    }

    void Cancel(HWND translator, DWORD requestId) {
        const auto asker = m_askers.find(requestId);
        if (asker == m_askers.end() || asker->second != translator)
            return;
        m_askers.erase(asker);
        m_line->Withdraw(requestId);
    }

private:
    static std::string Setting(std::string_view key) {
        return GetPrivateProfileString(kHostSection, key, "", kHostProfile);
    }

    // Only its request id says whose answer a message is. A modem's echo of a request is none.
    void Deliver(ConstBytes message) {
        const auto answer = snmp::Decode(message);
        if (!answer || answer->type != snmp::PduType::GetResponse)
            return;
        const auto asker = m_askers.extract(answer->requestId);
        if (!asker)
            return;
        OwnedBlock block = OwnedBlock::CopyOf(message, kSharedBlock);
        const auto size = static_cast<WPARAM>(message.size());
        if (block && PostMessage(asker.mapped(), WM_XLTR_ASYNCDATA, size, block.Handle()))
            static_cast<void>(block.Release());
    }

    std::vector<NETADDRESS> m_targets;
    std::optional<SerialLine> m_line;
    std::map<DWORD, HWND> m_askers;  // by request id
};

AsyncLibrary library;

}  // namespace

MARQUENT_EXPORT int bIsOutOfBand(const NETADDRESS* target) {
    return library.Reaches(*target);
}

MARQUENT_EXPORT int async_writeto(HWND translator, DWORD requestId, const BYTE* packet,
                                  int length) {
    if (length <= 0 || !library.Send(translator, requestId, {packet, static_cast<size_t>(length)}))
        return kFailed;
    return length;
}

MARQUENT_EXPORT void vCancelAsyncSendReq(HWND translator, DWORD requestId) {
    library.Cancel(translator, requestId);
}

}  // namespace marquent::bridge
