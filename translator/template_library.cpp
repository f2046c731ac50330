/*
 * Loads a service template DLL by binding three named entry points, and keeps the DLL and its
 * pointers only if its init call returns 0.
 */
#include "translator/template_library.h"

int marquent::NULLFUNCTION() {
    return -1;
}

namespace marquent::xltr {

int TemplateLibrary::Load(std::string_view fileName) {
    LoadedLibrary library(fileName.empty() ? "TASKSHAPE.DLL" : fileName);
    InitSvcTemplateEntry* init = nullptr;
    FreeSvcTemplateEntry* release = nullptr;
    GetServiceTemplateEntry* get = nullptr;
    const bool complete = library.Bind(init, "iInitSvcTemplate") &&
                          library.Bind(release, "iFreeSvcTemplate") &&
                          library.Bind(get, "iGetServiceTemplate");
    // A missing entry point gives -1 here, which fails the open.
    const int result = complete ? init() : NULLFUNCTION();
    if (result == 0) {
        m_library = std::move(library);
        m_free = release;
        m_get = get;
    }
    return result;
}

XltrStatus TemplateLibrary::Find(WORD id, Bytes& descriptors, Bytes& base) const {
    const int result = m_get ? m_get(kSnmpTemplates, id, descriptors, base) : NULLFUNCTION();
    if (result >= 0)
        return XltrStatus::Ok;
    // A small negative result is a negated status: -5 becomes status 5, while -256 is below the
    // range and becomes NoTemplate.
    return result >= -UINT8_MAX ? static_cast<XltrStatus>(-result) : XltrStatus::NoTemplate;
}

}  // namespace marquent::xltr
