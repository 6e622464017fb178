// A date-time in the form the records and property values keep it: a double counting days since 30 December 1899
// (the fraction is the time of day; before that day the integer part counts backwards and the fraction still adds
// time, so -1.25 is 29 December 1899, 06:00), plus a status.
#pragma once

#include <QDateTime>

class FODateTime {
public:
    enum Status { Valid = 0, Invalid = 1, Null = 2 };

    FODateTime() = default;
    FODateTime(double dt, Status status) : m_dt(dt), m_status(status) {}

    // The current local time in whole seconds.
    static FODateTime GetCurrentTime();
    // A local date-time (milliseconds dropped); an invalid one gives status Invalid.
    static FODateTime FromDateTime(const QDateTime& dateTime);
    // The local date-time, or an invalid QDateTime when the status is not Valid or the value is out of reach.
    QDateTime ToDateTime() const;

    // Equal when both the status and the value are equal.
    bool operator==(const FODateTime& other) const { return m_status == other.m_status && m_dt == other.m_dt; }

    double m_dt = 0.0;
    Status m_status = Valid;
};
