// Logging in and out, and restarting the switch.
#include "platform/system/message_box.h"
#include "platform/system/text.h"
#include "swmgmt/mib.h"
#include "swmgmt/operation.h"

namespace marquent::swmgmt {
namespace {

// A LoginKind, then its text.
constexpr uint16_t kLoginSize = 50;
constexpr Column kLogin = kSwitchSettings[13].Octets(kLoginSize, 1);

constexpr Column kRestart = kAgentInfo[1];
constexpr int32_t kRestartNow = 5;
constexpr Column kResetConfiguration = kSwitchSettings[7];

int LoginFailure(int code) {
    switch (code) {
    case wireresult::kGenErr:
        return swresult::kLoginFailed;
    case wireresult::kBadValue:
        return swresult::kLoginRejected;
    case wireresult::kTimeout:
        return swresult::kLoginTimeout;
    default:
        return code;
    }
}

// Goes round the engine, because a wrong password is for the caller to explain.
void SetLogin(Operation& op, int kind, const char* text) {
    char value[kLoginSize] = {kLogOut};
    if (kind == kLogIn || kind == kSetPassword) {
        Require(text && strlen(text) + 2 <= sizeof(value), swresult::kBadArgument);
        value[0] = static_cast<char>(kind);
        strcpy(value + 1, text);
    }

    const auto type = static_cast<uint8_t>(kLogin.type);
    ObjectList list;
    list.Add(kLogin.Prefix().c_str(), type, value, strlen(value), kLogin.minLength, type);
    const CSNMPCOMM& session = op.Session();
    const int result = SNMPSET(HWND{}, PREFS.clientOption, PREFS.timeout, PREFS.retries, 0,
                               session.GetHostName().c_str(), session.GetWriteCommunity().c_str(),
                               list.First(), value, sizeof(value));
    Require(result >= 0, LoginFailure(result));

    const SNMPOBJECTSTRUCT& answer = *list.First();
    Require(answer.valueLength >= kLogin.minLength && answer.asnType == type && value[0] == kind,
            swresult::kInvalidResults);
}

void Reset(Operation& op, Column trigger, int32_t value) {
    const int result = Attempt([&] {
        const ScopedPatience patience(3, 1);
        op.At().Put(trigger, value).Set();
    });
    // A switch that obeys may be down before its answer is out.
    if (result == swresult::kOk || result == wireresult::kTimeout)
        return;
    const std::string text =
        Format("The switch reset failed!  (rc= %d - 0x%4X)", result, static_cast<uint16_t>(result));
    MessageBox(op.Window(), text, "Box Reset ERROR", MB_TASKMODAL | MB_ICONEXCLAMATION);
    throw Failure{result};
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

using namespace swmgmt;

int GETLOGIN(HWND window, CSNMPCOMM* session) {
    bool loggedIn = false;
    const int result = Run(window, session, [&loggedIn](Operation& op) {
        loggedIn = op.At().Get({kLogin}).Bytes(kLogin)[0] == kLogIn;
    });
    return result == swresult::kOk ? loggedIn : result;
}

int SETLOGIN(HWND window, CSNMPCOMM* session, int kind, const char* text) {
    return Run(window, session, SetLogin, kind, text);
}

int SETRESETBOX(HWND window, CSNMPCOMM* session) {
    return Run(window, session, Reset, kRestart, kRestartNow);
}

int SETDEFAULT(HWND window, CSNMPCOMM* session, char value) {
    return Run(window, session, Reset, kResetConfiguration, static_cast<int8_t>(value));
}

}  // namespace marquent
