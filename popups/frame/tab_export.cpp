/*
 * Asks where to save, then writes the file if a path was chosen.
 */
#include "popups/frame/tab_export.h"

#include "platform/graphics/prompts.h"
#include "platform/system/files.h"
#include "platform/system/message_box.h"

namespace marquent {

void SaveTabFile(HWND popup, const std::string& title, std::string initialName,
                 const std::function<std::string()>& contents) {
    const std::optional<std::string> path =
        GetSaveFileName(popup, {title, std::move(initialName), "TAB", "Tab Files (*.TAB)"});
    // The popup can be closed while the dialog is open, so IsWindow is asked before contents()
    // runs.
    if (path && IsWindow(popup) && !ReplaceFile(*path, contents()))
        MessageBox(popup, "Failed to write " + *path + ".", title, MB_OK | MB_ICONSTOP);
}

}  // namespace marquent
