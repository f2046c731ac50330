// The system settings and the second IP address.
#include "platform/system/text.h"
#include "swmgmt/mib.h"
#include "swmgmt/operation.h"
#include "swmgmt/settings.h"

namespace marquent::swmgmt {
namespace {

using enum Setting::Trait;

constexpr Table kAddresses{"1.3.6.1.4.1.930.2.1.2.14.1."};
constexpr Table kSnmpSettings{"1.3.6.1.4.1.930.2.1.2.19."};
constexpr Table kGroup21{"1.3.6.1.4.1.930.2.1.2.21."};
constexpr Table kStationSettings{"1.3.6.1.4.1.930.2.1.2.22."};
constexpr Table kOptionPair{"1.3.6.1.4.1.930.2.1.2.25."};
constexpr Column kBoardMode = Table{"1.3.6.1.4.1.45.1.6.14.1."}[1];
constexpr Column kOption6 = Table{"1.3.6.1.4.1.45.1.6.13.1."}[2];
constexpr Column kEnableAuthenTraps = Table{"1.3.6.1.2.1.11."}[30];

// A type of switch that GETHARDWAREINFO does not report, but that has no options either.
constexpr uint8_t kSwitchType4 = 4;

// Reading turns 1 into 0, 2 into 1 and 3 into 2; any other value, such as 7, also becomes 0.
// Writing uses the agent's side of kFromOne.
constexpr Conversion kThreeWay{
    [](uint32_t value) { return value == 2 || value == 3 ? value - 1 : 0; }, kFromOne.toAgent};

#define FIELD(member) SWMGMT_FIELD(SYSTEMCONFIG, member)

// Each option is some bits of the one options member. Offset and size are the same for all of
// them, and the bits tell them apart.
constexpr Setting::Field Option(SystemOption bits) {
    return {offsetof(SYSTEMCONFIG, options), sizeof(SYSTEMCONFIG::options), bits};
}

// The record takes three requests. The first is made of these two lists.
constexpr Setting kGeneralSettings[] = {
    {FIELD(sysName), kSystem[5].Octets(256), kText},
    {FIELD(octets12), kSwitchSettings[12].Octets(6, 6), kMajor},
    {FIELD(address1), kAddresses[1].IpAddress(), kMajor},
    {FIELD(address2), kAddresses[2].IpAddress(), kMajor},
    {FIELD(switchWord), kSwitchWord, kMajor},
    {FIELD(sysDescr), kSystem[1].Octets(256), kText | kReadOnly},
    {FIELD(sysContact), kSystem[4].Octets(256), kText},
    {FIELD(sysLocation), kSystem[6].Octets(256), kText},
    {FIELD(value22), kStationSettings[1]},
    {FIELD(value21), kGroup21[1]},
    {FIELD(mode15), kSwitchSettings[15], kPlain, kThreeWay},
    {FIELD(text16), kSwitchSettings[16].Octets(64), kText},
    {FIELD(byte21), kGroup21[2]},
};
// These are kept apart from the general settings because OptionsOf may leave some or all of them
// out of a read. The last one has no conversion, so ReadGeneralSettings stores it even when the
// agent answers 0.
constexpr Setting kOptionSettings[] = {
    {Option(kSystemOption0), kOptionPair[2], kPlain, kOnIfOne},
    {Option(kSystemOption1), kOptionPair[3], kPlain, kOnIfOne},
    {Option(kSystemBoardMode), kBoardMode, kPlain, kFromOne},
    {Option(kSystemOption6), kOption6, kPlain, kFromOne},
    {Option(kSystemOption7), kSwitchSettings[28], kPlain, kFromOne},
    {FIELD(hiddenVlan), kSwitchSettings[20]},
};
constexpr Setting kAddressSettings[] = {
    {FIELD(addressFlag), kAddresses[6], kPlain, kOnIfTwo},
    {FIELD(address4), kAddresses[4].IpAddress(), kMajor},
    {FIELD(address3), kAddresses[3].IpAddress(), kMajor},
    {FIELD(address5), kAddresses[5].IpAddress(), kMajor},
};
// The two flags run in opposite directions: a 2 from the agent turns snmpEnableAuthenTraps off but
// snmpFlag on.
constexpr Setting kAgentSettings[] = {
    {FIELD(snmpText1), kSnmpSettings[1].Octets(32), kText},
    {FIELD(snmpText2), kSnmpSettings[2].Octets(32), kText},
    {FIELD(snmpEnableAuthenTraps), kEnableAuthenTraps, kPlain, kOffIfTwo},
    {FIELD(snmpFlag), kSnmpSettings[3], kPlain, kOnIfTwo},
};

#undef FIELD

constexpr Table kAddressTable{"1.3.6.1.4.1.930.2.1.2.14.1.8.1."};
constexpr Column kAddressIndex = kAddressTable[1];
// Serves both as the index of the row and, in SetSecondAddress, as the value written to its index
// column.
constexpr int kSecondAddress = 2;

constexpr Setting kSecondAddressSettings[] = {
    {SWMGMT_FIELD(_MULTIIP, address2), kAddressTable[2].IpAddress(), kMajor},
    {SWMGMT_FIELD(_MULTIIP, address3), kAddressTable[3].IpAddress(), kMajor},
    {SWMGMT_FIELD(_MULTIIP, address4), kAddressTable[4].IpAddress(), kMajor},
    {SWMGMT_FIELD(_MULTIIP, address5), kAddressTable[5].IpAddress(), kMajor},
    {SWMGMT_FIELD(_MULTIIP, value6), kAddressTable[6], kPlain, kFromOne},
    {SWMGMT_FIELD(_MULTIIP, flag7), kAddressTable[7], kPlain, kOffIfTwo},
};

// The result is empty for the two types named first, so their request holds just the general
// settings. Other switches get all six entries, or five without kBoardMode if boardOption is 0.
std::vector<Setting> OptionsOf(const HARDWAREINFO& hardware) {
    std::vector<Setting> options;
    if (hardware.switchType == kSwitchWideBoards || hardware.switchType == kSwitchType4)
        return options;
    for (const Setting& option : kOptionSettings) {
        if (hardware.boardOption != 0 || !option.column.Is(kBoardMode))
            options.push_back(option);
    }
    return options;
}

void ReadGeneralSettings(Operation& op, const HARDWAREINFO& hardware, SYSTEMCONFIG& config) {
    // The list is narrowed before anything is asked, since one object that the agent does not have
    // can make a whole Get fail, and the general settings travel in the same one.
    const std::vector<Setting> options = OptionsOf(hardware);
    const Reply reply = op.At().Ask(ColumnsOf(kGeneralSettings)).Get(ColumnsOf(options));
    for (const Setting& setting : kGeneralSettings)
        StoreSetting(setting, reply, config);

    // An option that was not asked for, or that was answered with 0, is not stored below. Clearing
    // these two bits first makes them read as off in that case. The other option bits are not
    // cleared, so they keep what the caller's record held.
    config.options &= ~(kSystemOption0 | kSystemOption1);
    for (const Setting& option : options) {
        // The enumerations start at 1; with 0 the agent says that the option does not apply.
        if (reply[option.column] != 0 || !option.conversion.toField)
            StoreSetting(option, reply, config);
    }
}

// The record is not cleared, and members that no setting covers, such as the password, keep the
// caller's contents. The markers are set between the requests, so when the second request fails,
// marker2 is set and marker3 is still as the caller left it.
void GetSystem(Operation& op, SYSTEMCONFIG& config) {
    const HARDWAREINFO hardware = op.Cached(&SessionCache::hardware);
    config.marker1 = 2;
    ReadGeneralSettings(op, hardware, config);
    config.marker2 = 1;
    ReadSettings(op.At(), kAddressSettings, config);
    config.marker3 = 1;
    // A switch may withhold its SNMP settings, and the rest of the record is good without them.
    if (!Succeeds([&] { ReadSettings(op.At(), kAgentSettings, config); })) {
        // Without an answer, the flags go through the same conversions with the record's own
        // values as input, so they still end up as converted values.
        config.snmpEnableAuthenTraps = kOffIfTwo.toField(config.snmpEnableAuthenTraps);
        config.snmpFlag = kOnIfTwo.toField(config.snmpFlag);
    }
    // Stored last, so a failure in either of the first two requests leaves the earlier cached
    // record in place for SetSystem to compare with.
    FindOrCreateCache(op.Session()).system = config;
}

// The password is not an entry in the settings lists; SETLOGIN changes it through the session.
// Check comes before MarkChanged, so a refused password marks nothing.
void WritePassword(Operation& op, const SYSTEMCONFIG& config) {
    const std::string password(TextOf(config.password));
    Check(SETLOGIN(op.Window(), &op.Session(), kSetPassword, password.c_str()));
    op.MarkChanged();
}

// The steps run in the order general settings, password, addresses, SNMP settings. Each marks its
// own change as soon as it is done, so a later failure does not lose the mark of an earlier
// success.
void SetSystem(Operation& op, SYSTEMCONFIG& config) {
    SYSTEMCONFIG& cached = op.Cached(&SessionCache::system);
    // WriteSettings gets the cached record beside the new one and returns the weight of the
    // change. With Change::None nothing is marked; Change::Major is passed on to MarkChanged.
    const auto write = [&](std::span<const Setting> settings) {
        const Change change = WriteSettings(op.At(), settings, config, cached);
        if (change != Change::None)
            op.MarkChanged(change == Change::Major);
    };

    // Unlike the read, this takes the whole of kOptionSettings, whatever the hardware.
    std::vector<Setting> general(std::begin(kGeneralSettings), std::end(kGeneralSettings));
    general.insert(general.end(), std::begin(kOptionSettings), std::end(kOptionSettings));
    write(general);
    // No request fills in the password, so the cached one is what the caller's record held at the
    // last GETSYSTEMINFO.
    if (!Same(config.password, cached.password))
        WritePassword(op, config);
    config.marker2 = 1;
    write(kAddressSettings);
    config.marker3 = 1;
    write(kAgentSettings);
}

void GetSecondAddress(Operation& op, _MULTIIP& record) {
    Request request = op.At(kSecondAddress);
    // The questions add up in the one request, which the Get below sends: the index, columns 2 to
    // 7 and column 8. The index and column 8 are asked for but not stored in the record.
    request.Ask({kAddressIndex}).Ask(ColumnsOf(kSecondAddressSettings));
    const Reply reply = request.Get({kAddressTable[8]});
    for (const Setting& setting : kSecondAddressSettings)
        StoreSetting(setting, reply, record);
    FindOrCreateCache(op.Session()).secondAddress = record;
}

void SetSecondAddress(Operation& op, _MULTIIP& record) {
    // The index column is put into the request before WriteSettings adds to it, so the row's
    // number goes out together with the settings. The comparison needs the record cached by
    // GetSecondAddress.
    const Change change =
        WriteSettings(op.At(kSecondAddress).Put(kAddressIndex, kSecondAddress),
                      kSecondAddressSettings, record, op.Cached(&SessionCache::secondAddress));
    op.FinishWriting(change == Change::Major);
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETSYSTEMINFO, SYSTEMCONFIG, GetSystem)
SWMGMT_OPERATION(SETSYSTEMINFO, SYSTEMCONFIG, SetSystem)
SWMGMT_OPERATION(GETMULTIIP, _MULTIIP, GetSecondAddress)
SWMGMT_OPERATION(SETMULTIIP, _MULTIIP, SetSecondAddress)

}  // namespace marquent
