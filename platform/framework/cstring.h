#pragma once

#include <string>

namespace marquent {

// The framework's string class. The standard one does all that our callers ask of it; its stored
// form is CArchive's business.
using CString = std::string;

}  // namespace marquent
