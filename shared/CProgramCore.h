// What the two programs' application cores have in common: the options record, the folders and the initialised
// state, on top of the daily log of CFAppAssist. Each program derives its own CCoreAssist from this class and adds
// its own start-up steps through InitializeProgram.
#pragma once

#include "shared/CFAppAssist.h"
#include "shared/COptions.h"

#include <QString>

class CProgramCore : public CFAppAssist {
public:
    ~CProgramCore() override;

    // Base initialisation (logging on), then the folders, the program's own steps and the options loaded from the
    // data folder. A failure after the base step is reported by the catch convention and the result is still TRUE;
    // the core then stays uninitialised, so SaveOptions writes nothing.
    bool bInitialize() override;
    // "Orvanta": both programs append to the same daily log file.
    QString GetProductName() const override;
    // Logging on for every kind.
    bool bGetAllConfigs() override;
    // Writes the options to the data folder when the core is initialised and bSave is TRUE. TRUE, except when the
    // write itself failed (the old file is kept then).
    virtual bool SaveOptions(bool bSave);

    COptions& GetOptions() { return m_Options; }
    const COptions& GetOptions() const { return m_Options; }
    // The folder of the program file, with a trailing '/'.
    const QString& GetModuleFolder() const { return m_strModuleFolder; }
    // The folder of "AppOption.data" and "Config.ini", shared by both programs, with a trailing '/'.
    const QString& GetDataFolder() const { return m_strDataFolder; }
    bool IsInitialized() const { return m_bInitialized; }

protected:
    CProgramCore();
    // The program's own start-up steps, run inside the guarded part of bInitialize after the folders are set and
    // before the options are loaded.
    virtual void InitializeProgram() {}

private:
    COptions m_Options;
    QString m_strModuleFolder;
    QString m_strDataFolder;
    bool m_bInitialized = false;
};
