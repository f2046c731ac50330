// The trace files in the current directory, which the setting "Trace" switches on.
#pragma once

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

// Appends to ndtopo.log if Trace is 2. It never delivers messages.
void vTraceLine(std::string_view text);

// Each appends to ndtopo.txt unless Trace is 0.
void PrintAllNmm(const NmmList& list);
void vDumpNodeResult(HGLOBAL result);

}  // namespace marquent::meshmap
