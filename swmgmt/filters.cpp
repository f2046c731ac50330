#include "swmgmt/filters.h"

#include <set>
#include <type_traits>
#include <utility>

#include "platform/system/text.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

// By the eight bytes of the filter's name, and the rule's number.
constexpr Table kRules{"1.3.6.1.4.1.930.2.1.2.11.1.1."};
constexpr Column kName = kRules[1].Octets(8);
constexpr Column kRuleNumber = kRules[2];
constexpr Column kStatus = kRules[3];
constexpr Column kSelector = kRules[5];
constexpr Column kPattern = kRules[7].Octets(12);
constexpr Column kAction = kRules[8];
constexpr Column kPortList = kRules[11].Octets(256);
constexpr Column kSinglePort = kRules[12].Octets(256);

// The bits of FilterRule::action. The agent's action is these plus 1, but for the one that sends to
// no port at all: the record shows it as both port bits without any port.
enum ActionBits : uint8_t { kToSinglePort = 1, kToPortList = 2, kSecondRange = 4 };
constexpr uint8_t kBothPortBits = kToSinglePort | kToPortList;
constexpr int32_t kActionNoPort = 9;

constexpr uint8_t kPortsInMask = 16;
constexpr uint8_t kSlotsInRule = std::extent_v<decltype(FilterRule::portMasks)>;

std::bitset<256> changedFilters;
// The last SETFILTERS failed, so the next one adds to its marks.
bool changesUnfinished = false;

uint8_t ActionBitsOf(int32_t action) {
    if (action == kActionNoPort)
        return kBothPortBits;
    return action > kSecondRange && action < kActionNoPort ? kSecondRange : 0;
}

// Notes in `leftOut` whether a port had no place in the rule.
FilterRule ReadRule(Operation& op, const Reply& row, bool& leftOut) {
    const Numbering numbers = op.Numbers();
    FilterRule rule{};
    rule.action = ActionBitsOf(row[kAction]);
    rule.value4 = row[kRules[4]];
    rule.selector = row[kSelector] == 2;
    rule.value9 = row[kRules[9]];
    rule.value10 = row[kRules[10]];
    rule.value6 = row[kRules[6]];
    rule.patternLength = row.CopyTo(kPattern, rule.pattern);
    rule.singlePort = kNoSinglePort;
    if (const auto ports = row.Bytes(kSinglePort); !ports.empty()) {
        const PortPlace place = numbers.ZeroBasedIn(ports.back());
        rule.singlePort = place.slot << 8 | place.port;
        rule.action |= kToSinglePort;
    }
    for (uint8_t slotPort : row.Bytes(kPortList)) {
        const PortPlace place = numbers.ZeroBasedIn(slotPort);
        // A wide board has ports that the rule's masks cannot hold.
        if (place.slot >= kSlotsInRule || place.port >= kPortsInMask) {
            const PortPlace agent = SplitSlotPort(slotPort);
            op.ReportLeftOut(Format("port %u/%u", agent.slot + 1u, agent.port + 1u));
            leftOut = true;
            continue;
        }
        rule.portMasks[place.slot] |= 1 << place.port;
        rule.action |= kToPortList;
    }
    return rule;
}

void GetFilters(Operation& op, _FILTERCONFIG2& record) {
    record = {};
    op.Numbers();
    std::set<uint64_t> withPortsLeftOut;
    op.Refresh(&SessionCache::filters, [&] {
        Packer packer(record.filters);
        FilterHeader* filter = nullptr;
        for (const Reply& row :
             op.Top().Walk({kName, kRuleNumber, kAction, kRules[4], kSelector, kRules[9],
                            kRules[10], kRules[6], kPattern, kSinglePort, kPortList})) {
            bool leftOut = false;
            const FilterRule rule = ReadRule(op, row, leftOut);
            FilterHeader header{};
            row.CopyTo(kName, header.name);
            if (leftOut)
                withPortsLeftOut.insert(BigEndian(BytesOf(header.name)));
            if (!filter || strncmp(filter->name, header.name, sizeof(header.name)) != 0) {
                packer.Reserve(sizeof(header) + sizeof(rule));
                header.sequence = ++record.count;
                filter = &packer.Add(header);
            }
            packer.Add(rule);
            ++filter->ruleCount;
        }
        return Unpack<Filter>(record.filters, record.count);
    });
    FindOrCreateCache(op.Session()).filtersWithPortsLeftOut = std::move(withPortsLeftOut);
}

