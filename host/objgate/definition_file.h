// The syntax that the catalogue, the agent profiles and the service templates share: lines of
// words, with "quotes" around blanks, # before a comment and \ at the end of a continued line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace marquent {

struct DefinitionFile {
    std::string name;
    std::string text;

    bool operator==(const DefinitionFile&) const = default;
};

// The files that ListPlatformFiles names, in its order.
std::vector<DefinitionFile> ReadDefinitionFiles(std::string_view folder,
                                                std::string_view extension);

// What a parser throws at a line that it cannot use.
class DefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words of one line, which a parser takes out one by one.
class DefinitionLine {
public:
    DefinitionLine(std::string place, std::vector<std::string> words)
        : m_place(std::move(place)), m_words(std::move(words)) {}

    const std::string& Place() const { return m_place; }  // "file:line"
    bool AtEnd() const { return m_words.empty(); }

    // The first word left. `what` names it in the error if there is none.
    std::string Take(std::string_view what);
    // These find their word anywhere in the line: `flag`, or `key=value`.
    bool TakeFlag(std::string_view flag);
    std::optional<std::string> TakeOption(std::string_view key);
    std::string TakeRequiredOption(std::string_view key);
    uint16_t TakeWordOption(std::string_view key);  // 0 if absent
    // Throws if a word is left.
    void ExpectEnd() const;

private:
    std::string m_place;
    std::vector<std::string> m_words;
};

// A line at the margin, and the indented lines below it.
struct Definition {
    DefinitionLine head;
    std::vector<DefinitionLine> members;
};

// The mistakes found in a set of files, each as "file:line: what".
class DefinitionProblems {
public:
    // Runs `parse`, which must use up the line, and notes what it throws. True if all went well.
    bool Check(DefinitionLine& line, const std::function<void()>& parse);
    void Add(std::string_view place, std::string_view what);

    const std::vector<std::string>& All() const { return m_problems; }
    void Print() const;

private:
    std::vector<std::string> m_problems;
};

std::vector<Definition> SplitDefinitions(std::span<const DefinitionFile> files,
                                         DefinitionProblems& problems);

// A decimal number, or a hexadecimal one after "0x", that is all of `text`.
std::optional<int64_t> ParseNumber(std::string_view text);
// The same within limits, or a DefinitionError.
int64_t RequireNumber(std::string_view text, int64_t lowest, int64_t highest);
uint16_t RequireWord(std::string_view text);

// "a=b" at "=" is {"a", "b"}; without the separator the second half is empty.
std::pair<std::string_view, std::string_view> SplitOnce(std::string_view text,
                                                        std::string_view separator);

// The entry of `table` whose `name` member is `name`, or null.
template <typename Table>
auto FindNamed(const Table& table, std::string_view name) -> decltype(std::data(table)) {
    for (const auto& entry : table) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

}  // namespace marquent
