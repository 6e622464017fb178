/*
 * Registers the page-field texts in the string table and looks them up, registering them on the
 * first lookup.
 */
#include "annotation/model/FOPageTexts.h"

#include "text/StringTable.h"

void RegisterPageTexts() {
    using namespace FOPageText;
    RegisterStringTable({
        {Page, QStringLiteral("Page")},
        {File, QStringLiteral("File")},
        {FileExtension, QStringLiteral("File Extension")},
        {FileAndExtension, QStringLiteral("File and Ext")},
        {Total, QStringLiteral("Total")},
    });
}

QString FOGetPageText(unsigned nStringId) {
    // The static initializer runs the registration once, on the first call.
    static const bool s_registered = (RegisterPageTexts(), true);
    (void)s_registered;
    return GetString(nStringId);
}
