// SWPOLL.INI: which objects a step reads from each kind of switch, and which field each one fills.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "host/objhelp/reply.h"

namespace marquent::swpoll {

std::string vIniFilePath();
std::string bReadIniValue(std::string_view section, std::string_view key,
                          std::string_view fallback = "");

struct RequestDefinition {
    std::string objects;                                           // separated by commas
    std::map<std::string, std::string, std::less<>> fieldObjects;  // by the field's name
};

// Nothing if the request section has no definition with objects for this agent.
std::optional<RequestDefinition> iReadRequestDef(const AGENTINFO& agent, std::string_view section);

std::string vCommaToNewline(std::string text);

// One row of a reply, by field. A field that the definition does not fill is zero or empty.
class FieldRow {
public:
    FieldRow(const RequestDefinition& definition, const MibRow& row);

    DWORD Long(std::string_view field) const { return static_cast<DWORD>(Value(field).Integer()); }
    WORD Word(std::string_view field) const { return static_cast<WORD>(Long(field)); }

    // Cut to the room that the field has.
    std::vector<BYTE> Octets(std::string_view field, size_t room) const;
    // Zero, or no bytes: what a cell that the agent did not give holds.
    bool IsZero(std::string_view field) const {
        return Value(field).Integer() == 0 && Value(field).Octets().empty();
    }

    // The first integer that its field cannot hold, as "Type 65541"; empty if all fit. Entries are
    // numbered in 16 bits, and so are all the other fields but NextIndex.
    std::string Misfit() const;

private:
    MibValue Value(std::string_view field) const;

    std::map<std::string, MibValue, std::less<>> m_values;
};

// "0x" and two digits a byte; empty for no bytes.
std::string vBytesToHex(ConstBytes bytes);

// Pairs of digits, after an optional "0x", for as long as they parse.
std::vector<BYTE> iHexToBytes(std::string_view text);

}  // namespace marquent::swpoll
