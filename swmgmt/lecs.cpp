// The LAN emulation configuration server: its settings, its ELANs, their servers and its policies.
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr Table kElans{"1.3.6.1.4.1.353.5.3.2.2.2.1."};
constexpr Column kElanIndex = kElans[1];
constexpr Column kElanName = kElans[2].Octets(32);
constexpr Column kElanStatus = kElans[6];

// By ELAN and server.
constexpr Table kServers{"1.3.6.1.4.1.353.5.3.2.2.3.1."};
constexpr Column kServerIndex = kServers[1];
constexpr Column kServerAddress = kServers[2].Octets(kAtmAddressSize);
constexpr Column kServerStatus = kServers[3];

constexpr Table kLecs{"1.3.6.1.4.1.353.5.3.2.3.1.2.1."};
constexpr Column kLecsAddress3 = kLecs[3].Octets(kAtmAddressSize);
constexpr Column kLecsAddress4 = kLecs[4].Octets(kAtmAddressSize);
constexpr Column kLecsAddress5 = kLecs[5].Octets(kAtmAddressSize);
constexpr Column kLecsTime = kLecs[7].As(Tag::TimeTicks);
constexpr Column kLecsStatus = kLecs[10];

void GetElans(Operation& op, LECS_ATMF_ELAN_CFG& record) {
    record = {};
    op.Refresh(&SessionCache::lecsElans, [&] {
        for (const Reply& row :
             op.At().Walk({kElanIndex, kElanName, kElanStatus, kElans[4], kElans[5], kElans[3]})) {
            LecsElan& elan = Append(record, record.elans);
            elan.index = row[kElanIndex] - 1u;
            elan.nameLength = row.CopyTo(kElanName, elan.name);
            elan.active = IsActive(row[kElanStatus]);
            elan.value4 = row[kElans[4]] - 1u;
            elan.value5 = row[kElans[5]] - 1u;
            elan.value3 = row[kElans[3]] - 1u;
        }
        return Used(record.elans, record.count);
    });
}

void WriteElan(Operation& op, const LecsElan& elan) {
    Request row = op.At(elan.index + 1);
    row.Put(kElanStatus, elan.active ? kCreateAndGo : kCreateAndWait)
        .Put(kElans[4], elan.value4 + 1)
        .Put(kElans[5], elan.value5 + 1)
        .Put(kElans[3], elan.value3 + 1)
        .Set();
    // The switch has taken the row, whatever becomes of its name.
    op.NoteMajorChange();
    row.Put(kElanName, FirstBytes(elan.name, elan.nameLength)).Set();
}

void SetElans(Operation& op, LECS_ATMF_ELAN_CFG& record) {
    auto& cached = op.Cached(&SessionCache::lecsElans);
    const auto wanted = Used(record.elans, record.count);
    for (const LecsElan& elan : wanted)
        Require(elan.nameLength <= sizeof(elan.name), swresult::kBadArgument);

    const TableWriter<LecsElan> writer{
        .key = [](const LecsElan& elan) { return elan.index; },
        .remove = [&](LecsElan& elan) { op.At(elan.index + 1).Put(kElanStatus, kDestroy).Set(); },
        .write = [&](const LecsElan& elan, LecsElan*) { WriteElan(op, elan); },
    };
    MergeRows(op, cached, wanted, writer);
    op.FinishWriting();
}

void GetServers(Operation& op, LECS_ATMF_LES_CFG_& record) {
    record = {};
    op.Refresh(&SessionCache::lecsServers, [&] {
        for (const Reply& elan : op.At().Walk({kElanIndex})) {
            for (const Reply& row :
                 op.At(elan[kElanIndex]).WalkBelow({kServerIndex, kServerStatus, kServerAddress})) {
                LecsServer& server = Append(record, record.servers);
                server.lesIndex = row[kServerIndex] - 1u;
                server.elanIndex = elan[kElanIndex] - 1u;
                server.active = IsActive(row[kServerStatus]);
                row.CopyTo(kServerAddress, server.address);
            }
        }
        return Used(record.servers, record.count);
    });
}

void SetServers(Operation& op, LECS_ATMF_LES_CFG_& record) {
    const auto rowOf = [&op](const LecsServer& server) {
        return op.At(server.elanIndex + 1, server.lesIndex + 1);
    };
    const TableWriter<LecsServer> writer{
        .key = [](const LecsServer& s) { return uint64_t{s.elanIndex} << 16 | s.lesIndex; },
        .remove =
            [&](LecsServer& server) {
                op.Tolerate([&] { rowOf(server).Put(kServerStatus, kDestroy).Set(); });
            },
        .write =
            [&](const LecsServer& server, LecsServer*) {
                rowOf(server)
                    .Put(kServerStatus, server.active == 1 ? kCreateAndGo : kCreateAndWait)
                    .Put(kServerAddress, server.address)
                    .Set();
            },
    };
    MergeRows(op, op.Cached(&SessionCache::lecsServers), Used(record.servers, record.count),
              writer);
    op.FinishWriting();
}

