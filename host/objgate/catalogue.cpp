#include "host/objgate/catalogue.h"

#include <algorithm>

namespace marquent {
namespace {

constexpr int kMaxNodeDepth = 32;
// No answer is longer than the translator's receive buffer.
constexpr int64_t kMaxStringLength = 2048;

struct BaseType {
    std::string_view name;
    MibSyntax syntax;
    int64_t lowest;
    int64_t highest;
    int64_t limit;  // the most that a range may give as highest
};

constexpr BaseType kBaseTypes[] = {
    {"int", MibSyntax::Integer, INT32_MIN, INT32_MAX, INT32_MAX},
    {"enum", MibSyntax::Enumeration, INT32_MIN, INT32_MAX, INT32_MAX},
    {"counter", MibSyntax::Counter, 0, UINT32_MAX, UINT32_MAX},
    {"gauge", MibSyntax::Gauge, 0, UINT32_MAX, UINT32_MAX},
    {"ticks", MibSyntax::TimeTicks, 0, UINT32_MAX, UINT32_MAX},
    {"ip", MibSyntax::IpAddress, 4, 4, 4},
    {"text", MibSyntax::Text, 0, 255, kMaxStringLength},
    {"octets", MibSyntax::Octets, 0, 255, kMaxStringLength},
    {"physaddress", MibSyntax::PhysAddress, 0, 32, kMaxStringLength},
    {"mac", MibSyntax::PhysAddress, 6, 6, 6},
    {"oid", MibSyntax::ObjectId, 0, snmp::Oid::kMaxLength, snmp::Oid::kMaxLength},
};

struct SourceName {
    std::string_view name;
    IndexSource source;
};

constexpr SourceName kSources[] = {
    {"index", IndexSource::Index},
    {"subindex", IndexSource::SubIndex},
    {"srcindex", IndexSource::SrcIndex},
    {"slot", IndexSource::Slot},
    {"port", IndexSource::Port},
    {"attach", IndexSource::Attach},
    {"component", IndexSource::Component},
    {"group", IndexSource::Group},
    {"fpu", IndexSource::Fpu},
    {"cluster", IndexSource::Cluster},
    {"segment", IndexSource::Segment},
    {"interface", IndexSource::Interface},
    {"mac", IndexSource::Mac},
    {"address", IndexSource::Address},
    {"name", IndexSource::Name},
};

// Narrows `type` to a range written "1..9)" or "6)".
void ApplyRange(std::string_view range, const BaseType& base, MibType& type) {
    if (!range.ends_with(')'))
        throw DefinitionError("')' is missing");
    range.remove_suffix(1);
    const auto [lowest, highest] = SplitOnce(range, "..");
    type.lowest = RequireNumber(lowest, base.lowest, base.limit);
    type.highest = highest.empty() ? type.lowest : RequireNumber(highest, type.lowest, base.limit);
}

IndexShape ShapeOf(const MibType& type) {
    switch (type.syntax) {
    case MibSyntax::IpAddress:
        return IndexShape::IpAddress;
    case MibSyntax::ObjectId:
        return IndexShape::CountedObject;
    case MibSyntax::Text:
    case MibSyntax::Octets:
    case MibSyntax::PhysAddress:
        return type.lowest == type.highest ? IndexShape::FixedBytes : IndexShape::CountedBytes;
    default:
        return IndexShape::Number;
    }
}

bool CanFill(IndexSource source, IndexShape shape) {
    const bool holdsBytes =
        source == IndexSource::Mac || source == IndexSource::Address || source == IndexSource::Name;
    switch (shape) {
    case IndexShape::Number:
        return !holdsBytes;
    case IndexShape::IpAddress:
        return source == IndexSource::Address;
    default:
        return holdsBytes;
    }
}

std::string TakeName(DefinitionLine& line, size_t longest) {
    std::string name = line.Take("the name");
    if (name.empty() || name.size() > longest)
        throw DefinitionError("a name has 1 to " + std::to_string(longest) + " characters");
    return name;
}

bool HasSameNameAndConditions(const MibGroup& a, const MibGroup& b) {
    return a.name == b.name && a.vendor == b.vendor && a.agent == b.agent &&
           a.deviceType == b.deviceType;
}

}  // namespace

// Works in passes, so that a definition may use names from any line of any file.
class Catalogue::Parser {
public:
    Parser(Catalogue& catalogue, std::span<const DefinitionFile> files)
        : m_catalogue(catalogue), m_problems(catalogue.m_problems) {
        for (Definition& definition : SplitDefinitions(files, m_problems)) {
            std::string keyword = definition.head.Take("the keyword");
            m_statements.emplace_back(std::move(keyword), std::move(definition));
        }
    }

