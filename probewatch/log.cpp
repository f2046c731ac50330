#include "probewatch/log.h"

#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/message_box.h"
#include "probewatch/client/client.h"
#include "probewatch/ini_entry.h"

namespace marquent::probewatch {
namespace {

constexpr size_t kMaxLogPath = 254;
constexpr size_t kMaxObjectsText = 511;
constexpr std::string_view kSeparator = ", ";

std::string logPath;

}  // namespace

void OpenLog() {
    const std::string name = CINIEntry().Text("Log", "LogFile");
    logPath = name.empty() ? "" : PlatformPath(name, kMaxLogPath);
}

bool IsLogging() {
    return !logPath.empty();
}

void AppendToLog(const std::string& text) {
    const std::tm time = LocalTime(WallTime());
    AppendToFile(logPath,
                 Format("%02d:%02d:%02d\t", time.tm_hour, time.tm_min, time.tm_sec) + text);
}

void LogRow(TextId id, size_t number, std::span<const std::string> values) {
    if (IsLogging())
        Log(id, number, Join(values, kSeparator));
}

void LogResponse(HGLOBAL response) {
    const Answer answer = ReadResponse(response);
    Log(IDS_LOG_RESPONSE, answer.transaction, static_cast<int>(answer.status),
        static_cast<int>(answer.error));
    if (answer.status == Status::Failed)
        return;

    std::vector<std::string> objects;
    for (const ObjectEntry& object : answer.objects)
        objects.push_back(std::string(TextOf(object.name)) + "=" +
                          std::string(TextOf(object.label)));
    Log(IDS_LOG_RESPONSE_OBJECTS, objects.size(),
        Join(objects, kSeparator).substr(0, kMaxObjectsText));
    for (size_t row = 0; row < answer.rows.size(); ++row)
        LogRow(IDS_LOG_RESPONSE_ROW, row + 1, answer.rows[row]);
}

bool ShowError(TextId id) {
    MessageBox({}, LoadString(id), LoadString(IDS_TITLE), MB_ICONERROR);
    return false;
}

}  // namespace marquent::probewatch
