#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/system/descriptor.h"

namespace marquent::detail {

// A shared object in memory, with statics that nobody else has: if its file is loaded already, a
// copy is.
class SharedObject {
public:
    // Runs its static constructors. Null on failure, which is reported if the file exists.
    static std::unique_ptr<SharedObject> Load(const std::filesystem::path& path);

    SharedObject(void* handle, Descriptor copy);
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;
    ~SharedObject();

    // Null unless the object itself, and not a library that it uses, defines the name.
    void* Find(const char* name) const;

    // Whether the current thread will return into its code.
    bool IsOnStack() const;

    bool Contains(std::uintptr_t address) const { return address >= m_start && address < m_end; }

private:
    void* m_handle;
    Descriptor m_copy;
    std::uintptr_t m_start = 0;
    std::uintptr_t m_end = 0;
};

}  // namespace marquent::detail
