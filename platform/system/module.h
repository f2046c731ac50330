// Modules (programs and libraries loaded by name) and tasks.
//
// A name such as "P:\SHEETSRV.EXE" or "SOCKBRIDGE.DLL" stands for sheetsrv.so or sockbridge.so in
// our own module folder; its directory and extension are ignored. A library is loaded once and
// shared. Every start of a program is a task with statics of its own. A module that has ended is
// stopped and unloaded as soon as none of its code is on the stack, and takes its remaining
// windows, window classes and resources with it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/types.h"

// Marks an entry that GetProcAddress finds under its plain name.
#define MARQUENT_EXPORT extern "C" [[gnu::visibility("default")]]

namespace marquent {

namespace detail {
HINSTANCE ModuleBeingLoaded();
void* FindExport(HINSTANCE module, const char* name);
}  // namespace detail

// The instance of the module that this code is linked into. The executable counts as a module,
// and as the task that runs whenever no program does.
[[gnu::visibility("hidden")]] inline const HINSTANCE kThisModule = detail::ModuleBeingLoaded();

struct StartupInfo {
    HINSTANCE previousInstance;  // another running instance of the same program
    std::string commandLine;
    int showCommand;
};

// A module's start and end. A program has one static object of this kind; a library may have one.
class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False ends a program, and fails the loading of a library. Stop is called either way.
    virtual bool Start(const StartupInfo& startup) = 0;
    virtual void Stop() = 0;

protected:
    Application();
    virtual ~Application() = default;
};

// Null if the module has none.
Application* GetApplication(HINSTANCE module);

// The empty handle if the library is missing, cannot be loaded or fails to start.
HINSTANCE LoadLibrary(std::string_view name);
void FreeLibrary(HINSTANCE library);

// Null if the module or the entry does not exist: GetProcAddress<int(HWND)>(library, "iInit").
template <class Signature>
Signature* GetProcAddress(HINSTANCE module, const char* name) {
    return reinterpret_cast<Signature*>(detail::FindExport(module, name));
}

// Holds a library for a scope; tests false if it could not be loaded.
class LoadedLibrary {
public:
    LoadedLibrary() = default;
    explicit LoadedLibrary(std::string_view name) : m_library(LoadLibrary(name)) {}
    LoadedLibrary(LoadedLibrary&& other) noexcept : m_library(other.m_library) {
        other.m_library = {};
    }
    LoadedLibrary& operator=(LoadedLibrary&& other) noexcept {
        std::swap(m_library, other.m_library);
        return *this;
    }
    ~LoadedLibrary() { FreeLibrary(m_library); }

    explicit operator bool() const { return m_library != 0; }
    HINSTANCE Handle() const { return m_library; }

    // Sets `entry`, to null if the library lacks it, and says whether it was found.
    template <class Signature>
    bool Bind(Signature*& entry, const char* name) const {
        entry = GetProcAddress<Signature>(m_library, name);
        return entry != nullptr;
    }

private:
    HINSTANCE m_library{};
};

enum class ExecStatus {
    Running,
    Declined,  // its start-up returned false
    NotFound,  // no such module, or it is not a program
};

struct ExecResult {
    ExecStatus status;
    HTASK task;

    explicit operator bool() const { return status == ExecStatus::Running; }
};

// Starts a program, and returns when its start-up has. The show command is one of SW_*.
ExecResult WinExec(std::string_view program, std::string_view commandLine, int showCommand);

HTASK GetCurrentTask();

// A running instance of the program; the empty handle if there is none.
HTASK FindTask(std::string_view program);

// True from a program's start until it has been stopped and unloaded.
bool IsTaskRunning(HTASK task);
std::vector<HTASK> RunningTasks();

// Ends a program. Waits inside it return, and it is stopped once its handlers have.
void EndTask(HTASK task);

// Runs a function, as the current task, as soon as none of the module's code is on the stack, and
// in any case before the module is unloaded. This is how an object that may still have a caller
// inside it gets deleted.
void RunWhenOffStack(HINSTANCE module, std::function<void()> call);

// For tests: look for modules in another folder. Empty restores our own.
void SetModuleDirectory(const std::filesystem::path& directory);
std::filesystem::path ModuleDirectory();

}  // namespace marquent
