// Splits a file path into its parts.
#pragma once

#include <QString>

class CFFileAssist {
public:
    enum : int { PartDrive = 1, PartFolder = 2, PartName = 4, PartExtension = 8 };

    virtual ~CFFileAssist() = default;

    // Joins the parts selected by flags, always in this order: 1 the drive (always empty here: paths have no drive),
    // 2 the folder with its trailing '/', 4 the file name without extension, 8 the extension with its dot (from the
    // last dot of the file name). Flags 3 give a file's folder, 12 its name with extension.
    static QString SplitPath(const QString& path, int flags);
};
