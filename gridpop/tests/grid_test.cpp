#include "gridpop/tests/grid_test.h"

namespace marquent {
namespace {

std::vector<std::string> NamesIn(HGLOBAL block, size_t first, size_t count) {
    const LockedBlock lock(block);
    std::vector<std::string> names;
    for (size_t n = first; n < first + count; ++n)
        names.emplace_back(TextOf(lock.Array<const char>(n * kChartNameSize, kChartNameSize)));
    return names;
}

std::vector<float> FloatsIn(HGLOBAL block, size_t count) {
    const LockedBlock lock(block);
    std::vector<float> values;
    for (size_t n = 0; n < count; ++n)
        values.push_back(std::bit_cast<float>(static_cast<uint32_t>(
            ReadLittleEndian(lock.Data().subspan(n * sizeof(float), sizeof(float))))));
    return values;
}

}  // namespace

FakeChartProgram::FakeChartProgram()
    : m_window({.title = std::string(kChartProgram.title),
                .procedure = [this](HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
                    if (message != RegisterWindowMessage(kChartProgram.message))
                        return DefWindowProc(window, message, wParam, lParam);
                    CHARTREQ& request = *FarPtr<CHARTREQ>::FromParam(lParam).Get();
                    Received& each = received.emplace_back(Received{request});
                    if (request.hNames) {
                        each.names = NamesIn(request.hNames, 0, request.series);
                        each.groupNames = NamesIn(request.hGroupNames, 1, request.groups);
                        each.values =
                            FloatsIn(request.hValues, size_t{request.series} * request.groups);
                    }
                    if (request.wCmd == ChartCommand::Register)
                        request.wID = id;
                    return LRESULT{id != 0};
                }}) {}

}  // namespace marquent
