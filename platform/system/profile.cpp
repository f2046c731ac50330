/*
 * Reads and writes INI files, and keeps parsed ones in a cache. Readers go through LoadProfile,
 * which parses a file again only when its stamp has changed and gives out a shared, constant
 * IniFile. The writer works on the lines of the file instead, so comments, blank lines and entries
 * it does not touch are kept, and then replaces the whole file. Both sides use ParseLine, so a
 * line means the same to the parser and to the writer.
 */
#include "platform/system/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "platform/system/internal.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr size_t kMaxProfileSize = size_t{16} << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The views point into the text given to ParseLine, which must outlive them.
struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

std::string_view Unquote(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == '"' || value.front() == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

Line ParseLine(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    text = Trim(text);
    // "[Fonts]" has its closing bracket at 6, so five characters are taken from 1; with no
    // bracket, npos - 1 is large enough to take the rest of the line.
    if (text.starts_with('[')) {
        // Even without its bracket a header ends the section before it.
        return {Line::Kind::Section, Trim(text.substr(1, text.find(']') - 1))};
    }
    const size_t equals = text.find('=');
    // A line without a key, such as "=x", or with a leading ';' or '#' counts as Other. Only the
    // first '=' divides, so "a=b=c" has the value "b=c".
    if (equals == std::string_view::npos || equals == 0 || text[0] == ';' || text[0] == '#')
        return {};
    return {Line::Kind::Entry, Trim(text.substr(0, equals)),
            Unquote(Trim(text.substr(equals + 1)))};
}

std::string FullName(std::string_view file) {
    return file.find_first_of("\\/") == std::string_view::npos ? PlatformFile(file)
                                                               : std::string(file);
}

// Differs whenever the file may have changed.
using FileStamp = std::tuple<std::uint64_t, dev_t, ino_t, off_t, time_t, long>;

FileStamp StampOf(const std::string& name) {
    // Stays all zero when there is no file, so that a file's appearing or going changes the stamp.
    struct stat status {};
    if (const auto path = FindFile(name))
        ::stat(path->c_str(), &status);
    return {detail::FileGeneration(), status.st_dev,         status.st_ino,
            status.st_size,           status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

struct CachedProfile {
    FileStamp stamp;
    std::shared_ptr<const IniFile> profile;
};
struct ProfileCache : std::unordered_map<std::string, CachedProfile> {};

// The line that reads back as this entry; nothing if there is none.
std::optional<std::string> EntryLine(const IniFile::Entry& entry) {
    // A value with outer spaces would lose them if written plain, so it gets quotes. A key that
    // contains '=' fails both ways and gives nothing.
    for (const char* quote : {"", "\""}) {
        std::string text = entry.key + "=" + quote + entry.value + quote;
        const Line line = ParseLine(text);
        if (text.find_first_of("\r\n") == std::string::npos && line.kind == Line::Kind::Entry &&
            line.name == entry.key && line.value == entry.value)
            return text;
    }
    return std::nullopt;
}

// Replaces the first entry with this key, which is the one the parser keeps, or else inserts after
// the section's last header or entry. Given "[a]", "x=1", "", "[b]", a new key for a goes in at
// index 2, before the blank line.
void SetLine(std::vector<std::string>& lines, std::string_view section, std::string_view key,
             std::string text) {
    std::optional<size_t> endOfSection;
    bool inSection = false;
    for (size_t at = 0; at < lines.size(); ++at) {
        const Line line = ParseLine(lines[at]);
        if (line.kind == Line::Kind::Section)
            inSection = EqualsIgnoreCase(line.name, section);
        if (!inSection || line.kind == Line::Kind::Other)
            continue;
        if (line.kind == Line::Kind::Entry && EqualsIgnoreCase(line.name, key)) {
            lines[at] = std::move(text);
            return;
        }
        endOfSection = at + 1;
    }
    if (!endOfSection) {
        if (!lines.empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        endOfSection = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*endOfSection), std::move(text));
}

}  // namespace

IniFile::IniFile(std::string_view text) {
    // Null until the first header, so entries above it are dropped.
    Section* section = nullptr;
    for (const std::string_view lineText : Split(text, '\n')) {
        const Line line = ParseLine(lineText);
        if (line.kind == Line::Kind::Section) {
            const auto [place, isNew] = m_sections.try_emplace(ToLower(line.name));
            if (isNew)
                m_sectionNames.emplace_back(line.name);
            section = &place->second;
        } else if (line.kind == Line::Kind::Entry && section &&
                   section->positions.emplace(ToLower(line.name), section->entries.size()).second) {
            // Reached only for a new key: emplace reports false for a duplicate, so the first
            // value wins, also when the section's header appears twice.
            section->entries.push_back({std::string(line.name), std::string(line.value)});
        }
    }
}

std::span<const IniFile::Entry> IniFile::Entries(std::string_view section) const {
    const auto found = m_sections.find(ToLower(section));
    if (found == m_sections.end())
        return {};
    return found->second.entries;
}

bool IniFile::HasSection(std::string_view section) const {
    return m_sections.contains(ToLower(section));
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const {
    const auto found = m_sections.find(ToLower(section));
    if (found == m_sections.end())
        return std::nullopt;
    const auto position = found->second.positions.find(ToLower(key));
    if (position == found->second.positions.end())
        return std::nullopt;
    return found->second.entries[position->second].value;
}

std::shared_ptr<const IniFile> LoadProfile(std::string_view file) {
    const std::string name = FullName(file);
    // Taken before the file is read: a change during the reading then gives a different stamp next
    // time, and the file is read again.
    const FileStamp stamp = StampOf(name);
    CachedProfile& cached = detail::Instance<ProfileCache>()[name];
    if (!cached.profile || cached.stamp != stamp)
        cached = {stamp, std::make_shared<IniFile>(ReadFile(name, kMaxProfileSize).value_or(""))};
    return cached.profile;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, std::string_view file) {
    return std::string(LoadProfile(file)->Find(section, key).value_or(fallback));
}

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t fallback, std::string_view file) {
    const std::string value = GetPrivateProfileString(section, key, "", file);
    // An entry with an empty value, such as "n=", gives the fallback too.
    return value.empty() ? fallback : LeadingInteger(value);
}

std::vector<std::string> GetPrivateProfileKeys(std::string_view section, std::string_view file) {
    // Held for the whole loop, because the entries are a view into the profile.
    const std::shared_ptr<const IniFile> profile = LoadProfile(file);
    std::vector<std::string> keys;
    for (const IniFile::Entry& entry : profile->Entries(section))
        keys.push_back(entry.key);
    return keys;
}

bool WritePrivateProfileEntries(std::string_view section, std::span<const IniFile::Entry> entries,
                                std::string_view file, FileAccess access) {
    const std::string name = FullName(file);
    // A missing file starts out empty, but one that exists and cannot be read gives no value, so
    // it is not replaced by the new entries alone.
    const std::optional<std::string> old = FindFile(name) ? ReadFile(name, kMaxProfileSize) : "";
    if (!old || section != Trim(section) || section.find_first_of("]\r\n") != std::string::npos)
        return false;

    const std::vector<std::string_view> oldLines = Split(*old, '\n');
    std::vector<std::string> lines(oldLines.begin(), oldLines.end());
    // Text that ends in a newline splits into a last empty piece, which must go because a newline
    // is added again on writing.
    if (lines.back().empty())
        lines.pop_back();
    for (const IniFile::Entry& entry : entries) {
        // One entry that has no valid line makes the whole call fail before the file is touched.
        std::optional<std::string> text = EntryLine(entry);
        if (!text)
            return false;
        SetLine(lines, section, entry.key, std::move(*text));
    }
    return ReplaceFile(name, Join(lines, "\n") + "\n", access);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file) {
    const IniFile::Entry entry{std::string(key), std::string(value)};
    return WritePrivateProfileEntries(section, {&entry, 1}, file);
}

}  // namespace marquent
