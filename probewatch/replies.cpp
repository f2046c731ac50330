#include "probewatch/replies.h"

#include <algorithm>

#include "probewatch/log.h"

namespace marquent::probewatch {
namespace {

constexpr int64_t kTicksPerSecond = 100;

Error ErrorOf(const Slot& slot, const MibReply& reply) {
    if (!reply) {
        Log(IDS_LOG_NO_MEMORY);
        return Error::Unreadable;
    }
    if (reply.Succeeded())
        return Error::None;
    if (reply.Status() == XltrStatus::TimeOut)
        return Error::TimeOut;
    if (reply.Status() != XltrStatus::NoSuchName)
        return Error::Snmp;
    // That is also how an agent says that nothing comes after the rows that it has given.
    return slot.walkContinues || reply.RowCount() > 0 ? Error::None : Error::NoSuchName;
}

// If the agent does not say how long it has been up, times count from its start.
void TakeSysUpTime(Slot& slot, const MibReply& reply) {
    const MibValue upTime = reply.Value(0);
    if (reply.Status() == XltrStatus::Ok && upTime.Type() == FieldType::TimeTicks)
        slot.baseTime = static_cast<DWORD>(WallTime() - upTime.Integer() / kTicksPerSecond);
    else
        Log(IDS_LOG_NO_MEMORY);
    slot.sysUpTimePending = false;
    slot.state = SlotState::ToSend;
}

Row TextsOf(const MibRow& row, DWORD baseTime) {
    Row texts(row.size());
    for (size_t column = 0; column < texts.size(); ++column) {
        const MibValue value = row[column];
        texts[column] =
            value.Type() == FieldType::TimeTicks
                ? Format("%lu",
                         static_cast<unsigned long>(value.Integer() / kTicksPerSecond + baseTime))
                : vMIBValueToText(value);
    }
    return texts;
}

void NoteValueTypes(std::span<ObjectEntry> objects, const MibRow& row) {
    for (size_t column = 0; column < std::min(objects.size(), row.size()); ++column) {
        if (EqualsIgnoreCase(TextOf(objects[column].name), row.Name(column)))
            objects[column].valueType = static_cast<WORD>(row[column].Type());
    }
}

// A client learns of an object that some rows lack by its value type, which stays 0.
void NoteHoles(Slot& slot, const MibReply& reply) {
    for (const size_t column : reply.ColumnsWithHoles()) {
        if (std::ranges::count(slot.columnsWithHoles, column) == 0)
            slot.columnsWithHoles.push_back(column);
    }
    for (const size_t column : slot.columnsWithHoles) {
        if (column < slot.objects.size())
            slot.objects[column].valueType = 0;
    }
}

void TakeRows(Slot& slot, MibReply& reply) {
    Log(IDS_LOG_REPLY_SIZE, reply.RowCount(), reply.Template().Objects().size());
    NoteValueTypes(slot.objects, reply.Row(0));
    NoteHoles(slot, reply);
    std::vector<Row> rows;
    for (const MibRow& row : reply.Rows()) {
        rows.push_back(TextsOf(row, slot.baseTime));
        LogRow(IDS_LOG_REPLY_ROW, rows.size(), rows.back());
    }
    std::optional<ResultChain> results = ResultChain::Of(rows);
    if (!results) {
        Log(IDS_LOG_NO_MEMORY);
        return slot.Fail(Error::NoResultBlock);
    }
    slot.results = std::move(*results);
    slot.continuation.Reset(reply.TakeContinuation());
    slot.walkContinues = static_cast<bool>(slot.continuation);
    slot.state = SlotState::Answered;
}

}  // namespace

void TakeReply(Slot& slot, MibReply& reply) {
    if (IsTurnedAway(reply.Status())) {
        slot.continuation.Reset(reply.Release());
        slot.state = SlotState::ToSend;
    } else if (slot.sysUpTimePending) {
        TakeSysUpTime(slot, reply);
    } else if (const Error error = ErrorOf(slot, reply); error != Error::None) {
        slot.Fail(error);
    } else if (slot.IsSet()) {
        slot.state = ++slot.stepsDone < slot.steps.size() ? SlotState::ToSend : SlotState::Answered;
    } else {
        TakeRows(slot, reply);
    }
}

}  // namespace marquent::probewatch
