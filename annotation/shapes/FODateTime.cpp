#include "annotation/shapes/FODateTime.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;
// The range the date form is defined for (years 100 to 9999).
constexpr double kMinDays = -657434.0;
constexpr double kMaxDays = 2958466.0;

} // namespace

FODateTime FODateTime::GetCurrentTime() {
    return FromDateTime(QDateTime::currentDateTime());
}

FODateTime FODateTime::FromDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return FODateTime(0.0, Invalid);
    const double days = double(kEpoch.daysTo(dateTime.date()));
    const double fraction = double(dateTime.time().msecsSinceStartOfDay() / 1000) / kSecondsPerDay;
    return FODateTime(days >= 0 ? days + fraction : days - fraction, Valid);
}

QDateTime FODateTime::ToDateTime() const {
    if (m_status != Valid || !std::isfinite(m_dt) || m_dt < kMinDays || m_dt > kMaxDays)
        return QDateTime();
    // Whole days toward zero; the fraction is the time of day whatever the sign.
    const double days = std::trunc(m_dt);
    const double fraction = std::fabs(m_dt - days);
    const int seconds = int(std::lround(fraction * kSecondsPerDay));
    const QDate date = kEpoch.addDays(qint64(days));
    return QDateTime(date, QTime(0, 0)).addSecs(seconds);
}
