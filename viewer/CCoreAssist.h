// The viewer's application core: the one process-wide object that holds the viewer's options record, its folders,
// the tablet flag and the numbered-marker counters, and the daily log (through its bases). Created on the first
// GetInstance call and destroyed at process exit. The viewer only reads the options file; the controller writes it.
#pragma once

#include "shared/CProgramCore.h"

class CCoreAssist : public CProgramCore {
public:
    static CCoreAssist& GetInstance();
    ~CCoreAssist() override;

    // Whether this is a tablet computer (one with a stylus input device), read once by bInitialize.
    bool IsTablet() const { return m_bTablet; }

protected:
    CCoreAssist(); // tests derive from the core to get a fresh one
    void InitializeProgram() override;

private:
    bool m_bTablet = false;
    // The state of the numbered markers: the last number and letter given out.
    int m_nNumberCounter = 0;
    int m_nLetterCounter = 0;
};
