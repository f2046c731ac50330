// What the files of this library need of each other.
#pragma once

#include <cstdint>

#include "platform/system/types.h"

namespace marquent::detail {

// The one object of a kind. It is never destroyed, because the static objects of modules and of
// the executable may use the platform until the very end.
template <class T>
T& Instance() {
    static T& instance = *new T;
    return instance;
}

// Runs a scope as a task, which cannot be stopped meanwhile.
class TaskScope {
public:
    explicit TaskScope(HTASK task);
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope();

private:
    HTASK m_task;
    HTASK m_previous;
};

bool IsTaskEnding(HTASK task);

// Does what RunWhenOffStack, EndTask and FreeLibrary had to put off, as far as it now can.
void ReapModules();

// Destroys the windows that a module or task has left, and forgets its window classes.
void DiscardWindowsOf(HINSTANCE module);

// Ends a window's timers and discards its messages.
void DiscardMessagesOf(HWND window);

// Keeps a virtual clock from jumping at this turn of the loop: there is work to do first.
void NoteActivity();

// Changes whenever this process replaces or removes a file. File times are too coarse to tell.
std::uint64_t FileGeneration();

}  // namespace marquent::detail
