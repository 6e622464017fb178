#include "viewer/CCoreAssist.h"

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/StylusDevices.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The marker styles that number (the others letter).
bool IsNumberStyle(int nStyle) {
    return nStyle == 0 || nStyle == 2;
}

// a * b / c rounded half away from zero, as the platform's MulDiv; -1 for c == 0, as it answers.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * b;
    const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
    return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

} // namespace

CCoreAssist& CCoreAssist::GetInstance() {
    static CCoreAssist instance;
    return instance;
}

CCoreAssist::CCoreAssist() = default;

CCoreAssist::~CCoreAssist() = default;

bool CCoreAssist::SaveOptions(bool) {
    return true;
}

void CCoreAssist::SetStylusDevices(std::unique_ptr<platform::StylusDevices> devices) {
    m_pStylusDevices = std::move(devices);
}

void CCoreAssist::InitializeProgram() {
    if (!m_pStylusDevices)
        m_pStylusDevices = platform::OpenStylusDevices();
    m_bTablet = m_pStylusDevices->HasStylus();
    // Read once: the device list (and its display connection) is not needed any more.
    m_pStylusDevices.reset();
}

QString CCoreAssist::NextMarkerText(bool bAdvance) {
    if (IsNumberStyle(GetOptions().m_nMarkerStyle)) {
        const int n = m_nNumberCounter + 1;
        if (bAdvance)
            m_nNumberCounter = n < MaxMarkerNumber ? n : 0;
        return QString::number(n);
    }
    const QString text(QChar(u'A' + m_nLetterCounter));
    if (bAdvance)
        m_nLetterCounter = m_nLetterCounter + 1 < MarkerLetterCount ? m_nLetterCounter + 1 : 0;
    return text;
}

void CCoreAssist::ResetMarkerCounters() {
    m_nNumberCounter = 0;
    m_nLetterCounter = 0;
}

int CCoreAssist::GetMarkerFontHeight(platform::DeviceContext* pDC, const platform::Rect& rect) {
    const int nPoints = int(int64_t(rect.Height()) * 2 / 3);
    const int nPixelsPerInch = pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSY) : 96;
    return -MulDiv(nPoints, nPixelsPerInch, 72);
}
