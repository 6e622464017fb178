// The viewer's application core: the one process-wide object that holds the viewer's options record, its folders,
// the tablet flag and the numbered-marker counters, and the daily log (through its base). Created on the first
// GetInstance call and destroyed at process exit. The viewer only reads the options file; the controller writes it.
#pragma once

#include "shared/CFAppAssist.h"
#include "shared/COptions.h"

#include <QString>

class CCoreAssist : public CFAppAssist {
public:
    static CCoreAssist& GetInstance();
    ~CCoreAssist() override;

    // Base initialisation (logging on), then the folders, the tablet flag and the options loaded from the data
    // folder. A failure after the base step is reported by the catch convention and the result is still TRUE.
    bool bInitialize() override;
    QString GetProductName() const override;
    bool bGetAllConfigs() override;
    // Writes the options file when initialised and bSave is TRUE (the viewer itself never calls it).
    virtual bool SaveOptions(bool bSave);

    COptions& GetOptions() { return m_Options; }
    const COptions& GetOptions() const { return m_Options; }
    const QString& GetModuleFolder() const { return m_strModuleFolder; }
    const QString& GetDataFolder() const { return m_strDataFolder; }
    bool IsInitialized() const { return m_bInitialized; }
    // Whether this is a tablet computer (one with a stylus input device), read once by bInitialize.
    bool IsTablet() const { return m_bTablet; }

protected:
    CCoreAssist(); // tests derive from the core to get a fresh one

private:
    COptions m_Options;
    QString m_strModuleFolder;
    QString m_strDataFolder;
    bool m_bInitialized = false;
    bool m_bTablet = false;
    // The state of the numbered markers: the last number and letter given out.
    int m_nNumberCounter = 0;
    int m_nLetterCounter = 0;
};
