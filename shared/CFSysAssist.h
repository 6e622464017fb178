// Small system helpers: splitting a text at a separator, the text of the last system error, and the version strings
// of the program.
#pragma once

#include <QString>
#include <QStringList>

class CFSysAssist {
public:
    virtual ~CFSysAssist() = default;

    // Appends the pieces between separators to list. Pieces between two separators or before a leading separator are
    // appended even when empty; the rest after the last separator only when it is not empty. An empty text appends
    // nothing; a text without the separator (or an empty separator) appends itself.
    static void SplitString(const QString& text, const QString& separator, QStringList& list);

    // Stores the calling thread's last error code (errno) in errorCode and its message in text; an empty text when
    // the system has no message for the code.
    static void GetLastErrorText(QString& text, int& errorCode);

    // For a null filePath: the program's own product name ("Orvanta"), internal name (the program's file name) and
    // product version ("1, 0, 0, 0"); TRUE. For a file path: FALSE with the outputs untouched, since program files
    // carry no version block here.
    static bool GetVersionStrings(const QString& filePath, QString& productName, QString& internalName,
                                  QString& productVersion);
};
