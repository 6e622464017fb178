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

protected:
    CCoreAssist(); // tests derive from the core to get a fresh one
    void InitializeProgram() override;

private:
    QString m_strHelpFilePath;
};
