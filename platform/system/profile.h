// INI files.
//
// Section names and keys are matched without regard to case, and the first of two equal keys
// holds. A line that begins with ';' or '#' is a comment; one that makes no sense is passed over.
// Values are trimmed and lose one pair of enclosing quotes. A file name without a directory lies in
// the platform directory. A file that is missing, or too large to be settings, reads as empty.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/system/files.h"

namespace marquent {

class IniFile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };

    IniFile() = default;
    explicit IniFile(std::string_view text);

    // In the order of the file.
    const std::vector<std::string>& Sections() const { return m_sectionNames; }
    std::span<const Entry> Entries(std::string_view section) const;

    bool HasSection(std::string_view section) const;
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

private:
    struct Section {
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> positions;
    };

    std::vector<std::string> m_sectionNames;
    std::unordered_map<std::string, Section> m_sections;
};

// Never null. The parsed file is kept until the file changes.
std::shared_ptr<const IniFile> LoadProfile(std::string_view file);

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view file);

// The number that the value begins with, 0 if it begins with none; the fallback if the key is
// absent or its value empty.
std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t fallback, std::string_view file);

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view file);

// Sets keys of one section and keeps every other line. A shipped file is copied to the platform
// directory first. Fails, leaving the file whole, if it cannot be read or written or if a name or
// a value would not read back as given.
bool WritePrivateProfileEntries(std::string_view section, std::span<const IniFile::Entry> entries,
                                std::string_view file, FileAccess access = FileAccess::Usual);
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file);

}  // namespace marquent
