// The controller's application core: the one process-wide object that holds the options record, the folders of the
// program and the daily log (through its bases). Created on the first GetInstance call, which the start-up makes
// before any other thread exists; destroyed at process exit.
#pragma once

#include "shared/CProgramCore.h"

#include <QString>

class QWidget;

class CCoreAssist : public CProgramCore {
public:
    static CCoreAssist& GetInstance();
    ~CCoreAssist() override;

    // Gives the window an opacity of 254/255 (the layered look of the controller's dialogs); a window that already
    // has it is left as it is.
    static void MakeWindowLayered(QWidget* window);

    // The help page of the controller.
    const QString& GetHelpFilePath() const { return m_strHelpFilePath; }

    // Shows the notice in a balloon whose tail points at the screen point (x, y), closing the notice balloon still
    // shown; unless bForce, only when the options allow the notice (CCoreAssistNotice.cpp).
    void ShowNotice(int32_t nNoticeId, int32_t x, int32_t y, bool bForce, QWidget* pParent, uint32_t nTimeout);
    // Closes the notice balloon still shown, if any.
    void CloseNotice();

protected:
    CCoreAssist(); // tests derive from the core to get a fresh one
    void InitializeProgram() override;

private:
    QString m_strHelpFilePath;
};

// The title, text and icon number of a notice (the icon number 128 is the program's icon); false for an id that has
// no texts.
bool GetAutoHideNoticeTexts(int32_t nNoticeId, int& nIcon, QString& strTitle, QString& strContent);
