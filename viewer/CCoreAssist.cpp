#include "viewer/CCoreAssist.h"

#include "platform/Folders.h"

CCoreAssist& CCoreAssist::GetInstance() {
    static CCoreAssist instance;
    return instance;
}

CCoreAssist::CCoreAssist() {
    RegisterLogger();
}

CCoreAssist::~CCoreAssist() = default;

bool CCoreAssist::bInitialize() {
    if (!CFAppAssist::bInitialize())
        return false;
    ORV_GUARDED("", "bInitialize", {
        m_strModuleFolder = platform::ModuleFolder();
        m_strDataFolder = platform::DataFolder();
        // A tablet computer is one with a stylus input device; the ink layer's work sets this flag. Until then the
        // viewer runs as on any other computer.
        m_bTablet = false;
        m_Options.Load(m_strDataFolder);
        m_bInitialized = true;
    });
    return true;
}

QString CCoreAssist::GetProductName() const {
    return QStringLiteral("Orvanta");
}

bool CCoreAssist::bGetAllConfigs() {
    m_nKindMask = 0xFFFFFFFF;
    m_bLogging = true;
    return true;
}

bool CCoreAssist::SaveOptions(bool bSave) {
    if (!m_bInitialized || !bSave)
        return true;
    return m_Options.Save(m_strDataFolder);
}
