// What is known of MIB objects, by name: the contents of the mib/*.mib files. docs/catalogue.md
// describes them.
#pragma once

#include <map>
#include <memory>

#include "host/codec/oid.h"
#include "host/objgate/definition_file.h"

namespace marquent {

constexpr size_t kMaxObjectName = 40;
constexpr size_t kMaxGroupName = 25;

enum class MibSyntax : uint8_t {
    Integer,
    Enumeration,
    Counter,
    Gauge,
    TimeTicks,
    IpAddress,
    Text,
    Octets,
    PhysAddress,
    ObjectId,
};

enum class MibAccess : uint8_t { ReadOnly = 1, ReadWrite = 2 };

struct MibChoice {
    std::string name;
    int32_t number = 0;
};

struct MibType {
    MibSyntax syntax = MibSyntax::Integer;
    // The range of a number, or of the length of a string or an identifier.
    int64_t lowest = 0;
    int64_t highest = 0;
    std::vector<MibChoice> choices;
};

// How one part of a table's index is written in sub-identifiers.
enum class IndexShape : uint8_t {
    Number,         // one
    IpAddress,      // four
    FixedBytes,     // one for each byte
    CountedBytes,   // the length, then one for each byte
    ImpliedBytes,   // one for each byte, to the end of the identifier
    CountedObject,  // an identifier after its length
};

// The field of a MibInstance from which a part of an index is taken.
enum class IndexSource : uint8_t {
    None,
    Constant,
    Index,
    SubIndex,
    SrcIndex,
    Slot,
    Port,
    Attach,
    Component,
    Group,
    Fpu,
    Cluster,
    Segment,
    Interface,
    Mac,
    Address,
    Name,
};

struct IndexPart {
    IndexShape shape = IndexShape::Number;
    IndexSource source = IndexSource::None;
    uint32_t number = 0;  // the value of a Constant; the length of FixedBytes
    std::string column;   // the object that shows this part, if there is one
};

struct MibObject {
    std::string name;
    snmp::Oid oid;  // without an instance; no sub-identifier is above 65535
    MibType type;
    MibAccess access = MibAccess::ReadOnly;
    std::vector<IndexPart> index;  // empty for a scalar

    bool IsScalar() const { return index.empty(); }
};

struct MibGroupMember {
    std::string object;
    std::string instance;  // see iGetMIBObjectsDataByNameEx
    std::string label;
    std::string excludedChoices;
};

// Objects that are shown together. Several groups may share a name if they are for different
// devices; a condition that is empty or 0 holds for all.
struct MibGroup {
    std::string name;
    std::string vendor;
    std::string agent;
    uint16_t deviceType = 0;
    bool readOnly = false;
    bool setAsWhole = false;
    std::vector<MibGroupMember> members;
};

class Catalogue {
public:
    // A later definition replaces an earlier one of the same name. What cannot be understood is
    // left out and noted in Problems().
    explicit Catalogue(std::span<const DefinitionFile> files);

    // The catalogue of the shipped files and the platform directory's. It stays valid for the life
    // of the process, even when a later call returns a newer one.
    static const Catalogue& Current();

    const MibObject* FindObject(std::string_view name) const;
    // "1.3.6", or the name of a node, table or object with any number of sub-identifiers after it.
    std::optional<snmp::Oid> ResolveOid(std::string_view text) const;
    const std::vector<MibGroup>& Groups() const { return m_groups; }
    bool IsEmpty() const { return m_objects.empty(); }
    const DefinitionProblems& Problems() const { return m_problems; }

private:
    class Parser;
    template <typename T>
    using ByName = std::map<std::string, T, std::less<>>;

    ByName<std::string> m_nodes;  // as written, so that replacing a node moves all below it
    ByName<MibObject> m_objects;
    std::vector<MibGroup> m_groups;
    DefinitionProblems m_problems;
};

}  // namespace marquent
