#include "swpoll/zephyr_object.h"

#include "platform/system/text.h"
#include "swpoll/dovetap_row.h"

namespace marquent::swpoll {
namespace {

constexpr WORD kRowActive = 1;

std::string StatusWord(DtState state) {
    return state == DtState::Enabled ? "enable" : "disable";
}

DovetapRow DovetapRowOf(const FieldRow& row) {
    return {row.Long("Index"),
            static_cast<DtType>(row.Word("Type")),
            row.Octets("Expr", DovetapRow::kExpressionRoom),
            row.Octets("MonPort", DovetapRow::kMonitorPortRoom),
            static_cast<DtState>(row.Word("AdminStatus")),
            row.Word("RowStatus") == kRowActive};
}

}  // namespace

CZephyrObject::CZephyrObject(JobTable& jobs, WORD jobId)
    : CSwitchObject(jobs, jobId),
      m_getOne(LeadingInteger(bReadIniValue("General", "ZephyrGetOne", "0")) != 0) {}

void CZephyrObject::Read() {
    const ReadRequest table{
        .message = "wm_DTObj",
        .section = "DOVETAP",
        .kind = m_getOne ? RequestKind::Get : RequestKind::Walk,
        .instance = MibInstance::AtIndex(m_getOne ? 1 : 0),
        .mayBeAbsent = true,
        .needed = {"Index", "Type", "Expr", "MonPort", "AdminStatus", "RowStatus"}};
    ReadRows(table, [this](const Rows& rows) {
        ReadRows(
            {"wm_SwpollGetGblInfo", "GBLINFO", RequestKind::Get},
            [this, result = BuildResult(rows), room = rows.size() + 1](const Rows& global) mutable {
                result.globalStatus = static_cast<DtState>(global.at(0).Word("Status"));
                result.tableSize = global.at(0).Word("TblMaxSize");
                FinishRead(result, room);
            });
    });
}

DtGroupContents CZephyrObject::BuildResult(const Rows& rows) const {
    DtGroupContents result;
    for (const FieldRow& fields : rows) {
        if (const DovetapRow row = DovetapRowOf(fields); row.type != DtType::None)
            result.entries.push_back(vDecodeDovetapRow(row, EncodeFactor()));
    }
    return result;
}

// The switch gives a row that is created at index 0 the next free number.
void CZephyrObject::Write() {
    std::vector<SetRequest> requests;
    for (const DtEntry& entry : Input().entries) {
        std::string refusal;
        const std::optional<DovetapRow> row = vEncodeDovetapRow(entry, EncodeFactor(), refusal);
        if (!row)
            return RefuseEntry(entry, refusal);
        requests.push_back({"wm_SwpollAddRow",
                            {{"kxDtConfType", std::string(DtTypeName(row->type))},
                             {"kxDtConfMonPort", vBytesToHex(row->monitorPorts)},
                             {"kxDtConfExpression", vBytesToHex(row->expression)},
                             {"kxDtConfAdminStatus", StatusWord(row->adminStatus)},
                             {"kxDtConfRowStatus", "createAndGo"}},
                            MibInstance::AtIndex(m_getOne ? 1 : 0)});
    }
    SetAndFinish(std::move(requests));
}

void CZephyrObject::Remove() {
    std::vector<SetRequest> requests;
    for (const DtEntry& entry : Input().entries) {
        const Assignment change = entry.removeMode == kSwitchInsteadOfDestroy
                                      ? Assignment{"kxDtConfAdminStatus", StatusWord(entry.state)}
                                      : Assignment{"kxDtConfRowStatus", "destroy"};
        requests.push_back({"wm_SwpollDestroyRow", {change}, MibInstance::AtIndex(entry.index)});
    }
    SetAndFinish(std::move(requests));
}

void CZephyrObject::SetAndFinish(std::vector<SetRequest> requests) {
    SetInTurn(std::move(requests), [this] {
        FinishWith({"wm_SwpollSetGblInfo", {{"kxDtStatus", StatusWord(Input().globalStatus)}}});
    });
}

}  // namespace marquent::swpoll
