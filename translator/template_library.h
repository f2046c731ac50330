#pragma once

#include "host/xltr/template_library.h"
#include "translator/translator.h"

namespace marquent::xltr {

// The library that hands out service templates by id.
class TemplateLibrary {
public:
    TemplateLibrary() = default;
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;
    ~TemplateLibrary() { m_free(); }

    // Below 0 fails the open. Above 0 the library has declined, and every lookup fails.
    int Load(std::string_view fileName);

    XltrStatus Find(WORD id, Bytes& descriptors, Bytes& base) const;

private:
    LoadedLibrary m_library;
    FreeSvcTemplateEntry* m_free = NULLFUNCTION;
    GetServiceTemplateEntry* m_get = nullptr;
};

}  // namespace marquent::xltr
