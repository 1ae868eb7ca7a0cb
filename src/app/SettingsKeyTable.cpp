// The keys of the settings file "Vorcasta.ini" as one table: each row reads and writes one key.
#include "app/SettingsKeyTable.h"

#include "common/Conversion.h"
#include "common/Files.h"
#include "common/Strings.h"
#include "params/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <type_traits>

namespace {

// Item count of the output-exists box. Index keeps a stored 0, 1 or 2. A stored 3 or -1 is
// ignored, so the field keeps the value it had before the read.
constexpr int kOutputExistsCount = 3;
// The same bound for the after-conversion box. A stored value outside 0..2 leaves the encoder's
// current choice in place.
constexpr int kAfterConversionCount = 3;

// The path is made absolute against the process's current folder, not the settings file's folder.
// An empty path stays empty, so an unset tool path remains unset instead of naming the current
// folder.
QString FullPath(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// A window size no larger than the screen; one of no size keeps the current one.
int ReadExtent(const IniFile& ini, const QString& section, const QString& key, int current, int screenExtent)
{
    // The current size is passed as the default, so a missing key yields the current size
    // unchanged.
    const int v = ini.ReadInteger(section, key, current);
    if (v <= 0)
        return current;
    // Example: a stored 2500 on a screen 1920 wide gives 1920. When screenExtent is 0 or less, the
    // stored value is taken as it is.
    return screenExtent > 0 ? std::min(v, screenExtent) : v;
}

// The custom output folder, made absolute once: a relative one is taken from the settings file's
// own folder (where the user keeps it, whatever folder the program is started in), so the folder
// the conversion creates is the one ffmpeg writes to. An empty one is the desktop, the folder box's
// text before any setting.
QString CustomOutDir(const QString& value, const QString& iniName)
{
    // A value of blanks only counts as empty and gives the desktop.
    if (TrimBlanks(value).isEmpty())
        return GetDesktopDir();
    // Example: for a settings file in /home/u/conf and the value "out", the result is
    // /home/u/conf/out. An absolute value ignores the file's folder, and cleanPath folds any "..".
    return QDir::cleanPath(QFileInfo(iniName).absoluteDir().absoluteFilePath(value));
}

// Makes the rows of one section. A field is named by a function that points to it in what is read
// into (for the read) and from what is written from (for the write), so one row serves both ends.
template <typename Into, typename From> struct Rows
{
    using Key = SettingsKey<Into, From>;
    // Every row a Rows makes is put in this one section.
    QString section;

    // With `fixed`, a missing key reads as that value instead of the field's own.
    template <typename Field>
    Key Bool(const char* name, Field field, std::optional<bool> fixed = std::nullopt) const
    {
        // The members of Into are references, so the field function can hand back a writable
        // pointer even through a const Into&. The members of From are const references, so the
        // same function gives a read-only pointer on the write side.
        return {section, QString::fromLatin1(name),
                [field, fixed](const IniFile& ini, const Key& k, const Into& v) {
                    auto& f = *field(v);
                    // Without `fixed`, a missing key keeps the field as it was. With `fixed`, a
                    // missing key sets that value. For example, EscExit with false reads false
                    // whatever the field held.
                    f = ini.ReadBool(k.section, k.name, fixed.value_or(f));
                },
                [field](IniFile& ini, const Key& k, const From& v) {
                    ini.WriteBool(k.section, k.name, *field(v));
                }};
    }

    // A missing key keeps the field's current value. The write stores the field as a number.
    template <typename Field> Key Integer(const char* name, Field field) const
    {
        return {section, QString::fromLatin1(name),
                [field](const IniFile& ini, const Key& k, const Into& v) {
                    auto& f = *field(v);
                    f = ini.ReadInteger(k.section, k.name, f);
                },
                [field](IniFile& ini, const Key& k, const From& v) {
                    ini.WriteInteger(k.section, k.name, *field(v));
                }};
    }

    template <typename Field> Key Clamped(const char* name, Field field, int lo, int hi) const
    {
        // Integer's write is kept unchanged, and only the read is replaced.
        Key key = Integer(name, field);
        key.read = [field, lo, hi](const IniFile& ini, const Key& k, const Into& v) {
            auto& f = *field(v);
            // The default is applied before the clamp. So even the current value, when the key is
            // missing, passes through ClampInt with lo and hi.
            f = ClampInt(ini.ReadInteger(k.section, k.name, f), lo, hi);
        };
        return key;
    }

    // An index within a box's items; a value outside them keeps the current choice.
    template <typename Field> Key Index(const char* name, Field field, int count) const
    {
        return {section, QString::fromLatin1(name),
                [field, count](const IniFile& ini, const Key& k, const Into& v) {
                    auto& f = *field(v);
                    // The current value is the default, so a missing key falls in range and
                    // changes nothing.
                    const int read = ini.ReadInteger(k.section, k.name, f);
                    // With count 3, a stored 2 is cast to the field's own type and assigned. A
                    // stored 3 or -1 never reaches the field.
                    if (read >= 0 && read < count)
                        f = static_cast<std::remove_reference_t<decltype(f)>>(read);
                },
                [field](IniFile& ini, const Key& k, const From& v) {
                    ini.WriteInteger(k.section, k.name, *field(v));
                }};
    }

    // A missing key keeps the current text.
    template <typename Field> Key Text(const char* name, Field field) const
    {
        return {section, QString::fromLatin1(name),
                [field](const IniFile& ini, const Key& k, const Into& v) {
                    auto& f = *field(v);
                    f = ini.ReadString(k.section, k.name, f);
                },
                [field](IniFile& ini, const Key& k, const From& v) {
                    ini.WriteString(k.section, k.name, *field(v));
                }};
    }

    // A folder that is taken only when it exists.
    template <typename Field> Key Folder(const char* name, Field field) const
    {
        // Text's write is kept, so the folder is written as stored in the field.
        Key key = Text(name, field);
        key.read = [field](const IniFile& ini, const Key& k, const Into& v) {
            auto& f = *field(v);
            // With the current folder as the default, a missing key just tests the current folder.
            // Either way the field ends up unchanged.
            const QString dir = ini.ReadString(k.section, k.name, f);
            // A stored folder that no longer exists leaves the field as it was.
            if (DirExists(dir))
                f = dir;
        };
        return key;
    }

    // A choice stored as a word; a missing key reads as `missing`, not as the current choice.
    template <typename Field, typename FromWord, typename ToWord>
    Key Word(const char* name, Field field, FromWord fromWord, ToWord toWord, const char* missing) const
    {
        // This read always assigns. A missing key goes through fromWord as the `missing` word, so
        // TagSettings reads as TagModeFromIni("COPY"). The field's current value is never used as
        // the default here.
        return {section, QString::fromLatin1(name),
                [field, fromWord, missing](const IniFile& ini, const Key& k, const Into& v) {
                    *field(v) = fromWord(ini.ReadString(k.section, k.name, QString::fromLatin1(missing)));
                },
                [field, toWord](IniFile& ini, const Key& k, const From& v) {
                    ini.WriteString(k.section, k.name, toWord(*field(v)));
                }};
    }

    // The write is left empty, so WriteSettingsKeys passes over the row. The caller supplies the
    // whole read.
    Key ReadOnly(const char* name, std::function<void(const IniFile&, const Key&, const Into&)> read) const
    {
        return {section, QString::fromLatin1(name), std::move(read), {}};
    }
};

using MainRows = Rows<MainKeysInto, MainKeysFrom>;

// Clearing write keeps the row's read but makes WriteSettingsKeys skip it.
template <typename Key> Key NeverWritten(Key key)
{
    key.write = nullptr;
    return key;
}

// Clearing read makes ReadSettingsKeys skip the row, while the write stays.
template <typename Key> Key NeverRead(Key key)
{
    key.read = nullptr;
    return key;
}

MainSettingsKey Tool(const MainRows& rows, const char* name, TTool tool)
{
    // ConfiguredToolPath gives a reference into v.params, so the read changes the configured path
    // in place. The current path is the default, and FullPath keeps an empty one empty.
    return rows.ReadOnly(name, [tool](const IniFile& ini, const MainSettingsKey& k, const MainKeysInto& v) {
        QString& field = ConfiguredToolPath(v.params, tool);
        field = FullPath(ini.ReadString(k.section, k.name, field));
    });
}

// While maximised the file keeps the last normal position and size.
MainSettingsKey WhileNotMaximised(MainSettingsKey key)
{
    // The original write is moved into the new lambda's capture, because the key's own write
    // member is replaced right after.
    key.write = [write = std::move(key.write)](IniFile& ini, const MainSettingsKey& k,
                                               const MainKeysFrom& v) {
        // While maximised, nothing is written for this row.
        if (!v.settings.window.maximized)
            write(ini, k, v);
    };
    return key;
}

std::vector<MainSettingsKey> ReadOnlyMainKeys(const MainRows& rows)
{
    using Key = MainSettingsKey;
    using Into = MainKeysInto;
    // These rows come first in the table, so they are read before any other key. ToolsDir comes
    // after the four tool rows.
    return {
        NeverWritten(rows.Bool(
            "EscExit", [](auto& v) { return &v.settings.escExit; }, false)),
        rows.ReadOnly("UpdateCheckUrl",
                      [](const IniFile& ini, const Key& k, const Into& v) {
                          // A missing key gives DefaultVersionFileUrl(). Surrounding blanks are
                          // trimmed either way.
                          v.settings.updateCheckUrl =
                              ini.ReadString(k.section, k.name, DefaultVersionFileUrl()).trimmed();
                      }),
        Tool(rows, "ffmpeg", TTool::FFmpeg),
        Tool(rows, "ffplay", TTool::FFplay),
        Tool(rows, "ffprobe", TTool::FFprobe),
        Tool(rows, "MediaInfoDll", TTool::MediaInfo),
        // Applied after the tools are resolved, so it does not change how they were resolved in this load.
        rows.ReadOnly("ToolsDir",
                      [](const IniFile& ini, const Key& k, const Into& v) {
                          // The default is the folder currently in use, made absolute and
                          // normalised the same way as a stored one.
                          const QString dir =
                              NormalizeDir(FullPath(ini.ReadString(k.section, k.name, v.params.ToolsDir)));
                          // Only an existing folder is passed on, through v.next. The params
                          // themselves are not changed here.
                          if (DirExists(dir))
                              v.next.toolsDir = dir;
                      }),
    };
}

std::vector<MainSettingsKey> PanelAndTagKeys(const MainRows& rows)
{
    // Every row here is both read and written. The three Word rows turn a missing key into their
    // `missing` word, while the other rows keep the current value.
    return {
        rows.Bool("AcceptAllMediaFiles", [](auto& v) { return &v.params.AcceptAllMediaFiles; }),
        rows.Folder("StylesDir", [](auto& v) { return &v.params.StylesDir; }),
        rows.Bool("fpOutputExpanded", [](auto& v) { return &v.settings.panels.fpOutputExpanded; }),
        rows.Bool("fpProfileExpanded", [](auto& v) { return &v.settings.panels.fpProfileExpanded; }),
        rows.Bool("fpAudioExpanded", [](auto& v) { return &v.settings.panels.fpAudioExpanded; }),
        rows.Bool("fpAdditionalExpanded", [](auto& v) { return &v.settings.panels.fpAdditionalExpanded; }),
        rows.Bool("fpTagExpanded", [](auto& v) { return &v.settings.panels.fpTagExpanded; }),
        rows.Word(
            "TagSettings", [](auto& v) { return &v.settings.tags.tagMode; }, TagModeFromIni, TagModeToIni,
            "COPY"),
        rows.Bool("TagAddEncoderInfo", [](auto& v) { return &v.settings.tags.addEncoderInfo; }),
        rows.Bool("TagAutoNumbering", [](auto& v) { return &v.settings.tags.autoNumbering; }),
        rows.Word(
            "MP3TagsToWrite", [](auto& v) { return &v.settings.tags.mp3TagsToWrite; }, Mp3TagsFromIni,
            Mp3TagsToIni, "ID3V1+ID3V2"),
        rows.Word(
            "AACTagsToWrite", [](auto& v) { return &v.settings.tags.aacTagsToWrite; }, AacTagsFromIni,
            AacTagsToIni, "APE"),
        rows.Text("TagCoverFile", [](auto& v) { return &v.settings.tags.coverFile; }),
        rows.Text("LanguageIni", [](auto& v) { return &v.params.LanguageIni; }),
    };
}

std::vector<MainSettingsKey> WindowKeys(const MainRows& rows)
{
    using Key = MainSettingsKey;
    using Into = MainKeysInto;
    // Each geometry row takes its write from Integer and gets its own read with a screen check.
    Key left = rows.Integer("Left", [](auto& v) { return &v.settings.window.left; });
    left.read = [](const IniFile& ini, const Key& k, const Into& v) {
        int& x = v.settings.window.left;
        x = ini.ReadInteger(k.section, k.name, x);
        // This uses the screen's width, not its x offset. Example on a screen 1920 wide: Left 2000
        // becomes 0, while -500 is kept.
        if (x > v.screen.width() || x < -v.screen.width())
            x = 0;
    };
    Key top = rows.Integer("Top", [](auto& v) { return &v.settings.window.top; });
    top.read = [](const IniFile& ini, const Key& k, const Into& v) {
        int& y = v.settings.window.top;
        y = ini.ReadInteger(k.section, k.name, y);
        // Example on a screen 1080 high: Top -20 or 1200 becomes 0.
        if (y < 0 || y > v.screen.height())
            y = 0;
    };
    Key width = rows.Integer("Width", [](auto& v) { return &v.settings.window.width; });
    width.read = [](const IniFile& ini, const Key& k, const Into& v) {
        int& w = v.settings.window.width;
        // A zero or negative width keeps the current one. A larger one is cut to the screen, as
        // ReadExtent shows.
        w = ReadExtent(ini, k.section, k.name, w, v.screen.width());
    };
    Key height = rows.Integer("Height", [](auto& v) { return &v.settings.window.height; });
    height.read = [](const IniFile& ini, const Key& k, const Into& v) {
        int& h = v.settings.window.height;
        h = ReadExtent(ini, k.section, k.name, h, v.screen.height());
    };
    // Only the four geometry rows depend on the maximised state. Maximized and RightPanelCollapsed
    // are always written, and a missing RightPanelCollapsed reads as false.
    return {
        WhileNotMaximised(left),
        WhileNotMaximised(top),
        WhileNotMaximised(width),
        WhileNotMaximised(height),
        rows.Bool("Maximized", [](auto& v) { return &v.settings.window.maximized; }),
        rows.Bool(
            "RightPanelCollapsed", [](auto& v) { return &v.settings.window.rightPanelCollapsed; }, false),
    };
}

std::vector<MainSettingsKey> OutputKeys(const MainRows& rows)
{
    using Key = MainSettingsKey;
    using Into = MainKeysInto;
    Key outDir = rows.Text("OutDir", [](auto& v) { return &v.settings.output.outDir; });
    outDir.read = [](const IniFile& ini, const Key& k, const Into& v) {
        QString& dir = v.settings.output.outDir;
        // The read makes the folder absolute, so the field, and any later write of it, holds an
        // absolute path.
        dir = CustomOutDir(ini.ReadString(k.section, k.name, dir), v.iniName);
    };
    Key jobs = rows.Integer("Jobs", [](auto& v) { return &v.settings.jobs; });
    jobs.read = [](const IniFile& ini, const Key& k, const Into& v) {
        // A negative stored count becomes 0. A missing key keeps the current count, also floored
        // at 0.
        v.settings.jobs = std::max(0, ini.ReadInteger(k.section, k.name, v.settings.jobs));
    };
    // The order of this list is the order of the keys in a new file.
    return {
        rows.Index(
            "cbOutputExists", [](auto& v) { return &v.settings.output.outputExists; }, kOutputExistsCount),
        rows.Index(
            "cbAfterConversion", [](auto& v) { return &v.encoder.afterConversion; }, kAfterConversionCount),
        rows.Word(
            "OutDirMode", [](auto& v) { return &v.settings.output.outDirMode; }, OutDirModeFromIni,
            OutDirModeToIni, ""),
        outDir,
        rows.Bool("KeepFolderTree", [](auto& v) { return &v.settings.output.keepFolderTree; }),
        rows.Text("NamePattern", [](auto& v) { return &v.settings.output.namePattern; }),
        rows.Bool("KeepFileDates", [](auto& v) { return &v.settings.keepFileDates; }),
        jobs,
    };
}

std::vector<MainSettingsKey> FileListKeys(const MainRows& rows)
{
    // A missing GridLines reads as true. Missing keys of the other Bool and Text rows keep the
    // current value. Row height and font size are clamped to their constants.
    return {
        rows.Bool(
            "GridLines", [](auto& v) { return &v.settings.fileList.gridLines; }, true),
        rows.Bool("RowIndicator", [](auto& v) { return &v.settings.fileList.rowIndicator; }),
        rows.Bool("GridFooter", [](auto& v) { return &v.settings.fileList.gridFooter; }),
        rows.Clamped(
            "RowHeight", [](auto& v) { return &v.settings.fileList.rowHeight; }, kMinRowHeight,
            kMaxRowHeight),
        rows.Bool("AllowRowMoving", [](auto& v) { return &v.settings.fileList.allowRowMoving; }),
        rows.Bool("AllowColumnMoving", [](auto& v) { return &v.settings.fileList.allowColumnMoving; }),
        rows.Text("ListFontName", [](auto& v) { return &v.settings.fileList.fontName; }),
        rows.Clamped(
            "ListFontSize", [](auto& v) { return &v.settings.fileList.fontSize; }, kMinListFontSize,
            kMaxListFontSize),
    };
}

std::vector<MainSettingsKey> OptionKeys(const MainRows& rows)
{
    using Key = MainSettingsKey;
    using Into = MainKeysInto;
    using From = MainKeysFrom;
    // Built with Word so the write goes through FileAnalysisToIni. Only the read is replaced
    // below.
    Key analysis = rows.Word(
        "FileAnalysis", [](auto& v) { return &v.params.FileAnalysis; }, FileAnalysisFromIni,
        FileAnalysisToIni, "FULL");
    // Upper-cased but not trimmed: " quick" reads as Full.
    analysis.read = [](const IniFile& ini, const Key& k, const Into& v) {
        // This read always assigns: a missing key maps "FULL" through FileAnalysisFromIni.
        v.params.FileAnalysis =
            FileAnalysisFromIni(ini.ReadRawString(k.section, k.name, QStringLiteral("FULL")));
    };
    // The read is Text's, so a missing key keeps the current style name.
    Key style = rows.Text("StyleName", [](auto& v) { return &v.params.StyleName; });
    // Only a program with a style manager knows the style to keep.
    style.write = [](IniFile& ini, const Key& k, const From& v) {
        // When the optional style is not set, StyleName is not written at all.
        if (v.settings.styleManagerStyle)
            ini.WriteString(k.section, k.name, *v.settings.styleManagerStyle);
    };
    return {
        analysis,
        rows.Bool("OpenFileAfterIconClick", [](auto& v) { return &v.params.OpenFileAfterIconClick; }),
        rows.Folder("LastDir", [](auto& v) { return &v.settings.lastDir; }),
        rows.Bool("DragAcceptDirectories", [](auto& v) { return &v.params.DragAcceptDirectories; }),
        style,
        rows.Bool("SplitChapters", [](auto& v) { return &v.params.SplitChapters; }),
        rows.Bool("VerifyOutputs", [](auto& v) { return &v.params.VerifyOutputs; }),
    };
}

// One key per column the user can lay out; the fixed columns (a non-zero Tag) are not stored.
std::vector<MainSettingsKey> ColumnKeys(const MainRows& rows)
{
    using Key = MainSettingsKey;
    // The table is built from the default column list. Row i is tied to position i of that list.
    std::vector<Key> keys;
    const QList<TColumnInfo> columns = FileListLayout::DefaultColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].Tag != 0)
            continue;
        // The key is named after the column.
        keys.push_back(Key{rows.section, columns[i].Name,
                           [i](const IniFile& ini, const Key& k, const MainKeysInto& v) {
                               QList<TColumnInfo>& list = v.settings.fileList.columns;
                               // The live list is checked again at read time. The read is skipped
                               // if i is past its end, if the column there is fixed, or if the key
                               // is missing, so a missing key never reaches the parser.
                               if (i >= list.size() || list[i].Tag != 0 || !ini.HasKey(k.section, k.name))
                                   return;
                               // The parser changes list[i] in place.
                               ngTryIniStrToColumnInfo(ini.ReadString(k.section, k.name), list[i]);
                           },
                           [i](IniFile& ini, const Key& k, const MainKeysFrom& v) {
                               const QList<TColumnInfo>& list = v.settings.fileList.columns;
                               // The same bound and Tag checks guard the write.
                               if (i < list.size() && list[i].Tag == 0)
                                   ini.WriteString(k.section, k.name, ngColumnInfoToIniStr(list[i]));
                           }});
    }
    return keys;
}

