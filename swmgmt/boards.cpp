/*
 * Finds the board that a switch reports by comparing a component's type with an identifier built
 * for each entry of a table. FindBoard first has LooksLikeBoard check the length, then
 * MatchesIdentifier the content, and both cut the received bytes at the first zero. The table is
 * constant, so a pointer handed out stays valid.
 */
#include "swmgmt/boards.h"

#include <algorithm>
#include <string>

#include "host/mgmtwire/mgmtwire.h"
#include "platform/system/text.h"

namespace marquent::swmgmt {
namespace {

using enum BoardQuirk;

// clang-format off
constexpr Board kBoards[] = {
    // number, class, option, ports, code, port types
    {478, 2, true,  24, 46, {1, 22, 3}, FixedSettings},
    {130, 2, true,  24, 46, {3, 3, 1},  FixedSettings},
    {432, 2, true,   8, 32, {1},        MediumByVariant},
    {378, 2, true,   8, 32, {1},        MediumByVariant},
    {431, 2, false, 16, 16, {1}},
    {375, 2, false, 16, 16, {1}},
    {527, 2, false, 10, 23, {1, 9, 3}},
    {519, 2, false,  4, 25, {3}},
    {520, 2, false,  4, 25, {3}},
    {507, 2, false, 10, 19, {1, 9, 4}},
    {517, 2, false,  8, 18, {2}},
    {380, 2, false, 12, 26, {2}},
    {545, 2, false,  4, 27, {2}},
    {428, 1, false,  2, 50, {4}},
    {433, 1, false,  2, 51, {3}},
    {436, 1, false,  4, 59, {3}},
    {389, 1, false,  4, 59, {3}},
    {435, 1, false,  4, 60, {4}},
    {376, 1, false,  4, 60, {4}},
    {442, 1, true,   4, 44, {4, 5, 1}},
    {377, 1, true,   4, 44, {4, 5, 1}},
    {439, 1, true,   2, 41, {3}},
    {438, 1, true,   2, 40, {3}},
    {441, 1, true,   4, 43, {3, 5, 1}},
    {533, 1, true,   4, 43, {3, 5, 1}},
    {426, 4, false,  4, 20, {1}},
    {427, 4, true,   4, 36, {1}},
    {429, 4, false,  4, 68, {2}},
    {430, 4, true,   4, 84, {0}},
    {382, 4, true,   8, 37, {1}},
    {562, 4, true,   8, 37, {1}},
    {381, 4, false,  8, 21, {1}},
    {563, 4, false,  8, 21, {1}},
};
// clang-format on

std::string TypeName(const Board& board) {
    return "1.3.6.1.4.1.45.1.6.1.3.6." + std::to_string(board.number) + '.';
}

std::string_view UpToZero(std::span<const uint8_t> bytes) {
    return TextOf(AsChars(bytes));
}

}  // namespace

// An empty or shortened identifier matches too, as any beginning will do. A caller that needs
// equality must also check the length.
bool MatchesIdentifier(std::span<const uint8_t> received, const char* name) {
    return std::string_view(OBJECTSTRINGTOOBJECTID(name)).starts_with(UpToZero(received));
}

// The first board stands for all of them, which works only while all their types have identifiers
// of the same length.
bool LooksLikeBoard(std::span<const uint8_t> componentType) {
    const std::string_view sample = OBJECTSTRINGTOOBJECTID(TypeName(kBoards[0]).c_str());
    return UpToZero(componentType).size() == sample.size();
}

const Board* FindBoard(std::span<const uint8_t> componentType) {
    // With equal lengths, a match of the beginning is a match of the whole. Without this check an
    // empty type would be taken for the first entry, number 478.
    if (!LooksLikeBoard(componentType))
        return nullptr;
    const Board* found = std::ranges::find_if(kBoards, [componentType](const Board& board) {
        return MatchesIdentifier(componentType, TypeName(board).c_str());
    });
    return found == std::end(kBoards) ? nullptr : found;
}

}  // namespace marquent::swmgmt
