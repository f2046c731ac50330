#include "probewatch/client/client.h"

#include <set>

#include "host/seekkit/seekkit.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent::probewatch {
namespace {

// The longest value of any switch.
constexpr size_t kMaxValue = 80;

Operation OperationNamed(std::string_view word) {
    constexpr std::pair<std::string_view, Operation> kNames[] = {
        {"ADD", Operation::Add}, {"MODIFY", Operation::Modify}, {"DELETE", Operation::Delete}};
    for (const auto& [name, operation] : kNames) {
        if (EqualsIgnoreCase(word, name))
            return operation;
    }
    return Operation::Collect;
}

Row ReadRow(ConstBytes text, size_t columns) {
    Row row(columns);
    for (std::string& value : row) {
        value = TextOf(AsChars(text));
        text = SliceFrom(text, value.size() + 1);
    }
    return row;
}

std::vector<Row> ReadRows(HGLOBAL first, size_t columns) {
    std::vector<Row> rows;
    std::set<HGLOBAL> seen;
    for (HGLOBAL next = first; seen.insert(next).second;) {
        const LockedBlock block(next);
        const auto* header = block.As<ResultHeader>();
        if (!header)
            break;
        const ConstBytes text = block.Data().subspan(sizeof *header);
        const LockedBlock offsets(header->rowOffsets);
        for (const DWORD offset :
             offsets.Array<Unaligned<DWORD>>(rows.size() * sizeof(DWORD), header->rowCount))
            rows.push_back(ReadRow(SliceFrom(text, offset), columns));
        next = header->next;
    }
    return rows;
}

}  // namespace

std::optional<Request> RequestFromCommandLine(std::string_view commandLine) {
    const auto value = [&](char letter, size_t limit = kMaxValue) {
        std::string text;
        bGetCmdLineSwitch(commandLine, letter, limit, text);
        return text;
    };
    const auto copy = [&](char letter, std::span<char> field) {
        CopyText(field, value(letter, field.size() - 1));
    };
    // An index that wrapped round would name somebody else's row.
    bool numbersFit = true;
    const auto number = [&](char letter) {
        const int32_t given = LeadingInteger(value(letter));
        numbersFit &= given >= 0 && given <= UINT16_MAX;
        return static_cast<WORD>(given);
    };

    Request request{.interface = number('I'),
                    .index = number('i'),
                    .timeOut = number('t'),
                    .operation = OperationNamed(value('s'))};
    copy('u', request.dataSet);
    copy('f', request.file);
    copy('r', request.readCommunity);
    copy('w', request.writeCommunity);
    if (!numbersFit || !iTextToNetAddr(request.agent, value('n')))
        return std::nullopt;
    return request;
}

LRESULT SendRequest(HWND daemon, const Request& request) {
    if (!IsWindow(daemon))
        return kRefusedBadArguments;
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(request), kSharedBlock);
    if (!block)
        return kRefusedNoRequest;
    return SendMessage(daemon, RegisterWindowMessage(kAddRequestMessage), 0, block.Handle());
}

Answer ReadResponse(HGLOBAL response) {
    const LockedBlock lock(response);
    const auto* header = lock.As<Response>();
    if (!header)
        return {};
    const LockedBlock table(header->objects);
    const std::span<ObjectEntry> objects = table.Array<ObjectEntry>(0, header->objectCount);
    return {header->transaction,
            header->status,
            header->error,
            {objects.begin(), objects.end()},
            ReadRows(header->results, objects.size())};
}

}  // namespace marquent::probewatch
