#include "host/objhelp/mib_value.h"

#include <algorithm>

#include "platform/system/text.h"

namespace marquent {
namespace {

using SubIdentifier = Unaligned<DWORD>;

std::string TicksText(int64_t ticks) {
    const int64_t seconds = ticks / 100;
    const int64_t days = seconds / 86400;
    const std::string time = Format("%d:%02d:%02d.%02d", static_cast<int>(seconds / 3600 % 24),
                                    static_cast<int>(seconds / 60 % 60),
                                    static_cast<int>(seconds % 60), static_cast<int>(ticks % 100));
    return days == 0 ? time : std::to_string(days) + (days == 1 ? " day, " : " days, ") + time;
}

std::string OctetsText(ConstBytes octets) {
    return octets.empty() ? "" : "0x" + HexText(octets);
}

// Many agents count a C string's NUL as part of it. A NUL further in means that it is no text.
std::string StringText(std::string_view text) {
    const std::string_view trimmed = text.substr(0, text.find_last_not_of('\0') + 1);
    return trimmed.find('\0') == std::string_view::npos ? std::string(trimmed)
                                                        : OctetsText(BytesOfText(text));
}

const MibChoice* FindChoice(const MibType& type, int64_t number) {
    const auto found = std::ranges::find(type.choices, number, &MibChoice::number);
    return found == type.choices.end() ? nullptr : &*found;
}

bool InRange(const MibType& type, int64_t number) {
    return number >= type.lowest && number <= type.highest;
}

std::optional<int64_t> NumberFromText(const MibType& type, std::string_view text) {
    for (const MibChoice& choice : type.choices) {
        if (EqualsIgnoreCase(choice.name, text))
            return choice.number;
    }
    const std::optional<int64_t> number = ParseNumber(text);
    if (!number || !InRange(type, *number) || (!type.choices.empty() && !FindChoice(type, *number)))
        return std::nullopt;
    return number;
}

std::optional<std::vector<BYTE>> OctetsFromText(MibSyntax syntax, std::string_view text) {
    if (syntax != MibSyntax::Text && text.starts_with("0x"))
        return ParseHex(text.substr(2));
    if (syntax == MibSyntax::PhysAddress)
        return ParseHex(text);
    return std::vector<BYTE>(text.begin(), text.end());
}

// `length` counts bytes or sub-identifiers, as the field's type does.
bool StoreCounted(const MibType& type, size_t length, ConstBytes contents, Bytes field) {
    const Bytes room = SliceFrom(field, sizeof(CountedField));
    if (!InRange(type, static_cast<int64_t>(length)) || contents.size() > room.size())
        return false;
    *ViewAs<CountedField>(field) = {static_cast<WORD>(room.size()), static_cast<WORD>(length)};
    std::ranges::fill(room, 0);
    std::ranges::copy(contents, room.begin());
    return true;
}

bool StoreOid(const MibType& type, std::string_view text, Bytes field) {
    const std::optional<snmp::Oid> oid = Catalogue::Current().ResolveOid(text);
    if (!oid || !oid->ToBer())
        return false;
    const ConstBytes ids(reinterpret_cast<const BYTE*>(oid->Ids().data()), oid->Ids().size_bytes());
    return StoreCounted(type, oid->size(), ids, field);
}

bool StoreAddress(std::string_view text, Bytes field) {
    NETADDRESS address;
    if (!iTextToNetAddr(address, text))
        return false;
    *ViewAs<NETADDRESS>(field) = address;
    return true;
}

}  // namespace

MibValue::MibValue(const MibObjectRecord& object, ConstBytes field)
    : m_syntax(object.syntax), m_format(TextOf(object.format)) {
    if (field.size() != object.length || field.size() < sizeof(DWORD))
        return;
    const size_t length = ViewAs<CountedField>(field)->length;
    const ConstBytes contents = field.subspan(sizeof(CountedField));
    switch (m_syntax) {
    case MibSyntax::Enumeration:
        m_enumeration = object.Definition();
        [[fallthrough]];
    case MibSyntax::Integer:
        m_number = static_cast<LONG>(ReadLittleEndian(field));
        break;
    case MibSyntax::Counter:
    case MibSyntax::Gauge:
    case MibSyntax::TimeTicks:
        m_number = ReadLittleEndian(field);
        break;
    case MibSyntax::IpAddress:
        if (const auto* address = ViewAs<NETADDRESS>(field))
            m_octets = AsChars(address->Address());
        break;
    case MibSyntax::Text:
    case MibSyntax::Octets:
    case MibSyntax::PhysAddress:
        if (length > contents.size())
            return;
        m_octets = AsChars(contents.first(length));
        break;
    case MibSyntax::ObjectId:
        if (length > contents.size() / sizeof(SubIdentifier))
            return;
        for (const SubIdentifier id : ViewArray<SubIdentifier>(contents, 0, length))
            m_oid.Append(id.value);
        break;
    }
    m_type = object.Type();
}

MacAddress MibValue::Mac() const {
    MacAddress mac;
    std::copy_n(m_octets.begin(), std::min(m_octets.size(), mac.bytes.size()), mac.bytes.begin());
    return mac;
}

std::string MibValue::Text() const {
    if (!*this)
        return {};
    if (m_format.empty())
        return PlainText();
    // The format comes from a settings file, so it never goes near printf.
    constexpr std::string_view kPlace = "%s";
    const size_t place = m_format.find(kPlace);
    if (place == std::string::npos)
        return PlainText() + " " + m_format;
    return std::string(m_format).replace(place, kPlace.size(), PlainText());
}

std::string MibValue::PlainText() const {
    switch (m_syntax) {
    case MibSyntax::TimeTicks:
        return TicksText(m_number);
    case MibSyntax::IpAddress:
        return vNetAddrToText(Address());
    case MibSyntax::Text:
        return StringText(m_octets);
    case MibSyntax::Octets:
        return OctetsText(Octets());
    case MibSyntax::PhysAddress:
        return ToUpper(HexText(Octets()));
    case MibSyntax::ObjectId:
        return m_oid.ToString();
    default:
        const MibChoice* choice =
            m_enumeration ? FindChoice(m_enumeration->type, m_number) : nullptr;
        return choice ? choice->name : std::to_string(m_number);
    }
}

bool StoreMibValue(const MibObjectRecord& object, std::string_view text, Bytes field) {
    const MibObject* definition = object.Definition();
    if (!definition || definition->type.syntax != object.syntax || field.size() != object.length)
        return false;
    const MibType& type = definition->type;
    switch (type.syntax) {
    case MibSyntax::IpAddress:
        return StoreAddress(Trim(text), field);
    case MibSyntax::ObjectId:
        return StoreOid(type, Trim(text), field);
    case MibSyntax::Text:
    case MibSyntax::Octets:
    case MibSyntax::PhysAddress: {
        const std::optional<std::vector<BYTE>> octets = OctetsFromText(type.syntax, text);
        return octets && StoreCounted(type, octets->size(), *octets, field);
    }
    default:
        const std::optional<int64_t> number = NumberFromText(type, Trim(text));
        if (number)
            WriteLittleEndian(field, static_cast<DWORD>(*number));
        return number.has_value();
    }
}

}  // namespace marquent
