// The entries of a service-template library, such as taskshape.
#pragma once

#include "platform/system/bytes.h"

namespace marquent {

// iInitSvcTemplate: 0 when ready. Below 0 fails the translator's open; above 0 lets it go on
// without templates. Every translator calls it once, and iFreeSvcTemplate when it closes.
using InitSvcTemplateEntry = int();
using FreeSvcTemplateEntry = int();

// iGetServiceTemplate: the descriptors of a template, and the memory that their identifier offsets
// count from. Both stay valid until the library is released. Below 0: there is no such template.
inline constexpr WORD kSnmpTemplates = 1;
using GetServiceTemplateEntry = int(WORD family, WORD id, Bytes& descriptors, Bytes& base);

}  // namespace marquent
