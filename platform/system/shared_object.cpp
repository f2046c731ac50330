#include "platform/system/shared_object.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#include <unwind.h>

#include "platform/system/diagnostics.h"
#include "platform/system/files.h"
#include "platform/system/text.h"

namespace marquent::detail {
namespace {

constexpr size_t kMaxModuleSize = size_t{1} << 30;

bool IsLoaded(const std::string& path) {
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// With the process id and not "self", so that a debugger or symbolizer can open it too.
std::string PathOf(const Descriptor& copy) {
    return Format("/proc/%d/fd/%d", ::getpid(), copy.Get());
}

Descriptor CopyIntoMemory(const std::filesystem::path& path) {
    Descriptor copy(::memfd_create(path.filename().c_str(), MFD_CLOEXEC));
    const std::optional<std::string> image = ReadFile(path.native(), kMaxModuleSize);
    return copy && image && copy.WriteAll(*image) ? std::move(copy) : Descriptor();
}

}  // namespace

std::unique_ptr<SharedObject> SharedObject::Load(const std::filesystem::path& path) {
    if (!FindFile(path.native()))
        return nullptr;
    Descriptor copy;
    if (IsLoaded(path) && !(copy = CopyIntoMemory(path)))
        return nullptr;
    void* handle = ::dlopen(copy ? PathOf(copy).c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        ReportFault(::dlerror(), SourcePosition::Here());
        return nullptr;
    }
    return std::make_unique<SharedObject>(handle, std::move(copy));
}

SharedObject::SharedObject(void* handle, Descriptor copy)
    : m_handle(handle), m_copy(std::move(copy)) {
    link_map* map = nullptr;
    dl_find_object found{};
    if (::dlinfo(m_handle, RTLD_DI_LINKMAP, static_cast<void*>(&map)) == 0 &&
        ::_dl_find_object(map->l_ld, &found) == 0) {
        m_start = reinterpret_cast<std::uintptr_t>(found.dlfo_map_start);
        m_end = reinterpret_cast<std::uintptr_t>(found.dlfo_map_end);
    }
}

SharedObject::~SharedObject() {
    ::dlclose(m_handle);
    // The loader knows a copy by its path. While it keeps this one, no other may get that path.
    if (m_copy && IsLoaded(PathOf(m_copy)))
        m_copy.Release();
}

void* SharedObject::Find(const char* name) const {
    void* symbol = ::dlsym(m_handle, name);
    return Contains(reinterpret_cast<std::uintptr_t>(symbol)) ? symbol : nullptr;
}

bool SharedObject::IsOnStack() const {
    struct Search {
        const SharedObject* object;
        bool found;
    } search{this, false};
    ::_Unwind_Backtrace(
        [](_Unwind_Context* frame, void* argument) {
            auto& state = *static_cast<Search*>(argument);
            state.found = state.object->Contains(::_Unwind_GetIP(frame));
            return state.found ? _URC_END_OF_STACK : _URC_NO_REASON;
        },
        &search);
    return search.found;
}

}  // namespace marquent::detail
