/*
 * Holds the fixed tables of tool-bar order and command picture names, and answers lookups on them.
 */
#include "controller/CommandPictures.h"

#include "widgets/ToolPictures.h"

namespace ControlDlg {
namespace {

// Separators fall after the first four commands and after the fifth.
constexpr unsigned kToolBar[] = {32020, 32018, 32010, 32011, 0, 32009, 0, 32016, 34099, 34120};

constexpr CommandPicture kPictures[] = {
    {32020, "original-size"},     {32018, "fit-screen"},        {32010, "zoom-in"},
    {32011, "zoom-out"},          {32009, "annotate"},          {32016, "cursor-actual"},
    {34099, "cursor-graphics"},   {34120, "cursor-highlight"},  {32023, "share-facebook"},
    {32024, "share-twitter"},     {32025, "share-email"},       {32026, "share-googleplus"},
    {32027, "share-tumblr"},      {32028, "share-myspace"},     {32029, "share-stumbleupon"},
    {32030, "share-linkedin"},    {32031, "share-pinterest"},   {32032, "share-digg"},
};

} // namespace

std::span<const unsigned> ToolBarCommands() {
    return kToolBar;
}

std::span<const CommandPicture> CommandPictures() {
    return kPictures;
}

QString PictureOf(unsigned command) {
    // A linear search: the first entry for the command wins, and an unknown command gives an empty
    // string.
    for (const CommandPicture& entry : kPictures)
        if (entry.command == command)
            return QLatin1String(entry.picture);
    return QString();
}

QString TrayPicture(int nState) {
    // Any state other than 1 or 2, including out-of-range values, shows the program's own picture.
    switch (nState) {
    case 1: return QStringLiteral("tray-presenting");
    case 2: return QStringLiteral("tray-paused");
    default: return QLatin1String(widgets::ProgramPictureName);
    }
}

} // namespace ControlDlg
