#include "swmgmt/session_cache.h"

namespace marquent::swmgmt {
namespace {

void ShareWithHost(CSNMPCOMM& session, SessionCache& cache) {
    ForEachSessionOfHost(session, [&cache](CSNMPCOMM& other) {
        other.shadow = &cache;
        other.changedFlag = &cache.changedFlag;
        other.majorChangeFlag = &cache.majorChangeFlag;
    });
}

}  // namespace

void ForEachSessionOfHost(CSNMPCOMM& session, const std::function<void(CSNMPCOMM&)>& visit) {
    CSNMPCOMM* other = &session;
    while (other->nextSession)
        other = other->nextSession;
    for (; other; other = other->prevSession) {
        if (other->hostName == session.hostName)
            visit(*other);
    }
}

SessionCache* FindCache(CSNMPCOMM& session) {
    if (!session.shadow) {
        ForEachSessionOfHost(session, [&session](CSNMPCOMM& other) {
            if (other.shadow && !session.shadow)
                ShareWithHost(session, *static_cast<SessionCache*>(other.shadow));
        });
    }
    return static_cast<SessionCache*>(session.shadow);
}

SessionCache& FindOrCreateCache(CSNMPCOMM& session) {
    static std::list<SessionCache> caches;
    if (SessionCache* cache = FindCache(session))
        return *cache;
    ShareWithHost(session, caches.emplace_back());
    return caches.back();
}

}  // namespace marquent::swmgmt
