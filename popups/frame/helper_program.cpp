#include "popups/frame/helper_program.h"

#include "platform/system/files.h"

namespace marquent {

bool HelperProgram::Start() {
    constexpr std::chrono::milliseconds kTimeToAppear(20000);
    const auto found = [this] {
        m_window = FindWindow("", m_names.title);
        return Exists();
    };
    return found() || (WinExec(PlatformFile(m_names.file), "", SW_SHOWMINNOACTIVE) &&
                       WaitForIo(found, kTimeToAppear));
}

}  // namespace marquent
