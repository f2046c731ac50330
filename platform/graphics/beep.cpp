/*
 * Beeps through the display if there is one, and otherwise rings only a real terminal, so that
 * redirected error output gets no stray bell character.
 */
#include "platform/graphics/beep.h"

#include <unistd.h>

#include <cstdio>

#include "platform/graphics/screen.h"

namespace marquent {

void MessageBeep(WORD /*kind*/) {
    if (HasScreen())
        CurrentDisplay()->Beep();
    else if (::isatty(STDERR_FILENO))
        std::fputc('\a', stderr);
}

}  // namespace marquent
