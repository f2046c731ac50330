#pragma once

#include "swpoll/filters.h"

namespace marquent::swpoll {

// The section of SWPOLL.INI with a type's templates; null if the type has none.
const char* TemplateSectionOf(DtType type);

bool HasTemplateSection(const char* section);

// Nothing if the section has no templates, too many, or one that cannot be read.
std::optional<std::vector<FilterGroup>> hReadFilterTemplates(const char* section);

}  // namespace marquent::swpoll
