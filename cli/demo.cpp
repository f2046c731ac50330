/*
 * Sets up the demo in an order that matters. The site's files are copied to a scratch directory,
 * which then becomes the platform directory, and the network is confined to loopback. Only then
 * are the devices served and their port written to the settings, which must land in the scratch
 * copy.
 */
#include "cli/demo.h"

#include "cli/output.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/datagram.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "simnet/network.h"

namespace marquent::cli {
namespace {

namespace fs = std::filesystem;

// Members are destroyed in reverse order, so the network goes before the directory.
struct RunningDemo final : Demo {
    ScratchDirectory directory;
    simnet::Network network;
};

// Serves the demo's devices on a free port, and makes the settings lead there.
bool ServeDevices(simnet::Network& network) {
    network.SetRecording(false);
    try {
        network.LoadPath(DataDirectory() / "demo");
        network.Serve(0);
    } catch (const simnet::Error& error) {
        PrintError(error.what());
        return false;
    }
    // The port was left to Serve to choose, so it is known only now.
    const std::string port = std::to_string(network.Port());
    const IniFile::Entry settings[] = {
        {"SnmpPort", port}, {"IpxPort", port}, {"DefaultRouter", "127.0.1.1"}};
    if (WritePrivateProfileEntries(kHostSection, settings, kHostProfile))
        return true;
    PrintError("cannot write the demo's settings");
    return false;
}

}  // namespace

std::unique_ptr<Demo> Demo::Start() {
    auto demo = std::make_unique<RunningDemo>();
    const fs::path site = DataDirectory() / "demo" / "site";
    std::error_code error;
    // With an error code a failed copy is reported below instead of thrown.
    fs::copy(site, demo->directory.Path(), fs::copy_options::recursive, error);
    if (error) {
        PrintError("cannot copy " + site.string() + ": " + error.message());
        return nullptr;
    }
    SetPlatformDirectory(demo->directory.Path());
    SetNetwork(MakeUdpNetwork(Reach::LoopbackOnly));
    if (!ServeDevices(demo->network))
        return nullptr;
    return demo;
}

}  // namespace marquent::cli
