#include "viewer/CCoreAssist.h"

CCoreAssist& CCoreAssist::GetInstance() {
    static CCoreAssist instance;
    return instance;
}

CCoreAssist::CCoreAssist() = default;

CCoreAssist::~CCoreAssist() = default;

void CCoreAssist::InitializeProgram() {
    // A tablet computer is one with a stylus input device; the ink layer's work sets this flag. Until then the
    // viewer runs as on any other computer.
    m_bTablet = false;
}
