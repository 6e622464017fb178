#include "controller/CCoreAssist.h"

#include "platform/Folders.h"

#include <QVariant>
#include <QWidget>

namespace {
// Marks a window that MakeWindowLayered has already made layered.
constexpr char kLayeredProperty[] = "orvLayered";
} // namespace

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
        m_strHelpFilePath = platform::ResourceFolder() + QStringLiteral("help/ORVControl.html");
        m_strDataFolder = platform::DataFolder();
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

void CCoreAssist::MakeWindowLayered(QWidget* window) {
    if (!window || window->property(kLayeredProperty).toBool())
        return;
    window->setProperty(kLayeredProperty, true);
    window->setWindowOpacity(254.0 / 255.0);
}
