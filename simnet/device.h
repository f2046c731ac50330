#pragma once

#include <functional>

#include "simnet/view.h"

namespace marquent::simnet {

// One SNMPv1 agent. As a View it is the objects that every community sees.
class Device : public View {
public:
    // One binding of a SetRequest, as a hook sees it.
    struct Change {
        View& view;  // the one that the community chose
        const snmp::Message& request;
        snmp::Oid name;
        snmp::Oid instance;  // what follows the hook's prefix in `name`
        snmp::Value value;
    };
    using SetCheck = std::function<snmp::ErrorStatus(const Change&)>;
    using SetEffect = std::function<void(const Change&)>;
    // May change the answer, or return false to leave the request unanswered.
    using AnswerHook = std::function<bool(const snmp::Message& request, snmp::Message& answer)>;

    using View::View;

    // Until it is given a community a device lets every community read and write. After that it
    // ignores the others. Any community may be followed by @ and the name of a view.
    void AddCommunity(const std::string& community, bool mayWrite, const std::string& view = {});
    // The view of this name, new and empty if there was none.
    View& GetView(const std::string& name);
    void RemoveView(const std::string& name) { m_views.erase(name); }

    void SetSilent(bool silent) { m_silent = silent; }
    void SetDelay(Milliseconds delay) { m_delay = delay; }
    Milliseconds Delay() const { return m_delay; }
    // A longer answer becomes tooBig.
    void SetMaxAnswerSize(size_t bytes) { m_maxAnswerSize = bytes; }
    // A GetNext of exactly this object answers with the object itself, as a faulty agent does.
    void StickAt(const ObjectName& name) { m_stuck.insert(GetNames().Resolve(name)); }

    // For each binding at or below `prefix`: a check may refuse the whole request once the binding
    // has passed the agent's own checks; an effect runs when the whole request has been applied.
    void CheckSet(const ObjectName& prefix, SetCheck check);
    void OnSet(const ObjectName& prefix, SetEffect effect);
    // Sees every answer of this device before it is sent.
    void OnAnswer(AnswerHook hook) { m_answerHooks.push_back(std::move(hook)); }

    // Nothing if the device leaves the request unanswered.
    std::optional<snmp::Message> Answer(const snmp::Message& request);

private:
    struct Community {
        bool mayWrite = false;
        std::string view;
    };
    struct Grant {
        View* view = nullptr;
        bool mayWrite = false;
    };
    struct Outcome {
        snmp::ErrorStatus status = snmp::ErrorStatus::NoError;
        size_t binding = 0;
    };

    std::optional<Grant> Admit(const std::string& community);
    bool ReadObject(const View& front, snmp::VarBind& binding) const;
    bool ReadNextObject(const View& front, snmp::VarBind& binding) const;
    Outcome Read(const View& front, bool next, std::vector<snmp::VarBind>& bindings) const;
    Outcome Write(const Grant& grant, const snmp::Message& request);

    std::map<std::string, Community> m_communities;
    std::map<std::string, View> m_views;
    std::set<snmp::Oid> m_stuck;
    std::vector<std::pair<snmp::Oid, SetCheck>> m_checks;
    std::vector<std::pair<snmp::Oid, SetEffect>> m_effects;
    std::vector<AnswerHook> m_answerHooks;
    std::optional<size_t> m_maxAnswerSize;
    Milliseconds m_delay{};
    bool m_silent = false;
};

}  // namespace marquent::simnet
