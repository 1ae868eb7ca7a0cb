// The key table of the settings file: every row reads back what it writes, into the field it writes from.
#include "app/SettingsKeyTable.h"
#include "params/AppParams.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QRect kScreen(0, 0, 1920, 1080);

struct Values
{
    TAppParams params;
    AppSettings settings;
    EncoderSettings encoder;
    SettingsFollowUp next;
};

Values Defaults(const QString& dir)
{
    Values v;
    InitAppParams(v.params, dir);
    SetDefaultParams(v.encoder, "Auto");
    v.settings.progress = ProgressWindowSettings{};
    return v;
}

// Every stored field away from its default, within what the reading rules keep as it is.
Values Changed(const QString& dir, bool maximised)
{
    Values v = Defaults(dir);
    QDir(dir).mkpath("styles2");
    QDir(dir).mkpath("Ostatni folder");
    TAppParams& p = v.params;
    AppSettings& s = v.settings;
    p.StylesDir = dir + "/styles2";
    p.LanguageIni = "Deutsch.ini";
    p.FileAnalysis = faQuick;
    p.OpenFileAfterIconClick = !p.OpenFileAfterIconClick;
    p.DragAcceptDirectories = !p.DragAcceptDirectories;
    p.SplitChapters = !p.SplitChapters;
    p.VerifyOutputs = !p.VerifyOutputs;
    p.AcceptAllMediaFiles = !p.AcceptAllMediaFiles;
    s.panels = {false, false, false, false, false};
    s.tags.tagMode = kTagNoMetadata;
    s.tags.addEncoderInfo = !s.tags.addEncoderInfo;
    s.tags.autoNumbering = !s.tags.autoNumbering;
    s.tags.mp3TagsToWrite = mttwID3v1;
    s.tags.aacTagsToWrite = attwID3;
    s.tags.coverFile = dir + "/Okładka.png";
    s.window = {12, 34, 800, 600, maximised, true};
    s.output = {kOutDirCustom, dir + "/wyjście", opSkip, true, "%albumartist%/%album%/%track% %title%"};
    s.keepFileDates = !s.keepFileDates;
    s.jobs = 3;
    FileListLayout& l = s.fileList;
    l = {false, false, false, 33, false, false, "Noto Sans 日本", 15, l.columns};
    for (int i = 0; i < l.columns.size(); ++i) {
        l.columns[i].Position = int(l.columns.size()) - 1 - i;
        l.columns[i].Width = 33 + i;
        l.columns[i].Visible = !l.columns[i].Visible;
    }
    s.lastDir = dir + "/Ostatni folder";
    s.styleManagerStyle = "Carbon";
    s.progress = ProgressWindowSettings{true, 5, 6, 700, 400};
    v.encoder.afterConversion = acCloseWindows;
    return v;
}

MainKeysInto Into(Values& v, const QString& iniName)
{
    return {v.params, v.settings, v.encoder, v.next, iniName, kScreen};
}

MainKeysFrom From(const Values& v)
{
    return {v.params, v.settings, v.encoder};
}

// What one row writes from these values: empty when it writes nothing.
QString Written(const MainSettingsKey& key, const Values& v)
{
    IniFile ini;
    key.write(ini, key, From(v));
    return ini.ReadRawString(key.section, key.name);
}

QString Written(const ProgressSettingsKey& key, const Values& v)
{
    IniFile ini;
    key.write(ini, key, ProgressKeysFrom{*v.settings.progress});
    return ini.ReadRawString(key.section, key.name);
}

template <typename Key> QStringList NotRead(const std::vector<Key>& keys)
{
    QStringList names;
    for (const Key& key : keys)
        if (!key.read)
            names << key.name;
    return names;
}

template <typename Key> QStringList NotWritten(const std::vector<Key>& keys)
{
    QStringList names;
    for (const Key& key : keys)
        if (!key.write)
            names << key.name;
    return names;
}

} // namespace

TEST(SettingsKeyTable, EachKeyHasOneRowAndTheReadOnlyKeysAreNeverWritten)
{
    QSet<QString> seen;
    for (const MainSettingsKey& key : MainSettingsKeys()) {
        EXPECT_EQ(key.section, "MAIN");
        EXPECT_FALSE(seen.contains(key.name.toLower())) << key.name.toStdString();
        seen << key.name.toLower();
        EXPECT_TRUE(key.read || key.write) << key.name.toStdString();
    }
    EXPECT_EQ(NotWritten(MainSettingsKeys()), QStringList({"EscExit", "UpdateCheckUrl", "ffmpeg", "ffplay",
                                                           "ffprobe", "MediaInfoDll", "ToolsDir"}));
    EXPECT_TRUE(NotRead(MainSettingsKeys()).isEmpty());
    // One key per column the user lays out; the program's own columns are not stored.
    for (const TColumnInfo& column : FileListLayout::DefaultColumns())
        EXPECT_EQ(seen.contains(column.Name.toLower()), column.Tag == 0) << column.Name.toStdString();

    QStringList progress;
    for (const ProgressSettingsKey& key : ProgressSettingsKeys()) {
        EXPECT_EQ(key.section, "PROGRESS");
        progress << key.name;
    }
    EXPECT_EQ(progress, QStringList({"CloseAfterConversion", "Left", "Top", "Width", "Height"}));
    EXPECT_EQ(NotRead(ProgressSettingsKeys()), QStringList({"Left", "Top", "Height"}));
    EXPECT_TRUE(NotWritten(ProgressSettingsKeys()).isEmpty());
}

// A row that read into another field than it writes from, or spelt its value differently at the two
// ends, gives back the default or another value here.
TEST(SettingsKeyTable, EveryRowReadsBackWhatItWritesIntoItsOwnField)
{
    QTemporaryDir dir;
    const QString iniName = dir.filePath("Vorcasta.ini");
    const Values defaults = Defaults(dir.path());
    for (const MainSettingsKey& key : MainSettingsKeys()) {
        if (!key.read || !key.write)
            continue;
        bool differs = false;
        // Maximised, the bounds are not written; the flag itself needs both states to show it is read.
        for (const bool maximised : {false, true}) {
            const Values changed = Changed(dir.path(), maximised);
            const QString stored = Written(key, changed);
            if (stored.isEmpty())
                continue;
            IniFile ini;
            key.write(ini, key, From(changed));
            Values back = Defaults(dir.path());
            key.read(ini, key, Into(back, iniName));
            // What the style manager does at start: it takes the style the file named.
            back.settings.styleManagerStyle = back.params.StyleName;
            EXPECT_EQ(Written(key, back), stored) << key.name.toStdString();
            differs = differs || Written(key, back) != Written(key, defaults);
        }
        EXPECT_TRUE(differs) << key.name.toStdString() << " reads back its default";
    }
    for (const ProgressSettingsKey& key : ProgressSettingsKeys()) {
        if (!key.read)
            continue;
        const Values changed = Changed(dir.path(), false);
        IniFile ini;
        key.write(ini, key, ProgressKeysFrom{*changed.settings.progress});
        Values back = Defaults(dir.path());
        key.read(ini, key, ProgressKeysInto{*back.settings.progress, kScreen});
        EXPECT_EQ(Written(key, back), Written(key, changed)) << key.name.toStdString();
        EXPECT_NE(Written(key, back), Written(key, defaults)) << key.name.toStdString();
    }
}