    void Run() {
        Pass({"node"}, &Parser::ReadNode);
        Pass({"type"}, &Parser::ReadType);
        Pass({"scalars", "table"}, &Parser::ReadObjects);
        ResolveObjects();
        Pass({"group"}, &Parser::ReadGroup);
        for (const Statement& statement : m_statements) {
            if (!statement.read)
                m_problems.Add(statement.head.Place(), "unknown '" + statement.keyword + "'");
        }
    }

private:
    struct Statement : Definition {
        Statement(std::string word, Definition definition)
            : Definition(std::move(definition)), keyword(std::move(word)) {}

        std::string keyword;
        bool read = false;
    };

    // An object whose identifier and index have yet to be worked out.
    struct Unresolved {
        DefinitionLine line;
        std::string parent;
    };

    void Pass(std::initializer_list<std::string_view> keywords, void (Parser::*read)(Statement&)) {
        for (Statement& statement : m_statements) {
            if (std::ranges::find(keywords, statement.keyword) == keywords.end())
                continue;
            statement.read = true;
            m_problems.Check(statement.head, [&] { (this->*read)(statement); });
        }
    }

    void ReadNode(Statement& statement) {
        const std::string name = TakeName(statement.head, kMaxObjectName);
        m_catalogue.m_nodes[name] = statement.head.Take("the identifier");
    }

    void ReadType(Statement& statement) {
        const std::string name = TakeName(statement.head, kMaxObjectName);
        m_types[name] = TakeType(statement.head);
    }

    MibType TypeNamed(std::string_view word) const {
        if (const auto named = m_types.find(word); named != m_types.end())
            return named->second;
        const auto [name, range] = SplitOnce(word, "(");
        const BaseType* base = FindNamed(kBaseTypes, name);
        if (!base)
            throw DefinitionError("unknown type or object '" + std::string(word) + "'");
        MibType type{base->syntax, base->lowest, base->highest, {}};
        if (name != word)
            ApplyRange(range, *base, type);
        return type;
    }

    MibType TakeType(DefinitionLine& line) const {
        MibType type = TypeNamed(line.Take("the type"));
        while (type.syntax == MibSyntax::Enumeration && !line.AtEnd()) {
            const std::string choice = line.Take("a choice");
            const auto [name, number] = SplitOnce(choice, "=");
            type.choices.push_back({std::string(name), static_cast<int32_t>(RequireNumber(
                                                           number, INT32_MIN, INT32_MAX))});
        }
        line.ExpectEnd();
        return type;
    }

    void ReadObjects(Statement& statement) {
        const std::string parent = TakeName(statement.head, kMaxObjectName);
        const std::string identifier = statement.head.Take("the identifier");
        std::vector<std::string> index;
        if (statement.keyword == "table") {
            do {
                index.push_back(statement.head.Take("the index"));
            } while (!statement.head.AtEnd());
        }
        statement.head.ExpectEnd();
        m_catalogue.m_nodes[parent] = identifier;
        m_indexes[parent] = index;
        for (DefinitionLine& line : statement.members)
            m_problems.Check(line, [&] { ReadObject(line, parent); });
    }

    void ReadObject(DefinitionLine& line, const std::string& parent) {
        const std::string number = line.Take("the number");
        MibObject object;
        object.name = TakeName(line, kMaxObjectName);
        object.access = line.TakeFlag("rw") ? MibAccess::ReadWrite : MibAccess::ReadOnly;
        object.type = TakeType(line);
        m_catalogue.m_nodes[object.name] = parent + "." + number;
        m_unresolved.insert_or_assign(object.name, Unresolved{line, parent});
        m_catalogue.m_objects[object.name] = object;
    }

    void ResolveObjects() {
        std::vector<std::string> failed;
        for (auto& entry : m_unresolved) {
            MibObject& object = m_catalogue.m_objects.at(entry.first);
            Unresolved& source = entry.second;
            if (!m_problems.Check(source.line, [&] { Resolve(object, source.parent); }))
                failed.push_back(object.name);
        }
        for (const std::string& name : failed)
            m_catalogue.m_objects.erase(name);
    }

