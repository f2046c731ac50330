// The catalogue and the profiles in force, and the contexts that keep them from changing.
#include <list>
#include <set>

#include "host/objgate/objgate.h"
#include "host/objgate/profiles.h"

namespace marquent {
namespace {

struct Sources {
    std::vector<DefinitionFile> catalogue = ReadDefinitionFiles("mib", ".mib");
    std::vector<DefinitionFile> profiles = ReadDefinitionFiles("profiles", ".profile");
    // objhelp reads these again for each new catalogue.
    std::vector<DefinitionFile> templates = ReadDefinitionFiles("templates", ".template");

    bool operator==(const Sources&) const = default;
};

struct Edition {
    explicit Edition(Sources files)
        : sources(std::move(files)),
          catalogue(sources.catalogue),
          profiles(sources.profiles, catalogue) {
        catalogue.Problems().Print();
        profiles.Problems().Print();
    }

    Sources sources;
    Catalogue catalogue;
    Profiles profiles;
};

// Earlier editions are kept, since callers may still point into them.
std::list<Edition> g_editions;
std::set<uint32_t> g_contexts;
uint32_t g_lastContext = 0;

void TakeInChanges() {
    Sources sources;
    if (g_editions.empty() || g_editions.back().sources != sources)
        g_editions.emplace_back(std::move(sources));
}

const Edition& CurrentEdition() {
    if (g_editions.empty())
        TakeInChanges();
    return g_editions.back();
}

}  // namespace

const Catalogue& Catalogue::Current() {
    return CurrentEdition().catalogue;
}

const Profiles& Profiles::Current() {
    return CurrentEdition().profiles;
}

uint32_t hCreateMIBContext() {
    if (g_contexts.empty())
        TakeInChanges();
    if (Catalogue::Current().IsEmpty())
        return 0;
    g_lastContext = g_lastContext % INT32_MAX + 1;
    g_contexts.insert(g_lastContext);
    return g_lastContext;
}

void vDestroyMIBContext(uint32_t context) {
    g_contexts.erase(context);
}

int32_t hOpenMIBSession() {
    return static_cast<int32_t>(hCreateMIBContext());
}

void vCloseMIBSession(int32_t session) {
    vDestroyMIBContext(static_cast<uint32_t>(session));
}

}  // namespace marquent
