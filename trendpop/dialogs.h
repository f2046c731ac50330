// The Options and Zoom dialogs. They edit their public members, and the popup applies those.
#pragma once

#include <vector>

#include "platform/framework/dialog.h"
#include "trendpop/y_scale.h"

namespace marquent::trendpop {

class CTrendOptionsDlg : public CDialog {
public:
    CTrendOptionsDlg(HWND owner, std::string caption);

    std::vector<std::string> lineNames;  // none if all lines are drawn
    SHORT line = 0;
    SHORT pollInterval = 0;
    WORD history = 0;  // minutes
    DWORD options = 0;
    bool showsCoordinates = false;

private:
    static constexpr size_t kUnits = 4;

    const MessageMap& GetMessageMap() const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnOK() override;
    void OnUnitButton(WORD id);
    void OnUnitEdit(WPARAM id, LPARAM lParam);
    void FillMethods();

    std::string m_caption;
    std::array<WORD, kUnits> m_amounts{};  // weeks, days, hours, minutes
};

class CZoomDlg : public CDialog {
public:
    CZoomDlg(HWND owner, std::string caption);

    YRange range;
    bool automatic = false;

private:
    const MessageMap& GetMessageMap() const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnOK() override;
    void OnFromButton();
    void OnRangeEdit(WPARAM id, LPARAM lParam);

    std::string m_caption;
};

}  // namespace marquent::trendpop
