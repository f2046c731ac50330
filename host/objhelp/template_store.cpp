#include "host/objhelp/template_store.h"

#include <algorithm>
#include <utility>

#include "host/objhelp/template_builder.h"
#include "host/xltr/xltr_request.h"

namespace marquent {
namespace {

template <class T>
struct Named {
    std::string_view name;
    T value;
};

constexpr Named<RequestKind> kKinds[] = {
    {"get", RequestKind::Get},           {"set", RequestKind::Set},
    {"walk", RequestKind::Walk},         {"range", RequestKind::RangeWalk},
    {"packed", RequestKind::PackedWalk}, {"packed-range", RequestKind::PackedRangeWalk},
};

constexpr Named<FieldType> kFieldTypes[] = {
    {"int", FieldType::Integer},
    {"unsigned", FieldType::Unsigned},
    {"counter", FieldType::Counter},
    {"gauge", FieldType::Gauge},
    {"ticks", FieldType::TimeTicks},
    {"bytes", FieldType::Octets},
    {"mac", FieldType::Mac},
    {"text", FieldType::Text},
    {"address", FieldType::Address},
    {"address-bytes", FieldType::OctetAddress},
    {"oid", FieldType::Oid},
    {"counted-bytes", FieldType::CountedOctets},
    {"counted-text", FieldType::CountedText},
    {"opaque", FieldType::Opaque},
    {"counted-oid", FieldType::CountedOid},
    {"long-oid", FieldType::CountedLongOid},
};

// No text: the translator keeps that index's length in the template, which many blocks share.
constexpr Named<FieldType> kIndexTypes[] = {
    {"int", FieldType::Integer},
    {"bytes", FieldType::Octets},
    {"mac", FieldType::Mac},
    {"address", FieldType::Address},
    {"address-bytes", FieldType::OctetAddress},
    {"oid", FieldType::Oid},
    {"counted-bytes", FieldType::CountedOctets},
};

constexpr Named<FieldType> kSubFieldTypes[] = {
    {"bytes", FieldType::PackedBytes},
    {"int", FieldType::PackedInteger},
    {"address", FieldType::PackedAddress},
};

template <class T, size_t N>
T TakeNamed(DefinitionLine& line, const Named<T> (&table)[N], const std::string& what) {
    const std::string name = line.Take("the " + what);
    const Named<T>* found = FindNamed(table, name);
    if (!found)
        throw DefinitionError("'" + name + "' is no " + what + " here");
    return found->value;
}

FieldPlace PlaceWithin(size_t area, FieldPlace place) {
    if (place.offset + place.width > area)
        throw DefinitionError("the field does not end within " + std::to_string(area) + " bytes");
    return place;
}

FieldPlace PlaceWithin(size_t area, std::string_view text) {
    const auto [offset, width] = SplitOnce(text, ":");
    return PlaceWithin(area, FieldPlace{RequireWord(offset), RequireWord(width)});
}

// Reads the lines of one template. An object is held back until its index is known.
class TemplateReader {
public:
    TemplateReader(DefinitionLine& head, const Catalogue& catalogue) : m_catalogue(catalogue) {
        if (const std::string keyword = head.Take("the keyword"); keyword != "template")
            throw DefinitionError("unknown '" + keyword + "'");
        m_id = static_cast<WORD>(RequireNumber(head.Take("the id"), 1, kInlineTemplate - 1));
        m_kind = TakeNamed(head, kKinds, "kind of request");
        m_prefixSize = head.TakeWordOption("prefix");
        m_builder = TemplateBuilder(m_kind, m_prefixSize);
        if (!IsWalk(m_kind))
            return;
        m_rowSize = RequireWord(head.TakeRequiredOption("row"));
        if (IsPackedWalk(m_kind))
            m_stride = RequireWord(head.TakeRequiredOption("stride"));
        m_builder.RowCount(PlaceWithin(m_prefixSize, head.TakeRequiredOption("count")), m_rowSize,
                           m_stride);
    }

    WORD Id() const { return m_id; }

    void Read(DefinitionLine& line) {
        const std::string keyword = line.Take("the keyword");
        if (keyword == "object")
            ReadObject(line);
        else if (keyword == "index" && m_object)
            ReadIndex(line);
        else if (keyword == "field" && IsPackedWalk(m_kind))
            ReadSubField(line);
        else
            throw DefinitionError("'" + keyword + "' cannot stand here");
    }

    std::vector<BYTE> Finish() {
        AddObject();
        return m_builder.Build();
    }

private:
    struct IndexField {
        FieldType type;
        FieldPlace place;
        FieldPlace upper;
    };

