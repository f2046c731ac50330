/*
 * Turns names into real paths and does the reading, replacing, appending and removing behind them.
 * Names below "P:\" go through MapBelow, which walks one root step by step: FindFile tries the
 * site's root and then the shipped one, while PathForWriting takes the site's root alone and makes
 * the directories on the way. The root and a change counter live in one shared state, so the root
 * has to be set before a write below "P:\" can succeed.
 */
#include "platform/system/files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/system/descriptor.h"
#include "platform/system/internal.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kUsualMode = 0666;

struct FileState {
    fs::path platformDirectory;
    std::uint64_t generation = 0;
};

FileState& State() {
    return detail::Instance<FileState>();
}

// access() follows links, so a dangling link counts as missing.
bool Exists(const fs::path& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The prefix has to be complete, backslash included: "p:\a" qualifies, while "P:/a" and "P:" are
// ordinary paths.
bool IsPlatformName(std::string_view name) {
    return EqualsIgnoreCase(name.substr(0, kPlatformDrive.size()), kPlatformDrive);
}

// A directory that cannot be opened gives an empty list. Sorting makes the result independent of
// the order in which the system lists entries.
std::vector<fs::path> SortedEntries(const fs::path& directory) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator at(directory, error); !error && at != fs::directory_iterator();
         at.increment(error))
        entries.push_back(at->path());
    std::ranges::sort(entries);
    return entries;
}

// The entry with this name in any case; else the name as it is given.
fs::path MatchEntry(const fs::path& directory, const std::string& name) {
    fs::path exact = directory / name;
    if (Exists(exact))
        return exact;
    // With "README" and "Readme" on disk, "readme" finds "README", because capitals sort first.
    for (fs::path& entry : SortedEntries(directory)) {
        if (EqualsIgnoreCase(entry.filename().native(), name))
            return std::move(entry);
    }
    return exact;
}

// Where a name below "P:\" lies, or would lie, under a real root.
std::optional<fs::path> MapBelow(fs::path root, std::string_view name) {
    // An empty root would turn the name into a path relative to the working directory.
    if (root.empty())
        return std::nullopt;
    // Each step is matched inside the directory that the step before it found. Once a step does
    // not exist, the rest is kept as given, which is what a new file needs.
    for (const std::string& step : SplitList(name.substr(kPlatformDrive.size()), "\\/")) {
        if (step == "..")
            return std::nullopt;
        root = MatchEntry(root, step);
    }
    return root;
}

fs::path ShippedDirectory() {
    return DataDirectory() / "etc";
}

std::optional<fs::path> PathForWriting(std::string_view name) {
    // The system calls take C strings, so a NUL would cut the name short and reach a different
    // file.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (!IsPlatformName(name))
        return fs::path(name);

    std::optional<fs::path> path = MapBelow(PlatformDirectory(), name);
    if (path) {
        std::error_code ignored;  // the write that follows fails if these do
        // True if the directory was made just now; one that already existed keeps its permissions.
        if (fs::create_directories(PlatformDirectory(), ignored))
            fs::permissions(PlatformDirectory(), fs::perms::owner_all, ignored);
        fs::create_directories(path->parent_path(), ignored);
    }
    return path;
}

// The mode for the file that takes this one's place; nothing if it must not be replaced.
std::optional<mode_t> ReplacementMode(const fs::path& path, FileAccess access) {
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    // rename() needs write permission on the directory, not on the file, so a read-only file has
    // to be refused here.
    if (exists && (!S_ISREG(status.st_mode) || ::access(path.c_str(), W_OK) != 0))
        return std::nullopt;
    if (access == FileAccess::OwnerOnly)
        return kOwnerOnlyMode;
    if (exists)
        return status.st_mode & ACCESSPERMS;
    // The mask can be read only by setting it, so it is put back at once. It is applied by hand
    // because fchmod ignores it: 0666 under a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kUsualMode & ~mask;
}

// mkostemp and mkdtemp need the six X at the very end and overwrite them in place, so callers pass
// a string of their own.
std::string TemporaryPattern(std::string_view prefix) {
    const char* directory = std::getenv("TMPDIR");
    return (fs::path(directory && *directory ? directory : "/tmp") / prefix).native() + "XXXXXX";
}

}  // namespace

std::uint64_t detail::FileGeneration() {
    return State().generation;
}

std::string PlatformFile(std::string_view name) {
    return std::string(kPlatformDrive).append(name);
}

void SetPlatformDirectory(const fs::path& directory) {
    std::error_code ignored;
    // Absolute, so that a later change of working directory does not move it. Empty stays empty,
    // which MapBelow takes as not set.
    State().platformDirectory = directory.empty() ? directory : fs::absolute(directory, ignored);
    ++State().generation;
}

const fs::path& PlatformDirectory() {
    return State().platformDirectory;
}

