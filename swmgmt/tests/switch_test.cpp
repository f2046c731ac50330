/*
 * Loads the demo network, gives its switch the effects across tables that its description lacks,
 * and opens the session through which tests call the operations. LinkTables hooks those effects
 * onto the SETs of one device, so it has to run again whenever the device is loaded anew, as
 * Restart does. The requests that the network has recorded come out of TakeSets as short text,
 * with table names from a map that the constructor builds out of the description. Patch goes the
 * other way, from text to the bytes of a record, and shares the P shorthand for ATM addresses.
 */
#include "swmgmt/tests/switch_test.h"

#include <iomanip>
#include <sstream>

#include "platform/system/text.h"

namespace marquent {
namespace {

using Change = simnet::Device::Change;
using snmp::Oid;
using snmp::Value;

// 17 of the 20 bytes of an ATM address; the P notation spells out the other three, as in P000500.
const std::string kAtmPrefix = "4700050000000000000000000200000000";

std::string Describe(const Value& value) {
    if (value.IsNumeric())
        return std::to_string(value.Number());
    if (value.GetTag() == snmp::Tag::IpAddress)
        return Ipv4Address{value.ToIpAddress()}.ToString();

    const std::string hex = HexText(value.Bytes());
    if (hex.starts_with(kAtmPrefix))
        return "P" + hex.substr(kAtmPrefix.size());
    // A text that is padded with zeros shows its full length: 'ipx'/8.
    const std::string_view all = value.Text();
    // For nothing but zeros find_last_not_of gives npos, and npos + 1 is 0, so 20 zero bytes show
    // as ''/20.
    const std::string text(all.substr(0, all.find_last_not_of('\0') + 1));
    if (!std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; }))
        return hex;
    return "'" + text + "'" + (text.size() < all.size() ? "/" + std::to_string(all.size()) : "");
}

}  // namespace

// Bytes that the image does not name stay as they are. `@8 7f000a07 @16 00 00` fills bytes 8 to 11
// and then 16 and 17; `#41` is a 32-bit number and gives 29 00 00 00.
void Patch(Bytes record, std::string_view image) {
    std::istringstream words{std::string(image)};
    size_t at = 0;
    for (std::string word; !(words >> std::ws).eof();) {
        // Looked at before the quotes are stripped, so that a quoted text may begin with @, # or
        // P.
        const bool isText = words.peek() == '\'';
        words >> std::quoted(word, '\'');
        std::vector<BYTE> bytes;
        if (isText) {
            bytes.assign(word.begin(), word.end());
        } else if (word[0] == '@') {
            at = std::stoul(word.substr(1));
        } else if (word[0] == '#') {
            bytes.resize(4);
            WriteLittleEndian(bytes, std::stoul(word.substr(1)));
        } else {
            bytes = ParseHex(word[0] == 'P' ? kAtmPrefix + word.substr(1) : word).value();
        }
        std::ranges::copy(bytes, Slice(record, at, bytes.size()).value().begin());
        at += bytes.size();
    }
}

testing::AssertionResult SameBytes(ConstBytes actual, ConstBytes expected) {
    // Both records must have the same length, since reaching the end of `actual` counts as equal.
    const size_t at = std::ranges::mismatch(actual, expected).in1 - actual.begin();
    if (at == actual.size())
        return testing::AssertionSuccess();
    const size_t shown = std::min<size_t>(16, actual.size() - at);
    return testing::AssertionFailure()
           << "from byte " << at << " the record has " << HexText(actual.subspan(at, shown), " ")
           << " and not " << HexText(expected.subspan(at, shown), " ");
}

// Bytes that the image leaves out have to be zero.
testing::AssertionResult HasImage(ConstBytes record, std::string_view image) {
    std::vector<BYTE> expected(record.size());
    Patch(expected, image);
    return SameBytes(record, expected);
}

SwitchTest::SwitchTest(World world) : NetworkTest(world) {
    const std::filesystem::path file = DataDirectory() / "demo" / "switch.net";
    network.LoadPath(file);
    std::istringstream lines(ReadFile(file.string()).value());
    // Goes through the description a second time, for the way back from an object identifier to
    // its name. The network has to be loaded by then, because Resolve supplies the identifiers.
    for (std::string line; std::getline(lines, line);) {
        if (const Lines words = SplitList(line, " "); line.starts_with("name "))
            m_tableNames[network.Resolve(words[1])] = words[1];
    }
    LinkTables();
    NewSession();
    PREFS = {.timeout = 2};
}

// PREFS is global, so the next test must not inherit the timeout.
SwitchTest::~SwitchTest() {
    PREFS = {};
}

void SwitchTest::Restart() {
    network.RemoveDevices();
    network.Load(std::string("device ") + kAddress + "\n use vandrel_switch\n end");
    LinkTables();
    NewSession();
}

void SwitchTest::NewSession() {
    session.emplace(kAddress, "tavorn", "private");
    network.ClearRequests();
}

void SwitchTest::Wait(Duration time) {
    VirtualClock::Current()->AdvanceTo(Now() + time);
}

