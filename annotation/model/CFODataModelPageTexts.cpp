// The page-field texts from which page headers and footers are built, and the expansion of a header or footer
// template. The page model replaces the page number and page name; the rest is the same for every model.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOPageTexts.h"

#include <ctime>

namespace {

// A number of a page field as "%u" prints it.
QString Unsigned(int64_t n) {
    return QString::number(static_cast<uint32_t>(n));
}

// Three numbers of the local time now joined by the separator; when the time cannot be converted each number reads
// 4294967295, as an unsigned -1.
template <class Pick> QString LocalTimeFields(QChar separator, Pick pick) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    int64_t n[3] = {-1, -1, -1};
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local))
        pick(local, n);
    return Unsigned(n[0]) + separator + Unsigned(n[1]) + separator + Unsigned(n[2]);
}

} // namespace

QString CFODataModel::GetPageNumberText() const {
    return Unsigned(GetPageNumber());
}

QString CFODataModel::GetPageNameText() const {
    return FOGetPageText(FOPageText::Page) + QLatin1Char(' ') + Unsigned(GetPageNumber());
}

QString CFODataModel::GetPageTotalText() const {
    return FOGetPageText(FOPageText::Total) + QLatin1Char(' ') + Unsigned(GetPageTotal());
}

QString CFODataModel::GetTimeText() const {
    return LocalTimeFields(QLatin1Char(':'), [](const std::tm& t, int64_t* n) {
        n[0] = t.tm_hour;
        n[1] = t.tm_min;
        n[2] = t.tm_sec;
    });
}

QString CFODataModel::GetDateText() const {
    return LocalTimeFields(QLatin1Char('/'), [](const std::tm& t, int64_t* n) {
        n[0] = int64_t(t.tm_year) + 1900;
        n[1] = int64_t(t.tm_mon) + 1;
        n[2] = t.tm_mday;
    });
}

QString CFODataModel::GetDateText2() const {
    return GetDateText();
}

QString CFODataModel::GetFileText() const {
    return FOGetPageText(FOPageText::File);
}

QString CFODataModel::GetFileExtText() const {
    return FOGetPageText(FOPageText::FileExtension);
}

QString CFODataModel::GetFileAndExtText() const {
    return FOGetPageText(FOPageText::FileAndExtension);
}

QString CFODataModel::ExpandTemplate(const QString& strTemplate) const {
    QString out;
    const qsizetype n = strTemplate.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = strTemplate[i];
        if (c != QLatin1Char('&') || i + 1 == n) {
            out += c;
            continue;
        }
        const QChar code = strTemplate[++i];
        switch (code.unicode()) {
        case u'p':
            out += GetPageNumberText();
            break;
        case u'n':
            out += GetPageNameText();
            break;
        case u'P':
            out += GetPageTotalText();
            break;
        case u't':
            out += GetTimeText();
            break;
        case u'd':
            out += GetDateText();
            break;
        case u'D':
            out += GetDateText2();
            break;
        case u'f':
            out += GetFileText();
            break;
        case u'e':
            out += GetFileExtText();
            break;
        default:
            out += code;
            break; // "&&" gives '&', any other code itself
        }
    }
    return out;
}
