/*
 * Loads shared objects as programs and libraries, keeps track of the current task, and unloads
 * modules once they are out of use. LoadLibrary and WinExec go through Load, which publishes the
 * new handle in beingLoaded so that the module's static Application can register itself. Ending
 * takes two steps: End marks a module, and Reap stops and unloads it, at once or from a later
 * ReapModules, when it is not in use. TaskScope sets the current task and counts the calls inside
 * it, which is half of what Reap asks about.
 */
#include "platform/system/module.h"

#include <algorithm>
#include <utility>

#include "platform/system/files.h"
#include "platform/system/handle_table.h"
#include "platform/system/internal.h"
#include "platform/system/shared_object.h"
#include "platform/system/text.h"
#include "platform/system/window.h"

namespace marquent {
namespace {

enum class Role { Executable, Program, Library };
// An Ended library can become Running again through LoadLibrary; from Stopping there is no way
// back.
enum class Life { Running, Ended, Stopping };

struct DeferredCall {
    std::function<void()> function;
    HTASK task;
};

struct Module {
    Role role;
    std::string name;
    Life life = Life::Running;
    int references = 1;   // of a library
    int activeCalls = 0;  // of a task
    Application* application = nullptr;
    std::vector<DeferredCall> deferred;
    std::unique_ptr<detail::SharedObject> object;
};

struct Modules {
    HandleTable<HINSTANCE, Module> table{kInstanceHandles};
    const HINSTANCE executable = table.Add(std::make_unique<Module>(Module{Role::Executable}));
    HINSTANCE beingLoaded = executable;
    HTASK currentTask = executable;
    bool needsReaping = false;
    std::filesystem::path directory;
};

Modules& All() {
    return detail::Instance<Modules>();
}

Module* Find(HINSTANCE handle) {
    return All().table.Find(handle);
}

std::string ModuleName(std::string_view fileName) {
    // Without a separator find_last_of gives npos, and adding 1 makes it 0, which keeps the whole
    // name. The name ends at its first dot: "P:\Calc.v2.exe" becomes "calc".
    fileName = fileName.substr(fileName.find_last_of("\\/:") + 1);
    return ToLower(fileName.substr(0, fileName.find('.')));
}

// The first module of this role and name that has not begun to stop.
HINSTANCE FindByName(Role role, const std::string& name) {
    for (const HINSTANCE handle : All().table.Handles()) {
        const Module& module = *Find(handle);
        const bool usable =
            module.life == Life::Running || (role == Role::Library && module.life == Life::Ended);
        if (module.role == role && module.name == name && usable)
            return handle;
    }
    return {};
}

HINSTANCE Load(Role role, const std::string& name) {
    Modules& all = All();
    const HINSTANCE handle = all.table.Add(std::make_unique<Module>(Module{role, name}));
    if (!handle)
        return {};
    // Loading runs the module's static initialisers, which read beingLoaded; the former value is
    // put back afterwards because one load can happen inside another.
    const HINSTANCE outer = std::exchange(all.beingLoaded, handle);
    Find(handle)->object = detail::SharedObject::Load(ModuleDirectory() / (name + ".so"));
    all.beingLoaded = outer;
    if (Find(handle)->object)
        return handle;
    all.table.Remove(handle);
    return {};
}

bool IsInUse(const Module& module) {
    return module.activeCalls > 0 || (module.object && module.object->IsOnStack());
}

void RunDeferredCalls(Module& module) {
    // Counts as a call in progress, so a nested Reap leaves the module alone. The loop takes the
    // list whole, since the calls may append to it, and repeats for what they add.
    ++module.activeCalls;
    while (!module.deferred.empty()) {
        for (const DeferredCall& call : std::exchange(module.deferred, {})) {
            const detail::TaskScope scope(call.task);
            call.function();
        }
    }
    --module.activeCalls;
}

// The order matters. Stopping is set first, so that a nested Reap or FindByName passes the module
// by. Its windows go while its code is still loaded, and calls deferred by their going are run as
// well. The application pointer refers to an object inside the module, so it is cleared before the
// unloading.
void StopAndUnload(HINSTANCE handle, Module& module) {
    module.life = Life::Stopping;
    {
        const detail::TaskScope scope(module.role == Role::Program ? handle : GetCurrentTask());
        if (module.application)
            module.application->Stop();
        RunDeferredCalls(module);
        detail::DiscardWindowsOf(handle);
        RunDeferredCalls(module);
        module.application = nullptr;
        module.object.reset();
    }
    All().table.Remove(handle);
}

// Returns false if something had to be left for later.
bool Reap(HINSTANCE handle) {
    Module* module = Find(handle);
    if (!module || module->life == Life::Stopping ||
        (module->life == Life::Running && module->deferred.empty()))
        return true;
    if (IsInUse(*module))
        return false;
    RunDeferredCalls(*module);
    // Asked after the deferred calls, for they can end the module or, through LoadLibrary, revive
    // it.
    if (module->life == Life::Ended)
        StopAndUnload(handle, *module);
    return true;
}

void End(Module& module) {
    if (module.life == Life::Running)
        module.life = Life::Ended;
    All().needsReaping = true;
}

}  // namespace

HINSTANCE detail::ModuleBeingLoaded() {
    return All().beingLoaded;
}

void* detail::FindExport(HINSTANCE module, const char* name) {
    const Module* record = Find(module);
    return record && record->object ? record->object->Find(name) : nullptr;
}

detail::TaskScope::TaskScope(HTASK task)
    : m_task(task), m_previous(std::exchange(All().currentTask, task)) {
    if (Module* module = Find(m_task))
        ++module->activeCalls;
}

detail::TaskScope::~TaskScope() {
    if (Module* module = Find(m_task))
        --module->activeCalls;
    All().currentTask = m_previous;
}

bool detail::IsTaskEnding(HTASK task) {
    const Module* module = Find(task);
    return module && module->life != Life::Running;
}

void detail::ReapModules() {
    Modules& all = All();
    bool leftOver = false;
    // Stopping one module can end another.
    while (std::exchange(all.needsReaping, false)) {
        leftOver = false;
        for (const HINSTANCE handle : all.table.Handles())
            leftOver |= !Reap(handle);
    }
    // Modules still in use keep the flag set for the next call; setting it inside the loop would
    // make it spin.
    all.needsReaping = leftOver;
}

Application::Application() {
    Find(All().beingLoaded)->application = this;
}

Application* GetApplication(HINSTANCE module) {
    const Module* record = Find(module);
    return record ? record->application : nullptr;
}

HINSTANCE LoadLibrary(std::string_view fileName) {
    const std::string name = ModuleName(fileName);
    if (const HINSTANCE loaded = FindByName(Role::Library, name)) {
        // A freed library that is still loaded is taken back with its statics, and Start is not
        // called again. Its count had reached 0 and becomes 1.
        Find(loaded)->life = Life::Running;
        ++Find(loaded)->references;
        return loaded;
    }
    const HINSTANCE library = Load(Role::Library, name);
    Application* application = GetApplication(library);
    if (application && !application->Start({{}, "", SW_HIDE})) {
        FreeLibrary(library);
        return {};
    }
    return library;
}

void FreeLibrary(HINSTANCE library) {
    Module* module = Find(library);
    // The decrement is the last test, so the count goes down only for a running library.
    if (!module || module->role != Role::Library || module->life != Life::Running ||
        --module->references > 0)
        return;
    End(*module);
    Reap(library);
}

ExecResult WinExec(std::string_view program, std::string_view commandLine, int showCommand) {
    const std::string name = ModuleName(program);
    // Asked before loading, or the new task would itself be a candidate.
    const HINSTANCE previous = FindTask(name);
    const HTASK task = Load(Role::Program, name);
    if (!task)
        return {ExecStatus::NotFound, {}};

    ExecStatus status = ExecStatus::NotFound;
    if (Application* application = GetApplication(task)) {
        const detail::TaskScope scope(task);
        const bool started = application->Start({previous, std::string(commandLine), showCommand});
        status = started ? ExecStatus::Running : ExecStatus::Declined;
    }
    // The scope above has closed and no longer counts as a call, so Reap can unload the program
    // now unless something else is using it.
    if (status != ExecStatus::Running) {
        EndTask(task);
        Reap(task);
    }
    return {status, task};
}

HTASK GetCurrentTask() {
    return All().currentTask;
}

HTASK FindTask(std::string_view program) {
    return FindByName(Role::Program, ModuleName(program));
}

bool IsTaskRunning(HTASK task) {
    const Module* module = Find(task);
    return module && module->role == Role::Program;
}

std::vector<HTASK> RunningTasks() {
    std::vector<HTASK> tasks = All().table.Handles();
    std::erase_if(tasks, [](HTASK task) { return !IsTaskRunning(task); });
    return tasks;
}

void EndTask(HTASK task) {
    if (IsTaskRunning(task))
        End(*Find(task));
}

void RunWhenOffStack(HINSTANCE module, std::function<void()> call) {
    Module* record = Find(module);
    // A handle that names no module falls back on the executable. The call is only stored here; a
    // later Reap runs it.
    if (!record)
        record = Find(All().executable);
    record->deferred.push_back({std::move(call), GetCurrentTask()});
    All().needsReaping = true;
}

void SetModuleDirectory(const std::filesystem::path& directory) {
    All().directory = directory;
}

std::filesystem::path ModuleDirectory() {
    return All().directory.empty() ? LibraryDirectory() / "marquent" : All().directory;
}

}  // namespace marquent
