#pragma once

#include "swmgmt/numbering.h"
#include "swmgmt/request.h"
#include "swmgmt/session_cache.h"

namespace marquent::swmgmt {

// One call of an exported operation: where its requests go, its cache and how it is faring.
class Operation {
public:
    Operation(HWND window, CSNMPCOMM& session) : m_window(window), m_session(session) {}

    HWND Window() const { return m_window; }
    CSNMPCOMM& Session() const { return m_session; }

    // A request for the given instance. Without one, for scalars or a walk from index 0.
    template <typename... Parts>
    Request At(Parts... parts) {
        return AtInstance(Instance(parts...));
    }
    Request AtInstance(std::optional<std::string> instance) {
        return {{m_window, &m_session}, std::move(instance), m_acceptedSets};
    }
    // For a walk that starts before every possible row.
    Request Top() { return AtInstance(std::nullopt); }

    // What an earlier GET stored. Fails when there was none.
    template <typename Holder>
    auto& Cached(Holder SessionCache::*part) const {
        SessionCache* cache = FindCache(m_session);
        Require(cache && cache->*part, swresult::kNotRead);
        return *(cache->*part);
    }

    // Caches what `read` returns: a record, or the rows of a table. When the record overflows, the
    // earlier copy goes too: a SET must not act on a table of which the caller saw only a part.
    template <typename Part, typename Read>
    void Refresh(std::optional<Part> SessionCache::*part, Read read) {
        const int code = Attempt([&] {
            const auto& fresh = read();
            std::optional<Part>& cached = FindOrCreateCache(m_session).*part;
            if constexpr (Plain<Part>)
                cached = fresh;
            else
                cached.emplace().Assign(fresh);
        });
        if (SessionCache* cache = FindCache(m_session); cache && code == swresult::kOverflow)
            (cache->*part).reset();
        Check(code);
    }

    // Fails unless the switch has been identified.
    Numbering Numbers() const { return {Cached(&SessionCache::hardware).switchType}; }

    // Runs a step whose failure does not stop the operation but still becomes its result.
    template <typename Step>
    bool Tolerate(Step step) {
        const int code = Attempt(step);
        CheckNotStopped(code);
        if (code != swresult::kOk)
            m_toleratedFailures.push_back(code);
        return code == swresult::kOk;
    }
    size_t ToleratedFailures() const { return m_toleratedFailures.size(); }
    // Throws the first of them.
    void CheckTolerated() const;

    // Tells the user, once in this call, that the switch has more than the record holds and that
    // `what` is left out of it. The rest of the record and its SET are good.
    void ReportLeftOut(const std::string& what);

    // Raises the host's flags.
    void MarkChanged(bool major = false);
    // For a major change that the switch has taken: raises both flags, also should a later step
    // of the same call fail, since the switch has changed. Never for another call.
    void NoteMajorChange() { MarkChanged(true); }
    // Ends a SET: raises the flags if it has written something and nothing has failed.
    void FinishWriting(bool major = false);

private:
    HWND m_window;
    CSNMPCOMM& m_session;
    unsigned m_acceptedSets = 0;
    std::vector<int> m_toleratedFailures;
    bool m_reportedLeftOut = false;
};

// The record's next free entry, counted; null when the record is full, which is reported once as
// leaving out `what`.
template <typename Record, typename Entry, size_t kRoom>
Entry* AppendIfRoom(Operation& op, Record& record, Entry (&entries)[kRoom],
                    const std::string& what) {
    if (record.count >= kRoom) {
        op.ReportLeftOut(what);
        return nullptr;
    }
    return &Append(record, entries);
}

// The frame of an export: calls body(operation, arguments...) and returns its result code.
template <typename Body, typename... Arguments>
int Run(HWND window, CSNMPCOMM* session, Body body, Arguments... arguments) {
    return Attempt([&] {
        Require(session != nullptr, swresult::kBadArgument);
        Operation op(window, *session);
        body(op, arguments...);
        op.CheckTolerated();
    });
}

// The same for body(operation, record, arguments...).
template <typename Record, typename Body, typename... Arguments>
int RunOn(HWND window, CSNMPCOMM* session, Record* record, Body body, Arguments... arguments) {
    if (!record)
        return swresult::kBadArgument;
    return Run(window, session, [&](Operation& op) { body(op, *record, arguments...); });
}

}  // namespace marquent::swmgmt

// Defines an export that takes a record and nothing else. Record is a type, which cannot stand in
// parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define SWMGMT_OPERATION(name, Record, body)                               \
    extern "C" int name(HWND window, CSNMPCOMM* session, Record* record) { \
        return swmgmt::RunOn(window, session, record, swmgmt::body);       \
    }
// NOLINTEND(bugprone-macro-parentheses)
