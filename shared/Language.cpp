/*
 * Localises menus and windows from ini-format language files in a folder below the resource
 * folder, and remembers the chosen language id in Config.ini. All state lives in one
 * function-local LanguageState, which is not guarded by a lock. InitLanguage resets it and picks
 * the remembered language's file. BuildLanguageMenu appends one radio item per language file after
 * the caller's built-in item. SelectLanguage switches file, stores the id and rebuilds the font.
 * The Localize functions then look up texts by section and key and apply them.
 */
#include "shared/Language.h"

#include "platform/Folders.h"
#include "text/IniFile.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <optional>

namespace {

// Longer face names from a language file are cut to this many characters.
constexpr int kMaxFaceNameLength = 31;
constexpr int kMaxLanguageFiles = 50; // items of the language menu besides the built-in one
constexpr unsigned kMaxFontPoints = 144;
constexpr int kDotsPerInch = 96; // font points convert at 96 dots per inch
constexpr int kMaxMenuDepth = 16;
const char* const kGroupName = "orvLanguageGroup";

struct LanguageState {
    unsigned firstCommand = 0;
    unsigned spareCommand = 0; // kept as given; nothing reads it
    unsigned lastCommand = 0;
    unsigned checkedCommand = 0;
    // The folder name and extension defaults are replaced only by non-empty arguments to
    // InitLanguage.
    QString folderName = QStringLiteral("Language");
    QString extension = QStringLiteral(".lng");
    QString configPath;
    std::optional<QFont> font;
    // Filled only by BuildLanguageMenu; SelectLanguage turns a menu command back into its file
    // through it.
    std::map<unsigned, QString> menuFiles; // language-menu command number -> language file
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

QString LanguageFolder() {
    return platform::ResourceFolder() + State().folderName + u'/';
}

// The language files in the order of their names (the directory's own order is arbitrary here); only regular
// files, matched without regard to case as the extension is on the system the files come from.
QStringList LanguageFiles() {
    const QDir folder(LanguageFolder());
    QStringList files;
    const auto entries = folder.entryInfoList({u'*' + State().extension}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : entries)
        if (info.absoluteFilePath().size() <= MaxLanguagePathLength)
            files << info.absoluteFilePath();
    return files;
}

unsigned FileLanguageId(const QString& path) {
    const auto ini = IniFile::Load(path);
    // 0 means no language: a file that cannot be loaded or has no id gives 0, and callers skip
    // such files.
    return ini ? ini->UInt(QStringLiteral("Language"), QStringLiteral("Language"), 0) : 0;
}

unsigned RememberedLanguageId(unsigned defaultId) {
    const auto ini = IniFile::Load(State().configPath);
    // A missing or unreadable Config.ini yields the given default.
    return ini ? ini->UInt(QStringLiteral("Main"), QStringLiteral("Language"), defaultId) : defaultId;
}

void MakeLanguageFont() {
    LanguageState& s = State();
    // The font is dropped first, so every early return leaves no language font and widgets keep
    // their own.
    s.font.reset();
    const IniFile* ini = CurrentLanguageIni();
    if (!ini)
        return;
    const QString face =
        ini->Value(QStringLiteral("Language"), QStringLiteral("FontName")).value_or(QString()).left(kMaxFaceNameLength);
    if (face.isEmpty())
        return;
    QFont font(face);
    const unsigned points = ini->UInt(QStringLiteral("Language"), QStringLiteral("FontSize"), 0);
    // Points become pixels at 96 dots per inch, rounded to nearest: 10 points give (960 + 36) / 72
    // = 13 pixels. A size of 0 or above 144 keeps the face at its default size.
    if (points > 0 && points <= kMaxFontPoints)
        font.setPixelSize(int((points * kDotsPerInch + 36) / 72));
    s.font = font;
}

unsigned CommandOf(const QAction* action, bool* ok) {
    // Separators and submenu entries carry no command; ok is false for them.
    if (action->isSeparator() || action->menu()) {
        *ok = false;
        return 0;
    }
    // The command number is stored as int in the action's data and handed back as unsigned.
    const int command = action->data().toInt(ok);
    return unsigned(command);
}

void CheckRadio(QMenu* menu, unsigned first, unsigned last, unsigned checked) {
    // One group per menu, found by its object name, so later calls reuse it. ExclusiveOptional
    // lets every item stay unchecked when checked matches none of them.
    auto* group = menu->findChild<QActionGroup*>(QLatin1String(kGroupName), Qt::FindDirectChildrenOnly);
    if (!group) {
        group = new QActionGroup(menu);
        group->setObjectName(QLatin1String(kGroupName));
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    for (QAction* action : menu->actions()) {
        bool ok = false;
        const unsigned command = CommandOf(action, &ok);
        // Items outside first..last, such as the caller's own commands, are not touched.
        if (!ok || command < first || command > last)
            continue;
        action->setCheckable(true);
        group->addAction(action);
        action->setChecked(command == checked);
    }
}

void LocalizeMenuLevel(QWidget* menu, const QString& section, const QString& parentKey, int depth) {
    if (!menu || depth > kMaxMenuDepth)
        return;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype position = 0; position < actions.size(); ++position) {
        QAction* action = actions[position];
        if (action->isSeparator())
            continue;
        QMenu* popup = action->menu();
        QString key;
        if (popup) {
            // A submenu has no command, so its key joins the parent's key with its position,
            // separators counted. The item at position 1 of the top level gets "|1"; position 0
            // inside it gets "|1|0".
            key = parentKey + u'|' + QString::number(position);
        } else {
            bool ok = false;
            const unsigned command = CommandOf(action, &ok);
            // Items without a command number, or with command 0, are left as they are.
            if (!ok || command == 0)
                continue;
            key = QString::number(command);
        }
        if (const auto text = LookUpLanguageText(section, key))
            SetMenuItemText(menu, unsigned(position), *text, true);
        if (popup)
            LocalizeMenuLevel(popup, section, key, depth + 1);
    }
}

QAction* FindCommand(QWidget* menu, unsigned command, int depth) {
    // The depth limit stops the search after 16 levels, so a menu that contains itself cannot
    // recurse forever.
    if (!menu || depth > kMaxMenuDepth)
        return nullptr;
    for (QAction* action : menu->actions()) {
        bool ok = false;
        // Checking ok stops an item without a command, for which CommandOf gives 0, from matching
        // command 0.
        if (CommandOf(action, &ok) == command && ok)
            return action;
        if (QAction* found = action->menu() ? FindCommand(action->menu(), command, depth + 1) : nullptr)
            return found;
    }
    return nullptr;
}

// Controls whose text is the user's data, not a caption: never replaced.
bool KeepsItsText(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QListView*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

void SetWidgetText(QWidget* w, const QString& text, bool isDialog) {
    // Dialogs and top-level windows take the text as their caption.
    if (isDialog || w->isWindow()) {
        w->setWindowTitle(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(text);
    } else {
        const QMetaObject* meta = w->metaObject();
        // Other widgets take it only through a writable QString property named "text"; a widget
        // without one keeps its look.
        const int index = meta->indexOfProperty("text");
        if (index >= 0 && meta->property(index).isWritable() &&
            meta->property(index).metaType() == QMetaType::fromType<QString>())
            w->setProperty("text", text);
    }
}

void LocalizeControl(QWidget* w, const QString& section, bool isDialog) {
    if (!KeepsItsText(w)) {
        const QVariant property = w->property("ctrlId");
        bool ok = false;
        // A missing or non-integer "ctrlId" leaves ok false, so such a widget is not looked up.
        int control = property.isValid() ? property.toInt(&ok) : 0;
        // A top-level window has no control number: its caption is key 0, also when it carries its template number
        // as "ctrlId" (the controller's dialogs do). A dialog inside another window is a control there: its own.
        if (w->isWindow() || (isDialog && !property.isValid())) {
            ok = true;
            control = 0;
        }
        if (ok) {
            if (const auto text = LookUpLanguageText(section, QString::number(unsigned(control))))
                SetWidgetText(w, *text, isDialog);
        }
    }
    // The language font is applied even to widgets whose text was kept.
    if (const QFont* font = LanguageFont())
        w->setFont(*font);
}

// Every widget below the window, all levels, but not other windows (dialogs owned by this one) and their children.
void LocalizeChildren(QWidget* parent, const QString& section) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Other windows are skipped together with all their children.
        if (!w || w->isWindow())
            continue;
        LocalizeControl(w, section, false);
        LocalizeChildren(w, section);
    }
}

void LocalizeDialogSection(QWidget* dialog, const QString& section) {
    // Without a current language file nothing changes, not even the font.
    if (!dialog || CurrentLanguageFile().isEmpty())
        return;
    LocalizeControl(dialog, section, true);
    LocalizeChildren(dialog, section);
}

} // namespace

unsigned InitLanguage(unsigned firstCommand, unsigned spareCommand, const QString& folderName, const QString& extension,
                      const QString& configFolder, bool englishBuiltIn) {
    LanguageState& s = State();
    // All three commands start at firstCommand, so until BuildLanguageMenu runs the language range
    // (first, last] is empty.
    s.firstCommand = s.lastCommand = s.checkedCommand = firstCommand;
    s.spareCommand = spareCommand;
    if (!folderName.isEmpty())
        s.folderName = folderName;
    if (!extension.isEmpty())
        s.extension = extension;
    s.configPath = configFolder.isEmpty() ? platform::DataFolder() + QStringLiteral("Config.ini")
                                          : QDir(configFolder).filePath(QStringLiteral("Config.ini"));
    s.menuFiles.clear();
    // The built-in texts are used until a matching file is found.
    SetCurrentLanguageFile({});
    s.font.reset();

    const unsigned id = RememberedLanguageId(UserDefaultLanguageId());
    // Id 0 asks for the built-in texts, and so does id 1033 when englishBuiltIn is set; no file is
    // searched then.
    if (id == 0 || (id == 1033 && englishBuiltIn))
        return 0;
    for (const QString& file : LanguageFiles()) {
        if (FileLanguageId(file) == id) {
            SetCurrentLanguageFile(file);
            // Called without a menu, SelectLanguage writes the id back to Config.ini and builds
            // the font.
            SelectLanguage(nullptr, id);
            // The first file in name order with that id wins, and only the low 16 bits of the id
            // are returned.
            return id & 0xFFFF;
        }
    }
    return 0;
}

bool SelectLanguage(QMenu* menu, unsigned commandOrLanguageId) {
    LanguageState& s = State();
    unsigned id = commandOrLanguageId;
    if (menu) {
        const unsigned command = commandOrLanguageId;
        QString file;
        id = 0;
        // The built-in item (firstCommand itself) and any command outside the range resolve to id
        // 0.
        if (command > s.firstCommand && command <= s.lastCommand) {
            if (const auto it = s.menuFiles.find(command); it != s.menuFiles.end()) {
                file = it->second;
                id = FileLanguageId(file);
            }
        }
        // A file that is gone or no longer names a language selects the built-in texts, so the remembered id and
        // the texts in use always agree.
        if (id == 0) {
            SetCurrentLanguageFile({});
            s.checkedCommand = s.firstCommand;
        } else {
            SetCurrentLanguageFile(file);
            s.checkedCommand = command;
        }
        CheckRadio(menu, s.firstCommand, s.lastCommand, s.checkedCommand);
    }
    // Written in both cases, so Config.ini holds 0 once the built-in texts are chosen. Without a
    // menu, the id is stored as given.
    const bool written = IniFile::WriteString(s.configPath, QStringLiteral("Main"), QStringLiteral("Language"),
                                              QString::number(int(id)));
    MakeLanguageFont();
    return written;
}

unsigned BuildLanguageMenu(QMenu* menu) {
    LanguageState& s = State();
    if (!menu)
        return s.checkedCommand;
    for (QAction* action : menu->actions()) {
        bool ok = false;
        const unsigned command = CommandOf(action, &ok);
        if (ok && command > s.firstCommand && command <= s.lastCommand) {
            // Earlier language items are removed, but only those the menu owns are deleted.
            menu->removeAction(action);
            if (action->parent() == menu)
                delete action;
        }
    }
    s.menuFiles.clear();
    // The separator of an earlier build; any other item there is the caller's and stays.
    if (const QList<QAction*> actions = menu->actions(); actions.size() > 1 && actions[1]->isSeparator()) {
        QAction* separator = actions[1];
        menu->removeAction(separator);
        if (separator->parent() == menu)
            delete separator;
    }

    const unsigned remembered = RememberedLanguageId(0);
    const QStringList files = LanguageFiles();
    if (!files.isEmpty())
        s.lastCommand = s.firstCommand;
    int entries = 0;
    for (const QString& file : files) {
        // At most 50 items are listed; later files are ignored.
        if (entries >= kMaxLanguageFiles)
            break;
        const unsigned id = FileLanguageId(file);
        // Files naming no language are left out and take no command number.
        if (id == 0)
            continue;
        if (entries == 0)
            menu->addSeparator();
        const QString name = QFileInfo(file).fileName();
        // The item shows the file name without its extension: "French.lng" gives "French".
        QAction* action = menu->addAction(name.left(name.size() - s.extension.size()));
        ++s.lastCommand;
        action->setData(int(s.lastCommand));
        s.menuFiles[s.lastCommand] = file;
        // When no file has the remembered id, checkedCommand keeps its earlier value.
        if (id == remembered)
            s.checkedCommand = s.lastCommand;
        ++entries;
    }
    CheckRadio(menu, s.firstCommand, s.lastCommand, s.checkedCommand);
    return s.checkedCommand;
}

void LocalizeMenu(QWidget* menu, unsigned menuNumber) {
    // A numbered menu uses its number as the section name.
    LocalizeMenu(menu, QString::number(menuNumber));
}

void LocalizeMenu(QWidget* menu, const QString& menuName) {
    if (!menu || CurrentLanguageFile().isEmpty())
        return;
    LocalizeMenuItems(menu, menuName, QString());
}

void LocalizeMenuItems(QWidget* menu, const QString& section, const QString& parentKey) {
    LocalizeMenuLevel(menu, section, parentKey, 0);
}

bool SetMenuItemText(QWidget* menu, unsigned item, const QString& text, bool byPosition) {
    if (!menu)
        return false;
    QAction* action = nullptr;
    if (byPosition) {
        const QList<QAction*> actions = menu->actions();
        // An out-of-range position finds no item, and the result is then false.
        if (item < unsigned(actions.size()))
            action = actions[qsizetype(item)];
    } else {
        action = FindCommand(menu, item, 0);
    }
    if (!action)
        return false;
    action->setText(text);
    // A submenu entry also gets the text as the title of its popup.
    if (QMenu* popup = action->menu())
        popup->setTitle(text);
    return true;
}

void LocalizeDialog(QWidget* dialog, unsigned dialogNumber) {
    LocalizeDialogSection(dialog, QString::number(dialogNumber));
}

void LocalizeDialog(QWidget* dialog, const QString& dialogName) {
    LocalizeDialogSection(dialog, dialogName);
}

bool LocalizeControlProc(QWidget* window, const QString& section) {
    // A null window is ignored, and the result is true either way.
    if (window)
        LocalizeControl(window, section, false);
    return true;
}

QString ConfigurationPath() {
    return State().configPath;
}

unsigned FirstCommand() {
    return State().firstCommand;
}

unsigned LastCommand() {
    return State().lastCommand;
}

unsigned CheckedCommand() {
    return State().checkedCommand;
}

const QFont* LanguageFont() {
    // The pointer refers to the state's own font and stays valid only until the next
    // MakeLanguageFont.
    return State().font ? &*State().font : nullptr;
}