// A description knows each table by itself. This is what a switch does across tables.
void SwitchTest::LinkTables() {
    simnet::Device& device = Switch();
    const auto cell = [this](const char* column, const Oid& instance) {
        return network.Resolve(column) + instance;
    };
    // The handlers run after LinkTables has returned, so they copy `value` and `effect` and refer
    // only to the device itself.
    const auto onValue = [&device](const char* column, int value, auto effect) {
        device.OnSet(column, [value, effect](const Change& change) {
            if (change.value.Number() == value)
                effect(change);
        });
    };

    // A new trap receiver is enabled.
    onValue("swTrap.2", 5, [&](const Change& c) { device.Set(c.name, Value::Integer(2)); });

    // A port is in one VLAN at a time.
    onValue("swMember.5", 1, [&](const Change& c) {
        for (const char* name : {"bg1", "bg2", "bg3", "bg4"}) {
            simnet::View& view = device.GetView(name);
            for (const Oid& row : view.Rows("swMember")) {
                if (row.After(2) == c.instance.After(2) && (&view != &c.view || row != c.instance))
                    view.RemoveRow("swMember", row);
            }
        }
    });

    // These rows show the second part of their index.
    for (const auto& [status, number] : {std::pair{"swLes.3", "swLes.1"},
                                         {"swLecList.4", "swLecList.1"},
                                         {"swLesBusPair.5", "swLesBusPair.2"}}) {
        device.OnSet(status, [&device, cell, column = number](const Change& c) {
            // A status that deletes the row leaves nothing to number. Otherwise row 2.5 of swLes
            // gets 5.
            if (device.Get(c.name))
                device.Set(cell(column, c.instance),
                           Value::Numeric(snmp::Tag::Integer, c.instance[1]));
        });
    }

    onValue("swLecAddress.2", 4, [&](const Change& c) {
        // The instance is the client, the length 20 and then the address, so what follows the
        // first two numbers is the address alone.
        const Oid ids = c.instance.After(2);
        const std::vector<uint8_t> address(ids.begin(), ids.end());
        device.AddRow("swLecStatus", c.instance.First(1), {Value::Octets(address)});
    });
    onValue("swLec.2", 6, [&](const Change& c) { device.RemoveRow("swLecStatus", c.instance); });
    onValue("swLesBus.13", 4,
            [&](const Change& c) { device.AddRow("swLesBusExtra", c.instance, {}); });
    onValue("swLesBus.13", 6,
            [&](const Change& c) { device.RemoveRow("swLesBusExtra", c.instance); });
    LinkStations();
}

// The table of all stations follows that of the static ones.
void SwitchTest::LinkStations() {
    Switch().OnSet("swStatic.6", [this](const Change&) {
        // The table is rebuilt from nothing at each change, which keeps its numbering at 1, 2, 3
        // without gaps.
        for (const Oid& row : Switch().Rows("swStation"))
            Switch().RemoveRow("swStation", row);
        int32_t index = 0;
        for (const Oid& row : Switch().Rows("swStatic")) {
            const auto part = [&row](size_t n) {
                return Value::Numeric(snmp::Tag::Integer, row[n]);
            };
            // In the row 2.6.2.0.0.10.2.1.1.4 the 6 is the length of the MAC address, which takes
            // positions 2 to 7; positions 8 and 9 hold 1 and 4.
            const std::vector<uint8_t> mac(row.begin() + 2, row.begin() + 8);
            Switch().AddRow("swStation", {Value::Integer(++index), part(0), Value::Octets(mac),
                                          part(8), part(9)});
        }
    });
}

std::string SwitchTest::Describe(const snmp::Message& request) const {
    Lines words;
    // The community private@bg3 shows as bg3, and plain private not at all.
    if (request.community != "private")
        words.push_back(request.community.substr(std::string("private@").size()));
    std::string row;
    for (const snmp::VarBind& binding : request.bindings) {
        Oid table = binding.name;
        // Shortens the name until a known table is left. An object in no known table ends up with
        // an empty one and shows its whole identifier, as 1.3.6.1.2.1.11.30 does.
        while (!table.empty() && !m_tableNames.contains(table))
            table.Truncate(table.size() - 1);
        const Oid rest = binding.name.After(table.size());
        const std::string name = table.empty() ? "" : m_tableNames.at(table);
        // A scalar's instance is 0. An index in swLecAddress ends in a byte of an address, which
        // can be 0 as well.
        const bool scalar = rest[rest.size() - 1] == 0 && name != "swLecAddress";
        const size_t column = scalar ? rest.size() - 1 : 1;
        const std::string here = scalar ? name : name + "[" + rest.After(1).ToString() + "]";
        // A row is named only where it differs from that of the binding before, so swConfig
        // appears again once swSystem has come between.
        if (std::exchange(row, here) != here && !here.empty())
            words.push_back(here);
        words.push_back(rest.First(column).ToString() + "=" + marquent::Describe(binding.value));
    }
    return Join(words, " ");
}

Lines SwitchTest::TakeSets() {
    Lines sets;
    for (const simnet::Request& request : network.Requests()) {
        if (request.message.type == snmp::PduType::SetRequest)
            sets.push_back(Describe(request.message));
    }
    // Drops the GETs as well, so that the next call sees only what was sent after this one.
    network.ClearRequests();
    return sets;
}

Lines SwitchTest::TakeBoxes() {
    Lines lines;
    for (const MessageBoxRequest& box : std::exchange(boxes, {}))
        lines.push_back(box.caption + ": " + box.text);
    return lines;
}

void SwitchTest::Refuse(const simnet::ObjectName& name) {
    // Looks at `refusing` at each SET, so a test can switch the refusal on and off after this
    // call.
    Switch().CheckSet(name, [this](const Change&) {
        return refusing ? snmp::ErrorStatus::GenErr : snmp::ErrorStatus::NoError;
    });
}

}  // namespace marquent