void GetSettings(Operation& op, LECS_ATMF_LECS_CONFIG_& record) {
    record = {};
    op.Refresh(&SessionCache::lecsSettings, [&] {
        for (const Reply& row : op.At().Walk({kLecs[1], kLecs[9], kLecsAddress3, kLecsAddress4,
                                              kLecsAddress5, kLecsTime, kLecs[8], kLecs[6]})) {
            // The record holds the first server. A switch may have more, which are not shown.
            if (record.count == std::size(record.settings))
                break;
            LecsSettings& lecs = Append(record, record.settings);
            lecs.index = row[kLecs[1]] - 1u;
            lecs.flag9 = row[kLecs[9]] == 1;
            row.CopyTo(kLecsAddress3, lecs.address3);
            row.CopyTo(kLecsAddress4, lecs.address4);
            row.CopyTo(kLecsAddress5, lecs.address5);
            lecs.value7 = row[kLecsTime];
            lecs.flag8 = row[kLecs[8]] == 2;
            lecs.value6 = row[kLecs[6]] - 1u;
        }
        return Used(record.settings, record.count);
    });
}

void WriteSettings(Operation& op, const LecsSettings& lecs) {
    // A server is always sent its row twice.
    for (int round = 0; round < 2; ++round) {
        op.At(lecs.index + 1)
            .Put(kLecs[9], OneIf(lecs.flag9))
            .Put(kLecsAddress3, lecs.address3)
            .Put(kLecsAddress4, lecs.address4)
            .Put(kLecsStatus, kCreateAndGo)
            .Set();
    }
}

void SetSettings(Operation& op, LECS_ATMF_LECS_CONFIG_& record) {
    const TableWriter<LecsSettings> writer{
        .key = [](const LecsSettings& lecs) { return lecs.index; },
        .remove =
            [&](LecsSettings& lecs) {
                op.Tolerate([&] { op.At(lecs.index + 1).Put(kLecsStatus, kDestroy).Set(); });
            },
        .write = [&](const LecsSettings& lecs, LecsSettings*) { WriteSettings(op, lecs); },
    };
    MergeRows(op, op.Cached(&SessionCache::lecsSettings), Used(record.settings, record.count),
              writer);
    op.FinishWriting();
}

template <auto kPart>
constexpr auto Keep =
    [](Operation& op, const auto& record) { FindOrCreateCache(op.Session()).*kPart = record; };

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

using swmgmt::SessionCache;

SWMGMT_OPERATION(GETLANEELANINFO, LECS_ATMF_ELAN_CFG, GetElans)
SWMGMT_OPERATION(SETLANEELANINFO, LECS_ATMF_ELAN_CFG, SetElans)
SWMGMT_OPERATION(GETLANELESINFO, LECS_ATMF_LES_CFG_, GetServers)
SWMGMT_OPERATION(SETLANELESINFO, LECS_ATMF_LES_CFG_, SetServers)
SWMGMT_OPERATION(GETLANELECSINFO, LECS_ATMF_LECS_CONFIG_, GetSettings)
SWMGMT_OPERATION(SETLANELECSINFO, LECS_ATMF_LECS_CONFIG_, SetSettings)

// The switch has no tables for the policies and the TLVs. Record is a type.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KEPT_RECORD(get, set, Record, part)                  \
    SWMGMT_OPERATION(get, Record, Keep<&SessionCache::part>) \
    int set(HWND, CSNMPCOMM*, Record*) {                     \
        return swresult::kOk;                                \
    }
// NOLINTEND(bugprone-macro-parentheses)

KEPT_RECORD(GETLANEPOLICYINFO, SETLANEPOLICYINFO, LECS_ATMF_POLICY_CFG_, policy)
KEPT_RECORD(GETLANEPOLICYATMINFO, SETLANEPOLICYATMINFO, LECS_ATMF_ASSIGNBY_ATM_CFG_, policyByAtm)
KEPT_RECORD(GETLANEPOLICYMACINFO, SETLANEPOLICYMACINFO, LECS_ATMF_ASSIGNBY_MAC_CFG_, policyByMac)
KEPT_RECORD(GETLANEPOLICYRDINFO, SETLANEPOLICYRDINFO, LECS_ATMF_ASSIGNBY_RD_CFG_,
            policyByRouteDescriptor)
KEPT_RECORD(GETLANETLVINFO, SETLANETLVINFO, LECS_ATMF_TLV_CFG_, tlv)

}  // namespace marquent
