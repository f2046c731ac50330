#include "host/objgate/definition_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/files.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// False if a quotation is left open.
bool AppendWords(std::string_view line, std::vector<std::string>& words) {
    bool quoted = false;
    bool inWord = false;
    for (const char c : line) {
        if (!quoted && c == '#')
            break;
        if (!quoted && IsBlank(c)) {
            inWord = false;
            continue;
        }
        if (!inWord)
            words.emplace_back();
        inWord = true;
        if (c == '"')
            quoted = !quoted;
        else
            words.back() += c;
    }
    return !quoted;
}

void SplitFile(const DefinitionFile& file, std::vector<Definition>& definitions,
               DefinitionProblems& problems) {
    const size_t definitionsBefore = definitions.size();
    const std::vector<std::string_view> lines = Split(file.text, '\n');
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::string place = file.name + ":" + std::to_string(at + 1);
        const bool indented = !lines[at].empty() && IsBlank(lines[at].front());
        std::vector<std::string> words;
        bool closed = AppendWords(lines[at], words);
        while (!words.empty() && words.back() == "\\" && at + 1 < lines.size()) {
            words.pop_back();
            closed &= AppendWords(lines[++at], words);
        }
        if (words.empty())
            continue;
        if (!closed)
            problems.Add(place, "a quotation is not closed");

        DefinitionLine line(place, std::move(words));
        if (!indented)
            definitions.push_back({std::move(line), {}});
        else if (definitions.size() > definitionsBefore)
            definitions.back().members.push_back(std::move(line));
        else
            problems.Add(place, "an indented line belongs to nothing");
    }
}

}  // namespace

std::vector<DefinitionFile> ReadDefinitionFiles(std::string_view folder,
                                                std::string_view extension) {
    std::vector<DefinitionFile> files;
    for (const std::filesystem::path& path : ListPlatformFiles(folder, extension)) {
        if (std::optional<std::string> text = ReadFile(path.string()))
            files.push_back({path.string(), std::move(*text)});
        else
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    }
    return files;
}

std::string DefinitionLine::Take(std::string_view what) {
    if (m_words.empty())
        throw DefinitionError(std::string(what) + " is missing");
    std::string word = std::move(m_words.front());
    m_words.erase(m_words.begin());
    return word;
}

bool DefinitionLine::TakeFlag(std::string_view flag) {
    return std::erase(m_words, flag) != 0;
}

std::optional<std::string> DefinitionLine::TakeOption(std::string_view key) {
    const std::string start = std::string(key) + "=";
    const auto word =
        std::ranges::find_if(m_words, [&](const std::string& w) { return w.starts_with(start); });
    if (word == m_words.end())
        return std::nullopt;
    std::string value = word->substr(start.size());
    m_words.erase(word);
    return value;
}

std::string DefinitionLine::TakeRequiredOption(std::string_view key) {
    std::optional<std::string> value = TakeOption(key);
    if (!value)
        throw DefinitionError(std::string(key) + "= is missing");
    return *value;
}

uint16_t DefinitionLine::TakeWordOption(std::string_view key) {
    return RequireWord(TakeOption(key).value_or("0"));
}

void DefinitionLine::ExpectEnd() const {
    if (!m_words.empty())
        throw DefinitionError("unexpected '" + m_words.front() + "'");
}

bool DefinitionProblems::Check(DefinitionLine& line, const std::function<void()>& parse) {
    try {
        parse();
        line.ExpectEnd();
        return true;
    } catch (const DefinitionError& error) {
        Add(line.Place(), error.what());
        return false;
    }
}

void DefinitionProblems::Add(std::string_view place, std::string_view what) {
    m_problems.push_back(std::string(place) + ": " + std::string(what));
}

void DefinitionProblems::Print() const {
    for (const std::string& problem : m_problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
}

std::vector<Definition> SplitDefinitions(std::span<const DefinitionFile> files,
                                         DefinitionProblems& problems) {
    std::vector<Definition> definitions;
    for (const DefinitionFile& file : files)
        SplitFile(file, definitions, problems);
    return definitions;
}

std::optional<int64_t> ParseNumber(std::string_view text) {
    return text.starts_with("0x") ? ParseInteger(text.substr(2), 16) : ParseInteger(text);
}

int64_t RequireNumber(std::string_view text, int64_t lowest, int64_t highest) {
    const std::optional<int64_t> number = ParseNumber(text);
    if (!number || *number < lowest || *number > highest) {
        throw DefinitionError("'" + std::string(text) + "' is not a number from " +
                              std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return *number;
}

uint16_t RequireWord(std::string_view text) {
    return static_cast<uint16_t>(RequireNumber(text, 0, UINT16_MAX));
}

std::pair<std::string_view, std::string_view> SplitOnce(std::string_view text,
                                                        std::string_view separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, at), text.substr(at + separator.size())};
}

}  // namespace marquent