std::vector<MainSettingsKey> BuildMainKeys()
{
    // Every row of the main table gets the MAIN section through this Rows.
    const MainRows rows{QStringLiteral("MAIN")};
    std::vector<MainSettingsKey> keys;
    // The concatenation order is the table's order: read-only rows first, the column rows last.
    // ReadSettingsKeys and WriteSettingsKeys both follow it.
    for (auto&& part : {ReadOnlyMainKeys(rows), PanelAndTagKeys(rows), WindowKeys(rows), OutputKeys(rows),
                        FileListKeys(rows), OptionKeys(rows), ColumnKeys(rows)})
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

std::vector<ProgressSettingsKey> BuildProgressKeys()
{
    using Key = ProgressSettingsKey;
    const Rows<ProgressKeysInto, ProgressKeysFrom> rows{QStringLiteral("PROGRESS")};
    Key width = rows.Integer("Width", [](auto& v) { return &v.progress.width; });
    width.read = [](const IniFile& ini, const Key& k, const ProgressKeysInto& v) {
        // The progress width gets the same screen clamp as the main window's width.
        v.progress.width = ReadExtent(ini, k.section, k.name, v.progress.width, v.screen.width());
    };
    // The position and the height are written, never read.
    return {
        rows.Bool("CloseAfterConversion", [](auto& v) { return &v.progress.closeAfterConversion; }),
        NeverRead(rows.Integer("Left", [](auto& v) { return &v.progress.left; })),
        NeverRead(rows.Integer("Top", [](auto& v) { return &v.progress.top; })),
        width,
        NeverRead(rows.Integer("Height", [](auto& v) { return &v.progress.height; })),
    };
}

} // namespace

const std::vector<MainSettingsKey>& MainSettingsKeys()
{
    // The function-local static is built on the first call, and C++11 makes that happen once even
    // if several threads call at the same moment. Every later call returns the same vector.
    static const std::vector<MainSettingsKey> keys = BuildMainKeys();
    return keys;
}

const std::vector<ProgressSettingsKey>& ProgressSettingsKeys()
{
    // The progress table is built once in the same way.
    static const std::vector<ProgressSettingsKey> keys = BuildProgressKeys();
    return keys;
}
