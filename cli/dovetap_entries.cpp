/*
 * Converts Dovetap entries to and from tab-separated text, one entry to a line. Printing builds
 * each cell from small text functions, with ListText joining the lists by commas. Parsing splits a
 * line into the same columns and sends each cell to its parser. A parser that rejects its text
 * throws Malformed, which ParseDovetapEntries catches and turns into a message with the line's
 * number.
 */
#include "cli/dovetap_entries.h"

#include <stdexcept>

#include "cli/output.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

// The order must match kHeader and the cells in PrintDovetapEntries. ColumnCount is also the most
// cells that a line may have.
enum Column { Index, Type, State, Monitor, Ports, Stations, Vlans, ColumnCount };
const std::vector<std::string> kHeader{"index", "type",     "state", "monitor",
                                       "ports", "stations", "vlans"};

// Unit 0 is left out: unit 0, slot 3, port 7 gives "3/7", and unit 2 gives "2/3/7". ParsePort
// reads both forms.
std::string PortText(const PortEntry& port) {
    return (port.unit ? Format("%d/", port.unit) : "") + Format("%d/%d", port.slot, port.port);
}

// A station whose port is all defaults is printed as its address alone, which ParseStation turns
// back into the same default.
std::string StationText(const StationEntry& station) {
    return station.mac.ToString() +
           (station.port == PortEntry{} ? "" : "@" + PortText(station.port));
}

// Takes a reference because ListText expects a pointer to a function of that form.
std::string VlanText(const DWORD& id) {
    return std::to_string(id);
}

template <class T>
std::string ListText(const std::vector<T>& list, std::string (*textOf)(const T&)) {
    std::string text;
    for (const T& item : list)
        text += (text.empty() ? "" : ",") + textOf(item);
    return text;
}

// A row that is not active shows what it would be if it were.
std::string StateText(const DtEntry& entry) {
    return std::string(entry.adminStatus == DtState::Enabled ? "enabled" : "disabled") +
           (entry.state == DtState::NotActive ? ",inactive" : "");
}

// Carries the offending text in its message, with control characters escaped because the message
// is meant to be shown.
struct Malformed : std::runtime_error {
    Malformed(std::string_view text, const char* wanted)
        : std::runtime_error("\"" + EscapeControls(text) + "\" is not " + wanted) {}
};

// The number is parsed as 64 bits and compared before it is narrowed, so nothing wraps: for a
// word, 65535 passes, while 65536 and -1 are refused.
DWORD ParseNumber(std::string_view text, DWORD most) {
    const std::optional<std::int64_t> number = ParseInteger(text);
    if (!number || *number < 0 || *number > most)
        throw Malformed(text, Format("a number from 0 to %u", most).c_str());
    return static_cast<DWORD>(*number);
}

WORD ParseWord(std::string_view text) {
    return static_cast<WORD>(ParseNumber(text, UINT16_MAX));
}

DWORD ParseVlan(std::string_view text) {
    return ParseNumber(text, UINT32_MAX);
}

PortEntry ParsePort(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, '/');
    if (parts.size() == 2)
        return {0, ParseWord(parts[0]), ParseWord(parts[1])};
    if (parts.size() == 3)
        return {ParseWord(parts[0]), ParseWord(parts[1]), ParseWord(parts[2])};
    throw Malformed(text, "SLOT/PORT or UNIT/SLOT/PORT");
}

StationEntry ParseStation(std::string_view text) {
    // Without an "@" the position is npos, and the substring up to it is the whole text.
    const size_t at = text.find('@');
    const auto mac = ParseHex(text.substr(0, at));
    // The size must match exactly, because the bytes are viewed as a MacAddress below.
    if (!mac || mac->size() != sizeof(MacAddress))
        throw Malformed(text, "MAC or MAC@PORT");
    return {at == std::string_view::npos ? PortEntry{} : ParsePort(text.substr(at + 1)),
            *ViewAs<MacAddress>(ConstBytes(*mac))};
}

template <class T>
std::vector<T> ParseList(std::string_view text, T (*parse)(std::string_view)) {
    std::vector<T> list;
    for (const std::string& item : SplitList(text))
        list.push_back(parse(item));
    return list;
}

DtType ParseType(std::string_view text) {
    // Tries the numbers from 1 until one has no name, so it relies on the named types being
    // numbered without a gap.
    for (WORD number = 1; !DtTypeName(DtType{number}).empty(); ++number) {
        if (EqualsIgnoreCase(DtTypeName(DtType{number}), text))
            return DtType{number};
    }
    throw Malformed(text, "a type of entry");
}

DtState ParseState(std::string_view text) {
    // Drops the suffix that StateText adds: "disabled,inactive" becomes "disabled". An empty cell
    // counts as enabled.
    const std::string_view word = text.substr(0, text.find(",inactive"));
    if (word != "enabled" && word != "disabled" && !word.empty())
        throw Malformed(text, "enabled or disabled");
    return word == "disabled" ? DtState::Disabled : DtState::Enabled;
}

DtEntry ParseEntry(std::string_view line) {
    std::vector<std::string_view> cells = Split(line, '\t');
    if (cells.size() <= Type || cells.size() > ColumnCount)
        throw Malformed(line, "two to seven cells with tabs between them");
    // Cells left off the end become empty, so a line with only an index and a type gives an
    // enabled entry with empty lists.
    cells.resize(ColumnCount);
    const DtState state = ParseState(Trim(cells[State]));
    // The one parsed state fills both the administrative status and the state, so an ",inactive"
    // in the text is not carried over.
    return {ParseWord(Trim(cells[Index])),
            ParseType(Trim(cells[Type])),
            ParseList(cells[Monitor], ParsePort),
            ParseList(cells[Ports], ParsePort),
            ParseList(cells[Stations], ParseStation),
            ParseList(cells[Vlans], ParseVlan),
            state,
            state};
}

}  // namespace

void PrintDovetapEntries(const std::vector<DtEntry>& entries) {
    PrintRow(kHeader);
    for (const DtEntry& entry : entries) {
        const std::string_view type = DtTypeName(entry.type);
        // A type without a name is shown as its number.
        PrintRow({std::to_string(entry.index),
                  type.empty() ? std::to_string(static_cast<int>(entry.type)) : std::string(type),
                  StateText(entry), ListText(entry.monitorPorts, PortText),
                  ListText(entry.ports, PortText), ListText(entry.stations, StationText),
                  ListText(entry.vlans, VlanText)});
    }
}

std::string ParseDovetapEntries(std::string_view text, std::vector<DtEntry>& entries) {
    // Skipped lines are counted too, so the number in a message is the line's place in the text.
    for (size_t number = 0; const std::string_view line : Split(text, '\n')) {
        ++number;
        // Skipping the header line lets the output of PrintDovetapEntries be read back as it is.
        if (Trim(line).empty() || line.starts_with('#') || line.starts_with(kHeader[Index] + "\t"))
            continue;
        try {
            // Entries from the lines before a malformed one stay in the vector, so a caller must
            // look at the returned text before using them.
            entries.push_back(ParseEntry(line));
        } catch (const Malformed& error) {
            return Format("line %zu: %s", number, error.what());
        }
    }
    return {};
}

}  // namespace marquent::cli