std::vector<uint8_t> PortListOf(Numbering numbers, const FilterRule& rule) {
    std::vector<uint8_t> ports;
    for (uint8_t slot = 0; slot < kSlotsInRule; ++slot) {
        for (uint8_t port = 0; port < kPortsInMask; ++port) {
            if (rule.portMasks[slot] >> port & 1)
                ports.push_back(numbers.ZeroBasedOut({slot, port}));
        }
    }
    return ports;
}

void WriteRule(Operation& op, const FilterHeader& filter, int32_t number, const FilterRule& rule) {
    const Numbering numbers = op.Numbers();
    const bool hasSinglePort = rule.singlePort != kNoSinglePort;
    const uint8_t singlePort = numbers.ZeroBasedOut(
        {static_cast<uint8_t>(rule.singlePort >> 8), static_cast<uint8_t>(rule.singlePort)});
    const std::vector<uint8_t> portList = PortListOf(numbers, rule);
    const bool toNoPort = rule.action == kBothPortBits && !hasSinglePort && portList.empty();

    op.At(BytesOf(filter.name), number)
        .Put(kName, BytesOf(filter.name))
        .Put(kRuleNumber, number)
        .Put(kStatus, kCreateRow)
        .Put(kRules[4], rule.value4)
        .Put(kSelector, TwoIf(rule.selector))
        .Put(kRules[9], rule.value9)
        .Put(kRules[10], rule.value10)
        .Put(kRules[6], rule.value6)
        .Put(kPattern, FirstBytes(rule.pattern, rule.patternLength))
        .PutIf(hasSinglePort, kSinglePort, BytesOf(singlePort))
        .PutIf(!portList.empty(), kPortList, portList)
        .Put(kAction, toNoPort ? kActionNoPort : rule.action + 1)
        .Set();
}

void DeleteRules(Operation& op, Filter& cached) {
    for (; !cached.items.empty(); cached.items.pop_back(), --cached.header.ruleCount)
        op.At(BytesOf(cached.header.name), cached.items.size()).Put(kStatus, kDeleteRow).Set();
}

uint64_t KeyOf(const Filter& filter) {
    return BigEndian(BytesOf(filter.header.name));
}

// A filter that is added or removed is marked only where it shifts the place of another.
template <typename Filters>
void MarkIfFollowed(const Filter& filter, const Filters& others) {
    if (std::ranges::any_of(others, [&](const Filter& f) { return KeyOf(f) >= KeyOf(filter); }))
        changedFilters.set(filter.header.sequence);
}

void SetFilters(Operation& op, _FILTERCONFIG2& record) {
    auto& cached = op.Cached(&SessionCache::filters);
    std::vector<Filter> wanted = Unpack<Filter>(record.filters, record.count);
    for (const Filter& filter : wanted) {
        for (const FilterRule& rule : filter.items)
            Require(rule.patternLength <= sizeof(rule.pattern), swresult::kBadArgument);
    }
    if (cached.Holds(wanted))
        return;

    SortBy(wanted, KeyOf);
    Packer packer(record.filters);
    for (const Filter& filter : wanted)
        packer.Add(filter);

    const auto requireWhole = [&op](const Filter& filter) {
        const auto& leftOut = FindOrCreateCache(op.Session()).filtersWithPortsLeftOut;
        Require(!leftOut.contains(KeyOf(filter)), swresult::kOverflow);
    };
    const TableWriter<Filter> writer{
        .key = KeyOf,
        .remove =
            [&](Filter& filter) {
                requireWhole(filter);
                MarkIfFollowed(filter, wanted);
                DeleteRules(op, filter);
            },
        .write =
            [&](const Filter& filter, Filter* old) {
                if (old)
                    requireWhole(*old);
                MarkIfFollowed(filter, cached.rows);
                if (old)
                    DeleteRules(op, *old);
                int32_t number = 0;
                for (const FilterRule& rule : filter.items)
                    WriteRule(op, filter.header, ++number, rule);
            },
    };
    if (!std::exchange(changesUnfinished, true))
        changedFilters.reset();
    MergeRows(op, cached, wanted, writer);
    changesUnfinished = false;
    op.FinishWriting();
}

}  // namespace

const std::bitset<256>& ChangedFilters() {
    return changedFilters;
}

}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETFILTERS, _FILTERCONFIG2, GetFilters)
SWMGMT_OPERATION(SETFILTERS, _FILTERCONFIG2, SetFilters)

}  // namespace marquent
