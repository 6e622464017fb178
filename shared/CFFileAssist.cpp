/*
 * Splits a path at its last '/' and last '.', then joins the chosen pieces in a fixed order.
 */
#include "shared/CFFileAssist.h"

QString CFFileAssist::SplitPath(const QString& path, int flags) {
    // For "/a/b.tar.gz": folder "/a/", name "b.tar", extension ".gz"; with no '/', slash is -1 and
    // the folder is empty.
    const qsizetype slash = path.lastIndexOf('/');
    const QString folder = path.left(slash + 1);
    const QString file = path.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf('.');
    const QString name = dot < 0 ? file : file.left(dot);
    const QString extension = dot < 0 ? QString() : file.mid(dot);

    QString result;
    // PartDrive: a path here has no drive, so it adds nothing.
    if (flags & PartFolder)
        result += folder;
    if (flags & PartName)
        result += name;
    if (flags & PartExtension)
        result += extension;
    return result;
}
