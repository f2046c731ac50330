// The trace file, in the current directory. No community is ever written to it.
#pragma once

#include <span>
#include <string>

#include "host/tarsik/net_address.h"
#include "platform/system/files.h"
#include "platform/system/text.h"

namespace marquent::hubscan {

// The bits of [HUBSCAN] TraceLevel.
enum class TraceGroup : WORD {
    Requests = 0x01,
    NmmTypes = 0x02,
    Walk = 0x04,
    SwitchNode = 0x08,
    Rings = 0x10,
    Details = 0x40,
};

class Trace {
public:
    Trace(WORD bits, HINSTANCE instance) : m_bits(bits), m_file(Format("REP%04x.log", instance)) {}

    bool IsOn() const { return m_bits != 0; }
    bool Wants(TraceGroup group) const { return (m_bits & static_cast<WORD>(group)) != 0; }

    void Write(TraceGroup group, std::string_view record) const {
        if (Wants(group))
            AppendToFile(m_file, record);
    }

    // A heading, and a line for each address.
    void WriteList(TraceGroup group, std::string record, std::span<const NETADDRESS> addresses,
                   const std::string& indent = "") const {
        if (!Wants(group))
            return;
        for (const NETADDRESS& address : addresses)
            record += indent + vNetAddrToText(address) + "\n";
        Write(group, record);
    }

private:
    WORD m_bits;
    std::string m_file;
};

// What the trace calls the families of devices and tables.
namespace label {
inline const std::string kBrioEnet = "Brio Enet ";
inline const std::string kCairnEnet = "Cairn Enet ";
inline const std::string kCairnMultiSegment = "Cairn MS ";
inline const std::string kBrioRing = "Brio TR";
inline const std::string kCairnRing = "Cairn TR";
inline const std::string kCairnRingV2 = "Cairn TR Ver. 2";
inline const std::string kTalus = " Talus ";
inline const std::string kZephyr = " Zephyr ";
inline const std::string kVandrel = " Vandrel ";
inline const std::string kSwitchNode = " Switch Node ";
inline const std::string kCloud = " CLOUD : ";
inline const std::string kSwitch = "SWITCH";
inline const std::string kBridgeGroup = " Bridge Group ";
inline const std::string kSegment = " SegId = ";
inline const std::string kTopologyTable = " TopoNmmTable from ";
}  // namespace label

}  // namespace marquent::hubscan
