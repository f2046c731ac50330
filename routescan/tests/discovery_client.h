#pragma once

#include <gtest/gtest.h>

#include "platform/system/memory.h"
#include "platform/system/message.h"
#include "platform/system/text.h"
#include "platform/system/window.h"
#include "routescan/include/routescan.h"

namespace marquent::routescan {

// A client that writes down each record that it takes as a line of text:
//     "127.0.1.1 core: 127.0.1.1/2 127.0.2.1/4"    a router, with its interfaces and their media
//     "127.0.1.0 255.255.255.0/2: 127.0.1.1"       a subnet, with its routers
//     "127.0.1.10 02:00:00:aa:01:0a 127.0.1.0"     a device, and its subnet if it has one
class DiscoveryClient {
public:
    HWND Window() const { return m_window.Handle(); }

    std::vector<std::string> routers;
    std::vector<std::string> subnets;
    std::vector<std::string> devices;
    int ends = 0;
    SHORT key = 0;

    // How many of the records that are offered it takes.
    std::function<WORD(WORD count)> appetite = [](WORD count) { return count; };

private:
    static std::string SubRecords(const DEVRECORD& record, bool withMedia) {
        std::string text = ":";
        const LockedBlock block(record.subRecords);
        EXPECT_EQ(block.Array<DEVRECORD>().size(), record.subRecordCount);
        for (const DEVRECORD& each : block.Array<DEVRECORD>())
            text += " " + vNetAddrToText(each.address) +
                    (withMedia ? Format("/%d", int(each.media)) : "");
        return text;
    }

    void Take(const DEVRECORD& record) {
        const std::string address = vNetAddrToText(record.address);
        const std::string second = vNetAddrToText(record.secondAddress);
        if (TextOf(record.typeName) == kRouterTypeName) {
            routers.push_back(address + " " + record.systemName + SubRecords(record, true));
        } else if (TextOf(record.typeName) == kSubnetTypeName) {
            subnets.push_back(
                Format("%s %s/%d", address.c_str(), second.c_str(), int(record.media)) +
                SubRecords(record, false));
        } else {
            devices.push_back(address + " " + record.mac.ToString() +
                              (bIsNullNetAddr(record.secondAddress) ? "" : " " + second));
        }
    }

    FarCallback<DiscoveryCallback> m_callback{[this](WORD code, WORD count, HGLOBAL block,
                                                     HINSTANCE, WORD, WORD, SHORT givenKey,
                                                     WORD* accepted) -> SHORT {
        EXPECT_EQ(ends, 0);
        ends += code == DISC_CB_END;
        key = givenKey;
        *accepted = std::min(count, appetite(count));
        const LockedBlock records(block);
        for (const DEVRECORD& record : records.Array<DEVRECORD>(0, *accepted))
            Take(record);
        return DISC_CB_PARTIAL;
    }};
    OwnedWindow m_window{{.procedure = [this](HWND, WORD message, WPARAM wParam, LPARAM) {
        const bool asks = message == RegisterWindowMessage(kGetCallbackMessage) && wParam == 4;
        return asks ? static_cast<LRESULT>(m_callback.ToParam()) : 0;
    }}};
};

}  // namespace marquent::routescan
