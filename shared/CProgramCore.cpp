/*
 * Implements the shared core's start-up and option saving. bInitialize sets the folders, runs the
 * program's own steps and loads the options, and marks the core initialised only when all of that
 * completed.
 */
#include "shared/CProgramCore.h"

#include "platform/Folders.h"

CProgramCore::CProgramCore() {
    RegisterLogger();
}

CProgramCore::~CProgramCore() = default;

bool CProgramCore::bInitialize() {
    if (!CFAppAssist::bInitialize())
        return false;
    ORV_GUARDED("", "bInitialize", {
        m_strModuleFolder = platform::ModuleFolder();
        m_strDataFolder = platform::DataFolder();
        InitializeProgram();
        m_Options.Load(m_strDataFolder);
        m_bInitialized = true;
    });
    return true;
}

QString CProgramCore::GetProductName() const {
    return QStringLiteral("Orvanta");
}

bool CProgramCore::bGetAllConfigs() {
    m_nKindMask = 0xFFFFFFFF;
    m_bLogging = true;
    return true;
}

bool CProgramCore::SaveOptions(bool bSave) {
    // Until initialisation has completed, this reports success without writing.
    if (!m_bInitialized || !bSave)
        return true;
    return m_Options.Save(m_strDataFolder);
}
