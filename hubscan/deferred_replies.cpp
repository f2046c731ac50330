#include "hubscan/deferred_replies.h"

#include <algorithm>

namespace marquent::hubscan {
namespace {

using Length = Unaligned<WORD>;

std::string StoredForm(const MibReplyView& reply) {
    XLTRREQUEST header = reply.Header();
    std::ranges::fill(header.community, '\0');
    // What there was to say about its status has been said.
    header.status = XltrStatus::Ok;

    std::string block(AsChars(BytesOf(header)));
    block.resize(kRequestDataOffset);
    block += AsChars(reply.Prefix());
    block +=
        AsChars(reply.ValueArea().first(reply.RowCount() * iGetTemplateRowSize(reply.Template())));

    const Length length{static_cast<WORD>(block.size())};
    return std::string(AsChars(BytesOf(length))) + block;
}

OwnedRequest BlockFrom(ConstBytes stored) {
    const Length* length = ViewAs<Length>(stored);
    if (!length || *length < kRequestDataOffset || stored.size() != sizeof(Length) + *length)
        return {};
    return OwnedRequest(OwnedBlock::CopyOf(stored.subspan(sizeof(Length))).Release());
}

}  // namespace

bool DeferredReplies::bDeferReply(const MibReplyView& reply) {
    const std::optional<std::string> file = GetTempFileName("REP");
    if (!file)
        return false;
    m_trace.Write(TraceGroup::Requests, "\nWriting to " + *file + "\n");
    if (!AppendToFile(*file, StoredForm(reply))) {
        RemoveFile(*file);
        return false;
    }
    m_files.push_back(*file);
    return true;
}

OwnedRequest DeferredReplies::TakeNewest() {
    const std::string file = std::move(m_files.back());
    m_files.pop_back();
    m_trace.Write(TraceGroup::Requests, "\nReading from " + file + "\n");
    const std::string stored = ReadFile(file, sizeof(Length) + UINT16_MAX).value_or("");
    RemoveFile(file);
    return BlockFrom(BytesOfText(stored));
}

void DeferredReplies::RemoveAll() {
    for (const std::string& file : m_files)
        RemoveFile(file);
    m_files.clear();
}

}  // namespace marquent::hubscan
