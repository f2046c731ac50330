#include "swmgmt/session_cache.h"

namespace marquent::swmgmt {
namespace {

// One for each host. They last until the library is unloaded.
std::list<SessionCache> caches;

SessionCache* CacheOf(void* shadow) {
    const auto found = std::ranges::find_if(
        caches, [shadow](const SessionCache& cache) { return &cache.block == shadow; });
    return found != caches.end() ? &*found : nullptr;
}

void ShareWithHost(CSNMPCOMM& session, SessionCache& cache) {
    ForEachSessionOfHost(session, [&cache](CSNMPCOMM& other) {
        other.shadow = &cache.block;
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
                ShareWithHost(session, *CacheOf(other.shadow));
        });
    }
    return CacheOf(session.shadow);
}

SessionCache& FindOrCreateCache(CSNMPCOMM& session) {
    if (SessionCache* cache = FindCache(session))
        return *cache;
    ShareWithHost(session, caches.emplace_back());
    return caches.back();
}

}  // namespace marquent::swmgmt