    void Resolve(MibObject& object, const std::string& parent) const {
        const std::optional<snmp::Oid> oid = m_catalogue.ResolveOid(object.name);
        if (!oid)
            throw DefinitionError("the identifier of " + object.name + " cannot be worked out");
        // Service templates hold identifiers in 16-bit words.
        if (std::ranges::any_of(*oid, [](uint32_t id) { return id > UINT16_MAX; }))
            throw DefinitionError(oid->ToString() + " has a sub-identifier above 65535");
        object.oid = *oid;
        for (const std::string& part : m_indexes.at(parent))
            object.index.push_back(ReadIndexPart(part));
    }

    // "1", or "[source=][implied:]what", where `what` is an object or a type.
    IndexPart ReadIndexPart(std::string_view word) const {
        IndexPart part;
        if (ParseNumber(word)) {
            part.source = IndexSource::Constant;
            part.number = static_cast<uint32_t>(RequireNumber(word, 0, UINT32_MAX));
            return part;
        }
        if (const auto [name, rest] = SplitOnce(word, "="); !rest.empty()) {
            const SourceName* source = FindNamed(kSources, name);
            if (!source)
                throw DefinitionError("unknown instance field '" + std::string(name) + "'");
            part.source = source->source;
            word = rest;
        }
        const auto [modifier, modified] = SplitOnce(word, ":");
        const bool implied = modifier == "implied";
        if (implied)
            word = modified;

        const MibObject* column = m_catalogue.FindObject(word);
        const MibType type = column ? column->type : TypeNamed(word);
        part.column = column ? column->name : "";
        part.shape = implied ? IndexShape::ImpliedBytes : ShapeOf(type);
        if (part.shape == IndexShape::FixedBytes)
            part.number = static_cast<uint32_t>(type.highest);
        if (part.source != IndexSource::None && !CanFill(part.source, part.shape))
            throw DefinitionError("'" + std::string(word) + "' cannot come from that field");
        return part;
    }

    void ReadGroup(Statement& statement) {
        DefinitionLine& head = statement.head;
        MibGroup group;
        group.name = TakeName(head, kMaxGroupName);
        group.vendor = head.TakeOption("vendor").value_or("");
        group.agent = head.TakeOption("agent").value_or("");
        group.deviceType = head.TakeWordOption("devicetype");
        group.readOnly = head.TakeFlag("readonly");
        group.setAsWhole = head.TakeFlag("whole");
        head.ExpectEnd();
        for (DefinitionLine& line : statement.members)
            m_problems.Check(line, [&] { group.members.push_back(ReadGroupMember(line)); });

        std::erase_if(m_catalogue.m_groups, [&](const MibGroup& other) {
            return HasSameNameAndConditions(group, other);
        });
        m_catalogue.m_groups.push_back(std::move(group));
    }

    MibGroupMember ReadGroupMember(DefinitionLine& line) const {
        MibGroupMember member;
        member.excludedChoices = line.TakeOption("except").value_or("");
        const std::string word = line.Take("the object");
        const auto [object, instance] = SplitOnce(word, "@");
        if (!m_catalogue.FindObject(object))
            throw DefinitionError("unknown object '" + std::string(object) + "'");
        member.object = object;
        member.instance = instance;
        member.label = line.AtEnd() ? member.object : line.Take("the label");
        return member;
    }

    Catalogue& m_catalogue;
    DefinitionProblems& m_problems;
    std::vector<Statement> m_statements;
    ByName<MibType> m_types;
    ByName<std::vector<std::string>> m_indexes;
    ByName<Unresolved> m_unresolved;
};

Catalogue::Catalogue(std::span<const DefinitionFile> files) {
    Parser(*this, files).Run();
}

const MibObject* Catalogue::FindObject(std::string_view name) const {
    const auto found = m_objects.find(name);
    return found == m_objects.end() ? nullptr : &found->second;
}

std::optional<snmp::Oid> Catalogue::ResolveOid(std::string_view text) const {
    std::string expanded(text);
    // Bounded, since nodes may be defined in a circle.
    for (int depth = 0; depth < kMaxNodeDepth; ++depth) {
        const std::string_view first = SplitOnce(expanded, ".").first;
        const auto node = m_nodes.find(first);
        if (node == m_nodes.end())
            return snmp::Oid::Parse(expanded);
        expanded.replace(0, first.size(), node->second);
    }
    return std::nullopt;
}

}  // namespace marquent
