#include "host/whatunit/whatunit.h"

#include <map>

#include "host/objgate/catalogue.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

using Attributes = std::map<std::string, std::string, std::less<>>;
using Units = std::map<snmp::Oid, Attributes>;

snmp::Oid ReadIdentifier(DefinitionLine& head) {
    if (const std::string keyword = head.Take("the keyword"); keyword != "unit")
        throw DefinitionError("unknown '" + keyword + "'");
    const std::string name = head.Take("the identifier");
    const std::optional<snmp::Oid> oid = Catalogue::Current().ResolveOid(name);
    if (!oid)
        throw DefinitionError("unknown identifier '" + name + "'");
    return *oid;
}

Attributes ReadAttributes(std::span<DefinitionLine> lines, DefinitionProblems& problems) {
    Attributes attributes;
    for (DefinitionLine& line : lines) {
        std::string name;
        std::string value;
        const auto read = [&] {
            name = line.Take("the attribute");
            value = line.Take("its value");
        };
        if (problems.Check(line, read))
            attributes[name] = value;
    }
    return attributes;
}

Units ReadUnits() {
    Units units;
    DefinitionProblems problems;
    for (Definition& unit : SplitDefinitions(ReadDefinitionFiles("units", ".unit"), problems)) {
        snmp::Oid oid;
        if (problems.Check(unit.head, [&] { oid = ReadIdentifier(unit.head); }))
            units[oid] = ReadAttributes(unit.members, problems);
    }
    problems.Print();
    return units;
}

const Attributes* FindUnit(snmp::Oid oid) {
    static const Units units = ReadUnits();
    for (; !oid.empty(); oid.Truncate(oid.size() - 1)) {
        if (const auto found = units.find(oid); found != units.end())
            return &found->second;
    }
    return nullptr;
}

}  // namespace

void vGetDeviceAttribute(const snmp::Oid& sysObjectId, std::string_view name, std::span<char> out) {
    const Attributes* unit = FindUnit(sysObjectId);
    if (!unit)
        return;
    if (const auto found = unit->find(name); found != unit->end())
        CopyText(out, found->second);
}

}  // namespace marquent
