// The service-template library that the translator loads by name. The templates themselves are
// objhelp's, which needs them too, to read the blocks that come back.
#include "host/objgate/objgate.h"
#include "host/objhelp/template_store.h"
#include "host/xltr/template_library.h"
#include "host/xltr/xltr_status.h"
#include "platform/system/module.h"

namespace marquent {
namespace {

constexpr int kGoOnWithoutTemplates = 1;

// One for each open translator, so that no template changes under a request in flight.
std::vector<uint32_t> g_contexts;

}  // namespace

MARQUENT_EXPORT int iInitSvcTemplate() {
    const uint32_t context = hCreateMIBContext();
    if (context == 0)
        return kGoOnWithoutTemplates;
    g_contexts.push_back(context);
    return 0;
}

MARQUENT_EXPORT int iFreeSvcTemplate() {
    if (!g_contexts.empty()) {
        vDestroyMIBContext(g_contexts.back());
        g_contexts.pop_back();
    }
    return 0;
}

MARQUENT_EXPORT int iGetServiceTemplate(WORD family, WORD id, Bytes& descriptors, Bytes& base) {
    descriptors = base = family == kSnmpTemplates ? TemplateStore::Current().Find(id) : Bytes{};
    return base.empty() ? -static_cast<int>(XltrStatus::NoTemplate) : 0;
}

static_assert(std::is_same_v<decltype(iInitSvcTemplate), InitSvcTemplateEntry>);
static_assert(std::is_same_v<decltype(iFreeSvcTemplate), FreeSvcTemplateEntry>);
static_assert(std::is_same_v<decltype(iGetServiceTemplate), GetServiceTemplateEntry>);

}  // namespace marquent
