#include "probewatch/object_list.h"

#include "platform/system/text.h"

namespace marquent::probewatch {

ObjectList ReadObjectList(const CINIEntry& file, std::string_view section, size_t limit) {
    ObjectList list;
    const int count = file.Integer(section, "ObjectCount");
    for (int n = 0; n < count; ++n) {
        ObjectEntry& entry = list.entries.emplace_back();
        CopyText(entry.name, file.Text(section, Format("O%d", n)));
        CopyText(entry.label, file.Text(section, Format("I%d", n)));
        if (!AppendLine(list.names, TextOf(entry.name), limit))
            return {};
    }
    return list;
}

bool AppendLine(std::string& lines, std::string_view line, size_t limit) {
    const std::string_view separator = lines.empty() ? "" : "\n";
    if (line.empty() || lines.size() + separator.size() + line.size() > limit)
        return false;
    lines.append(separator).append(line);
    return true;
}

}  // namespace marquent::probewatch