    struct Object {
        snmp::Oid oid;
        bool isScalar = false;
        FieldType type{};
        FieldPlace place;
        std::optional<FieldPlace> length;
        std::vector<IndexField> index;
    };

    void ReadObject(DefinitionLine& line) {
        AddObject();
        const std::string name = line.Take("the object");
        const MibObject* known = m_catalogue.FindObject(name);
        const std::optional<snmp::Oid> oid = m_catalogue.ResolveOid(name);
        if (!oid || std::ranges::any_of(*oid, [](uint32_t id) { return id > UINT16_MAX; }))
            throw DefinitionError("unknown object '" + name + "'");

        // The value of a packed walk is taken apart, and needs no place in the row.
        const size_t area = IsPackedWalk(m_kind) ? UINT16_MAX : m_rowSize;
        Object object{*oid, known && known->IsScalar()};
        object.type = TakeNamed(line, kFieldTypes, "type");
        object.place = PlaceWithin(area, line.Take("the place"));
        if (const std::optional<std::string> length = line.TakeOption("length"))
            object.length = PlaceWithin(area, *length);
        m_object = std::move(object);
    }

    void ReadIndex(DefinitionLine& line) {
        IndexField field{TakeNamed(line, kIndexTypes, "type of index")};
        field.place = PlaceWithin(m_prefixSize, line.Take("the place"));
        if (IsRangeWalk(m_kind)) {
            const WORD upper = RequireWord(line.TakeRequiredOption("upper"));
            field.upper = PlaceWithin(m_prefixSize, FieldPlace{upper, field.place.width});
        }
        m_object->index.push_back(field);
    }

    void ReadSubField(DefinitionLine& line) {
        AddObject();
        const FieldType type = TakeNamed(line, kSubFieldTypes, "type of field");
        const FieldPlace place = PlaceWithin(m_stride, line.Take("the place"));
        std::optional<WORD> rowOffset;
        if (const std::optional<std::string> store = line.TakeOption("store"))
            rowOffset = PlaceWithin(m_rowSize, FieldPlace{RequireWord(*store), place.width}).offset;
        m_builder.SubField(type, place, rowOffset, line.TakeFlag("index"));
    }

    void AddObject() {
        if (!m_object)
            return;
        const Object object = *std::exchange(m_object, std::nullopt);
        if (!object.index.empty())
            m_builder.Column(object.oid, object.type, object.place);
        else if (object.isScalar || !m_hasColumn)
            m_builder.Scalar(object.oid, object.type, object.place);
        else
            m_builder.SameRow(object.oid, object.type, object.place);
        m_hasColumn |= !object.index.empty();

        if (object.length)
            m_builder.Length(*object.length);
        for (const IndexField& field : object.index)
            m_builder.Index(field.type, field.place);
        if (!IsRangeWalk(m_kind))
            return;
        for (const IndexField& field : object.index)
            m_builder.UpperBound(field.type, field.upper);
    }

    const Catalogue& m_catalogue;
    WORD m_id = 0;
    RequestKind m_kind{};
    WORD m_prefixSize = 0;
    WORD m_rowSize = UINT16_MAX;
    WORD m_stride = 0;
    TemplateBuilder m_builder{RequestKind::Get};
    std::optional<Object> m_object;
    bool m_hasColumn = false;
};

}  // namespace

TemplateStore::TemplateStore(std::span<const DefinitionFile> files, const Catalogue& catalogue) {
    for (Definition& definition : SplitDefinitions(files, m_problems)) {
        std::optional<TemplateReader> reader;
        bool sound =
            m_problems.Check(definition.head, [&] { reader.emplace(definition.head, catalogue); });
        for (DefinitionLine& line : definition.members)
            sound = sound && m_problems.Check(line, [&] { reader->Read(line); });
        if (sound)
            m_templates[reader->Id()] = reader->Finish();
    }
}

TemplateStore& TemplateStore::Current() {
    static std::map<const Catalogue*, TemplateStore> stores;
    const Catalogue& catalogue = Catalogue::Current();
    auto store = stores.find(&catalogue);
    if (store == stores.end()) {
        const std::vector<DefinitionFile> files = ReadDefinitionFiles("templates", ".template");
        store = stores.try_emplace(&catalogue, files, catalogue).first;
        store->second.Problems().Print();
    }
    return store->second;
}

Bytes TemplateStore::Find(WORD id) {
    const auto found = m_templates.find(id);
    return found == m_templates.end() ? Bytes{} : found->second;
}

}  // namespace marquent
