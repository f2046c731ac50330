#include "cli/demo.h"

#include "cli/output.h"
#include "platform/system/datagram.h"
#include "platform/system/files.h"

namespace marquent::cli {
namespace {

namespace fs = std::filesystem;

struct RunningDemo final : Demo {
    ScratchDirectory directory;
};

}  // namespace

std::unique_ptr<Demo> Demo::Start() {
    auto demo = std::make_unique<RunningDemo>();
    const fs::path site = DataDirectory() / "demo" / "site";
    std::error_code error;
    fs::copy(site, demo->directory.Path(), fs::copy_options::recursive, error);
    if (error) {
        PrintError("cannot copy " + site.string() + ": " + error.message());
        return nullptr;
    }
    SetPlatformDirectory(demo->directory.Path());
    SetNetwork(MakeUdpNetwork(Reach::LoopbackOnly));
    return demo;
}

}  // namespace marquent::cli
