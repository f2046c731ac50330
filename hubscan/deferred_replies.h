// Table replies that are put aside until the devices in their rows have said what they are.
//
// Each lies in a temporary file, private to the user: a 16-bit length, and that much of the block,
// up to the end of its last row and without its community.
#pragma once

#include <vector>

#include "host/objhelp/reply.h"
#include "hubscan/trace.h"

namespace marquent::hubscan {

class DeferredReplies {
public:
    explicit DeferredReplies(const Trace& trace) : m_trace(trace) {}
    DeferredReplies(const DeferredReplies&) = delete;
    DeferredReplies& operator=(const DeferredReplies&) = delete;
    ~DeferredReplies() { RemoveAll(); }

    bool IsEmpty() const { return m_files.empty(); }

    bool bDeferReply(const MibReplyView& reply);
    // Takes the newest off the stack, which must not be empty. False if it cannot be read back.
    OwnedRequest TakeNewest();
    void RemoveAll();

private:
    const Trace& m_trace;
    std::vector<std::string> m_files;
};

}  // namespace marquent::hubscan