fs::path LibraryDirectory() {
    // The address of a function in this library leads dladdr to the file that holds it. The search
    // runs once.
    static const fs::path directory = [] {
        Dl_info library{};
        ::dladdr(reinterpret_cast<const void*>(&State), &library);
        std::error_code ignored;
        return fs::canonical(library.dli_fname, ignored).parent_path();
    }();
    return directory;
}

fs::path DataDirectory() {
    return LibraryDirectory().parent_path() / "share" / "marquent";
}

std::optional<fs::path> FindFile(std::string_view name) {
    if (name.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (!IsPlatformName(name))
        return Exists(name) ? std::optional(fs::path(name)) : std::nullopt;
    // The site's root comes first, so its file hides a shipped one of the same name.
    for (const fs::path& root : {PlatformDirectory(), ShippedDirectory()}) {
        if (std::optional<fs::path> path = MapBelow(root, name); path && Exists(*path))
            return path;
    }
    return std::nullopt;
}

std::vector<fs::path> ListPlatformFiles(std::string_view folder, std::string_view extension) {
    std::vector<fs::path> files;
    // The reverse of FindFile's order: a later file drops an earlier namesake. Shipped a.txt and
    // b.txt with a site's A.TXT give b.txt, A.TXT.
    for (const fs::path& root : {ShippedDirectory(), PlatformDirectory()}) {
        const std::optional<fs::path> directory = MapBelow(root, PlatformFile(folder));
        for (const fs::path& file :
             directory ? SortedEntries(*directory) : std::vector<fs::path>{}) {
            if (!EqualsIgnoreCase(file.extension().native(), extension))
                continue;
            std::erase_if(files, [&](const fs::path& earlier) {
                return EqualsIgnoreCase(earlier.filename().native(), file.filename().native());
            });
            files.push_back(file);
        }
    }
    return files;
}

std::optional<std::string> ReadFile(std::string_view name, size_t limit) {
    const std::optional<fs::path> path = FindFile(name);
    if (!path)
        return std::nullopt;
    // Opening a FIFO must not hang the process.
    const Descriptor file(::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // Checked on the open descriptor, so it describes the very file that is read below.
    struct stat status {};
    if (!file || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<size_t>(status.st_size) > limit)
        return std::nullopt;

    std::string contents;
    char chunk[16384];
    while (const ssize_t size = ::read(file.Get(), chunk, sizeof chunk)) {
        // The limit is tested again because the file may grow while it is read. An error gives
        // nothing rather than a part.
        if (size < 0 || contents.size() + size > limit)
            return std::nullopt;
        contents.append(chunk, size);
    }
    return contents;
}

bool ReplaceFile(std::string_view name, std::string_view contents, FileAccess access) {
    const std::optional<fs::path> given = PathForWriting(name);
    if (!given)
        return false;
    std::error_code error;
    const fs::path path = fs::weakly_canonical(*given, error);  // a link keeps pointing at the file
    const std::optional<mode_t> mode = error ? std::nullopt : ReplacementMode(path, access);
    if (!mode)
        return false;

    // The draft lies beside the target because rename() cannot cross file systems.
    std::string draftName = path.native() + ".XXXXXX";
    const Descriptor draft(::mkostemp(draftName.data(), O_CLOEXEC));
    if (!draft)
        return false;
    // The data is synced before the rename, so that after a crash the name does not lead to a
    // half-written file.
    if (!draft.WriteAll(contents) || ::fchmod(draft.Get(), *mode) != 0 ||
        ::fsync(draft.Get()) != 0 || ::rename(draftName.c_str(), path.c_str()) != 0) {
        ::unlink(draftName.c_str());
        return false;
    }
    ++State().generation;
    return true;
}

bool AppendToFile(std::string_view name, std::string_view text) {
    const std::optional<fs::path> path = PathForWriting(name);
    if (!path)
        return false;
    // Here the kernel applies the umask itself, and only when it makes the file.
    const Descriptor file(
        ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kUsualMode));
    return file && file.WriteAll(text);
}

bool RemoveFile(std::string_view name) {
    const std::optional<fs::path> path = PathForWriting(name);
    // Counted before the outcome is known, so a failed removal moves the generation too.
    ++State().generation;
    return path && ::unlink(path->c_str()) == 0;
}

std::optional<std::string> GetTempFileName(std::string_view prefix) {
    std::string name = TemporaryPattern(prefix);
    // The descriptor closes at once; the empty file stays and reserves the name.
    if (!Descriptor(::mkostemp(name.data(), O_CLOEXEC)))
        return std::nullopt;
    return name;
}

ScratchDirectory::ScratchDirectory() {
    std::string name = TemporaryPattern("marquent-");
    if (!::mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make " + name);
    m_path = name;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

}  // namespace marquent
