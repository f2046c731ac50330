// The service templates that blocks name by id: the contents of the templates/*.template files.
// docs/catalogue.md describes them.
#pragma once

#include "host/objgate/catalogue.h"
#include "platform/system/bytes.h"

namespace marquent {

class TemplateStore {
public:
    // A later template replaces an earlier one with the same id. One with a mistake in any of its
    // lines is left out and noted in Problems().
    TemplateStore(std::span<const DefinitionFile> files, const Catalogue& catalogue);

    // The shipped templates and the platform directory's, read again whenever the catalogue has
    // been. It stays valid for the life of the process.
    static TemplateStore& Current();

    // Empty for an unknown id.
    Bytes Find(WORD id);
    const DefinitionProblems& Problems() const { return m_problems; }

private:
    std::map<WORD, std::vector<BYTE>> m_templates;
    DefinitionProblems m_problems;
};

}  // namespace marquent
