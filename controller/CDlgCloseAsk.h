// "Exit or hide?": asked when the main dialog is closed. Hide ends with Accepted and exit choice 0, Exit with Accepted
// and exit choice 1, Cancel (and Escape) with Rejected; the caller stores the choice only when accepted.
#pragma once

#include "widgets/CSkinDialog.h"

#include <cstdint>

class COptions;
class QPushButton;

class CDlgCloseAsk : public CSkinDialog {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 21288;
    enum : int { IdTitle = 1675, IdText = 1676, IdExit = 1674 };

    explicit CDlgCloseAsk(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnExit();

    int32_t GetExitChoice() const { return m_nExitChoice; }
    QPushButton* HideButton() const { return m_pHide; }
    QPushButton* ExitButton() const { return m_pExit; }

    // Asks, and stores the answer in the options' close action (1 exit, 0 hide; nothing on Cancel). The close action
    // to carry out now: 1 exit, 0 hide, -1 cancelled.
    static int32_t AskAndRemember(COptions& options, QWidget* parent = nullptr);

private:
    int32_t m_nExitChoice = 0;
    QPushButton* m_pHide;
    QPushButton* m_pExit;
};
