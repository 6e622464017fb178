// The controller's application core: the one process-wide object that holds the options record, the folders of the
// program and the daily log (through its base). Created on the first GetInstance call, which the start-up makes
// before any other thread exists; destroyed at process exit.
#pragma once

#include "shared/CFAppAssist.h"
#include "shared/COptions.h"

#include <QString>

class QWidget;

class CCoreAssist : public CFAppAssist {
public:
    static CCoreAssist& GetInstance();
    ~CCoreAssist() override;

    // Base initialisation (logging on), then the folders and the options loaded from the data folder. A failure
    // after the base step is reported by the catch convention and the result is still TRUE; the core then stays
    // uninitialised, so SaveOptions writes nothing.
    bool bInitialize() override;
    QString GetProductName() const override;
    // Logging on for every kind.
    bool bGetAllConfigs() override;
    // Writes the options to the data folder when the core is initialised and bSave is TRUE. TRUE, except when the
    // write itself failed (the old file is kept then).
    virtual bool SaveOptions(bool bSave);

    // Gives the window an opacity of 254/255 (the layered look of the controller's dialogs); a window that already
    // has it is left as it is.
    static void MakeWindowLayered(QWidget* window);

    COptions& GetOptions() { return m_Options; }
    const COptions& GetOptions() const { return m_Options; }
    // The folder of the program file, with a trailing '/'.
    const QString& GetModuleFolder() const { return m_strModuleFolder; }
    // The folder of "AppOption.data" and "Config.ini", shared by both programs, with a trailing '/'.
    const QString& GetDataFolder() const { return m_strDataFolder; }
    // The help page of the controller.
    const QString& GetHelpFilePath() const { return m_strHelpFilePath; }
    bool IsInitialized() const { return m_bInitialized; }

protected:
    CCoreAssist(); // tests derive from the core to get a fresh one

private:
    COptions m_Options;
    QString m_strHelpFilePath;
    QString m_strModuleFolder;
    QString m_strDataFolder;
    bool m_bInitialized = false;
};
