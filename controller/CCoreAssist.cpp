/*
 * Holds the single core instance, sets the help page path at program start and gives windows a
 * near-opaque layered look once.
 */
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

CCoreAssist::CCoreAssist() = default;

CCoreAssist::~CCoreAssist() = default;

void CCoreAssist::InitializeProgram() {
    m_strHelpFilePath = platform::ResourceFolder() + QStringLiteral("help/ORVControl.html");
}

void CCoreAssist::MakeWindowLayered(QWidget* window) {
    // The property makes repeat calls do nothing; a null window is ignored.
    if (!window || window->property(kLayeredProperty).toBool())
        return;
    window->setProperty(kLayeredProperty, true);
    window->setWindowOpacity(254.0 / 255.0);
}
