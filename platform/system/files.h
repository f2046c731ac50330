// The file layer.
//
// Components see the platform directory as "P:\". A name below it is matched without regard to
// case, may use either kind of slash, and cannot lead out of it. Reading falls back to the shipped
// etc/ for a file that is not there; writing always goes to the real directory. Any other name is
// an ordinary path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquent {

inline constexpr std::string_view kPlatformDrive = "P:\\";

// "P:\" followed by the name.
std::string PlatformFile(std::string_view name);

// The real directory behind "P:\"; it is made, private to the user, at the first write. Until it
// is set, only the shipped files can be read.
void SetPlatformDirectory(const std::filesystem::path& directory);
const std::filesystem::path& PlatformDirectory();

// Where our libraries lie, and the data installed with them (etc/ and demo/).
std::filesystem::path LibraryDirectory();
std::filesystem::path DataDirectory();

// The real path of an existing file; nothing if there is none.
std::optional<std::filesystem::path> FindFile(std::string_view name);

// The files with this extension (".txt") in a folder below "P:\": the shipped ones that the site
// has not replaced, then the site's own, each group sorted by name.
std::vector<std::filesystem::path> ListPlatformFiles(std::string_view folder,
                                                     std::string_view extension);

// Nothing if it is missing, unreadable, not a regular file, or larger than the limit.
std::optional<std::string> ReadFile(std::string_view name, size_t limit = size_t{64} << 20);

enum class FileAccess {
    Usual,      // an existing file keeps its mode; a new one follows the umask
    OwnerOnly,  // 0600
};

// Replaces the contents in one step: on failure an existing file is left as it was.
bool ReplaceFile(std::string_view name, std::string_view contents,
                 FileAccess access = FileAccess::Usual);

// Opens the file, which is made if need be, appends and closes it.
bool AppendToFile(std::string_view name, std::string_view text);

bool RemoveFile(std::string_view name);

// Makes a new, empty file in the temporary directory, exclusively and private to the user.
// Returns its name; the caller removes it.
std::optional<std::string> GetTempFileName(std::string_view prefix);

// A new private directory that is removed, with all it holds, at the end of the scope.
// Throws std::system_error if it cannot be made.
class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace marquent
