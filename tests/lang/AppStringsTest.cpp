// Built-in English texts, language files laid over them, and the shipped English template.
#include "lang/AppStrings.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kPolish = QString::fromUtf8("Zażółć gęślą jaźń");

// The bytes of a literal, embedded NULs included.
template <size_t N> QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

using Names = std::vector<std::string>;

// The texts that differ between two objects, as "section/key".
Names Differences(const TAppStrings& a, const TAppStrings& b)
{
    Names diff;
    const QList<TAppStringEntry> ea = a.AllEntries();
    const QList<TAppStringEntry> eb = b.AllEntries();
    for (qsizetype i = 0; i < ea.size() && i < eb.size(); ++i)
        if (ea[i].text != eb[i].text)
            diff.push_back((ea[i].section + '/' + ea[i].key).toStdString());
    return diff;
}

TEST(AppStrings, BuiltInEnglishTexts)
{
    const TAppStrings s;
    EXPECT_EQ(s.LanguageName, "English");
    EXPECT_EQ(s.Main.Yes, "Yes");
    EXPECT_EQ(s.Main.UAuto, "AUTO");
    EXPECT_EQ(s.Main.actExploreDirectory, "Open directory \"%s\"");
    EXPECT_EQ(s.Main.AudioBitrateMustBeInteger, "Audio bitrate: %s\\nBitrate must be an integer value!");
    EXPECT_EQ(s.Main.btnTagFileName, "<-FN");
    EXPECT_EQ(s.Main.chKeepDates, "Keep the dates of the original files");
    EXPECT_EQ(s.Main.KeepDates,
              "Keeps the creation, last write and the last access time of the original files");
    EXPECT_TRUE(
        s.Main.FFmpegNotExists.startsWith("Could not find FFmpeg encoder!\\n\\nRemember to extract ALL"));
    EXPECT_EQ(s.Errors.actClose, "Close");
    EXPECT_EQ(s.ToolsInfo.actClose, "Close");
    EXPECT_EQ(s.CheckUpdate.actClose, "Close");
    EXPECT_EQ(s.Progress.chHideEncoderOutput, "Don't show encoder output");
    EXPECT_EQ(s.CheckUpdate.ConnectionFailed,
              "Can not connect to the server.\\nPlease try again in a few minutes.");
    for (const QString& empty :
         {s.Main.btnStayOnTop, s.Main.gbOutputDir, s.Main.rbOutDirIsInDir, s.DirectoryList.colActive})
        EXPECT_TRUE(empty.isEmpty());
}

TEST(AppStrings, LanguageFileKeysPerSection)
{
    QMap<QString, int> counts;
    for (const TAppStringEntry& e : TAppStrings().AllEntries())
        ++counts[e.section];
    // MAIN: 175 keys of the string tables, five messages of our own (a list or profile that cannot
    // be saved or read, a typed number that is none, names left out of a list file), three captions
    // of our own ("<-- Load", Facebook, Twitter), five of the added output formats' quality row and
    // two of the kept folder tree (caption, hint), two of the name pattern (caption, hint), one
    // outcome ("OK with warnings"), three of the cover picture, twelve of the loudness controls, two
    // of AIFF (its item and its note), the plain "OK" of a finished row, the message of a manual that
    // is not installed, the media files' filter of Add files and the line naming files left out for
    // their type, four of the job for several machines (its command, its file filter, the album
    // refusal, a line break refused), and four of the ITU downmix and the preferred track language
    // (check box, label and their hints).
    // Options: 22 keys of the string tables and three of our own (Verify outputs, its hint, Accept
    // all media files).
    // FileInfo: 41 keys of the string tables and two of our own (what a damaged file did not give).
    // Progress: 19 keys of the string tables and three of the time left and one of the loudness pass.
    // CheckUpdate: 11 keys of the string tables, no address set and an empty answer.
    const QMap<QString, int> expected{
        {"INFO", 1},      {"MAIN", 222}, {"Errors", 5},    {"FileInfo", 43},      {"Options", 25},
        {"Progress", 23}, {"About", 2},  {"ToolsInfo", 1}, {"DirectoryList", 14}, {"CheckUpdate", 13}};
    EXPECT_EQ(counts, expected);
}

TEST(AppStrings, TextLooksUpByKeyOrFieldIgnoringCase)
{
    const TAppStrings s;
    EXPECT_EQ(s.Text("main", "CANTCREATEDIRECTORY"), s.Main.CantCreateDirectory);
    EXPECT_EQ(s.Text("MAIN", "chKeepFileDates"), s.Main.chKeepDates);
    EXPECT_EQ(s.Text("MAIN", "chKeepDates"), s.Main.chKeepDates);
    EXPECT_EQ(s.Text("MAIN", "UAuto"), "AUTO");
    EXPECT_EQ(s.Text("ToolsInfo", "actClose"), "Close");
    EXPECT_EQ(s.Text("INFO", "LangName_InEnglish"), "English");
    EXPECT_TRUE(s.Text("MAIN", "NoSuchKey").isEmpty());
    EXPECT_TRUE(s.Text("Errors", "Yes").isEmpty());
}

TEST(AppStrings, OverlayReplacesPresentKeysAndKeepsTheRest)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "Test.ini",
                                   "; translator's note\n"
                                   "Yes=before any section\n"
                                   "[INFO]\n"
                                   "LangName_InEnglish = Polish\n"
                                   "LangName_Native=Polski\n"
                                   "[main]\n"
                                   "  YES   =   Tak   \r\n"
                                   "yes=Second occurrence\n"
                                   "CANTCREATEDIRECTORY=Nie %s\n"
                                   "btnConvert=\n"
                                   "UAuto=AUTOMAT\n"
                                   "gbOutputDir=Katalog\n"
                                   "chKeepDates=ignored name\n"
                                   "chKeepFileDates=Zachowaj daty\n"
                                   "NoSuchKey=x\n"
                                   "[FileInfo]\n"
                                   "Caption=Właściwości\n"
                                   "[NoSuchSection]\n"
                                   "Caption=x\n");
    TAppStrings s;
    ASSERT_TRUE(s.LoadFromFile(path));
    EXPECT_EQ(s.LanguageName, "Polish");
    EXPECT_EQ(s.Main.Yes, "Tak");
    EXPECT_EQ(s.Main.CantCreateDirectory, "Nie %s");
    EXPECT_EQ(s.Main.btnConvert, "");
    EXPECT_EQ(s.Main.chKeepDates, "Zachowaj daty");
    EXPECT_EQ(s.FileInfo.Caption, QString::fromUtf8("Właściwości"));
    EXPECT_EQ(Differences(s, TAppStrings()),
              Names({"INFO/LangName_InEnglish", "MAIN/Yes", "MAIN/btnConvert", "MAIN/CantCreateDirectory",
                     "MAIN/chKeepFileDates", "FileInfo/Caption"}));
    EXPECT_EQ(s.Main.UAuto, "AUTO");
    EXPECT_EQ(s.Main.gbOutputDir, "");

    s.SetEN();
    EXPECT_TRUE(Differences(s, TAppStrings()).empty());
    EXPECT_EQ(s.LanguageName, "English");
}

TEST(AppStrings, CloseActionsFollowTheErrorLog)
{
    QTemporaryDir dir;
    TAppStrings s;
    ASSERT_TRUE(s.LoadFromFile(WriteFile(dir, "a.ini",
                                         "[ToolsInfo]\nactClose=Tools own\n"
                                         "[CheckUpdate]\nactClose=Update own\n"
                                         "[Errors]\nactClose=Zamknij\n")));
    EXPECT_EQ(s.ToolsInfo.actClose, "Zamknij");
    EXPECT_EQ(s.CheckUpdate.actClose, "Zamknij");

    // A later file without the key keeps the error log's text, and the copies follow it.
    ASSERT_TRUE(s.LoadFromFile(WriteFile(dir, "b.ini", "[ToolsInfo]\nactClose=Tools own\n")));
    EXPECT_EQ(s.ToolsInfo.actClose, "Zamknij");
    EXPECT_EQ(s.CheckUpdate.actClose, "Zamknij");
}

TEST(AppStrings, FileWithoutInfoEmptiesOnlyTheLanguageName)
{
    QTemporaryDir dir;
    TAppStrings s;
    ASSERT_TRUE(s.LoadFromFile(WriteFile(dir, "n.ini", "[MAIN]\n")));
    EXPECT_TRUE(s.LanguageName.isEmpty());
    EXPECT_EQ(Differences(s, TAppStrings()), Names({"INFO/LangName_InEnglish"}));
}

TEST(AppStrings, MissingFileChangesNothing)
{
    QTemporaryDir dir;
    TAppStrings s;
    s.Main.Yes = "Tak";
    s.LanguageName = "Polish";
    EXPECT_FALSE(s.LoadFromFile(dir.filePath("Missing.ini")));
    EXPECT_FALSE(s.LoadFromFile(QString()));
    EXPECT_EQ(s.Main.Yes, "Tak");
    EXPECT_EQ(s.LanguageName, "Polish");
}

struct EncodingCase
{
    const char* name;
    QByteArray bytes;
};

QByteArray Encode(QStringConverter::Encoding encoding, const QString& text, bool bom)
{
    QStringEncoder encoder(encoding,
                           bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

const QString kEncodedText =
    "[INFO]\r\nLangName_InEnglish=Polish\r\nLangName_Native=Polski\r\n[MAIN]\r\nYes=" + kPolish + "\r\n";

class EncodingCases : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(EncodingCases, ReadsThePolishText)
{
    QTemporaryDir dir;
    TAppStrings s;
    ASSERT_TRUE(s.LoadFromFile(WriteFile(dir, "Polish.ini", GetParam().bytes)));
    EXPECT_EQ(s.LanguageName, "Polish");
    EXPECT_EQ(s.Main.Yes, kPolish);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodingCases,
    ::testing::Values(EncodingCase{"Utf8Bom", Encode(QStringConverter::Utf8, kEncodedText, true)},
                      EncodingCase{"Utf8NoBom", Encode(QStringConverter::Utf8, kEncodedText, false)},
                      EncodingCase{"Utf16LeBom", Encode(QStringConverter::Utf16LE, kEncodedText, true)},
                      EncodingCase{"Utf16BeBom", Encode(QStringConverter::Utf16BE, kEncodedText, true)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppStrings, MalformedFilesDoNotBreakTheTexts)
{
    QTemporaryDir dir;
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919 + 13) % 256));
    const QList<QByteArray> files{
        noise,
        Bytes("\xFF\xFE[\0M\0A\0I\0N\0]\0\n\0Y"), // UTF-16 cut in the middle of a character
        Bytes("[MAIN]\nYes\n=Tak\n[\n]\nNo=\0Nie\n[]\nYes=Tak\n[MAIN\nYes=Tak\n"),
        QByteArray("\xEF\xBB\xBF"),
    };
    for (const QByteArray& bytes : files) {
        TAppStrings s;
        EXPECT_TRUE(s.LoadFromFile(WriteFile(dir, "bad.ini", bytes)));
        EXPECT_EQ(s.Main.Yes, "Yes");
        EXPECT_EQ(s.Errors.actClose, "Close");
    }
    TAppStrings s;
    EXPECT_FALSE(s.LoadFromFile(dir.path())); // a folder, not a file
    EXPECT_EQ(s.LanguageName, "English");
}

// Every entry of an INI as "[section] key=value", in file order.
Names EntryLines(const IniFile& ini)
{
    Names lines;
    for (const QString& section : ini.Sections())
        for (const auto& [key, value] : ini.Pairs(section))
            lines.push_back(QString("[%1] %2=%3").arg(section, key, value).toStdString());
    return lines;
}

TEST(AppStrings, ShippedEnglishFileMatchesTheBuiltInTexts)
{
    const QString path = QStringLiteral(VORCASTA_TEST_DATA_DIR "/../../lang/English.ini");
    bool ok = false;
    const IniFile shipped = IniFile::Load(path, &ok);
    ASSERT_TRUE(ok) << path.toStdString();

    EXPECT_EQ(EntryLines(shipped), EntryLines(TAppStrings().ToIni("English")));

    // Pairs() hides repeated keys; count the entry lines so a duplicate shows too.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int entryLines = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.contains('=') && !line.trimmed().startsWith(';'))
            ++entryLines;
    EXPECT_EQ(entryLines, TAppStrings().AllEntries().size() + 1);

    TAppStrings loaded;
    loaded.Main.Yes = "Tak";
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_TRUE(Differences(loaded, TAppStrings()).empty());
}

// A misspelt key in a shipped translation would silently show English.
TEST(AppStrings, ShippedTranslationsUseOnlyKnownKeys)
{
    QSet<QString> known{QStringLiteral("INFO/LANGNAME_NATIVE")};
    for (const TAppStringEntry& e : TAppStrings().AllEntries())
        known.insert((e.section + '/' + e.key).toUpper());
    const QDir langDir(QStringLiteral(VORCASTA_TEST_DATA_DIR "/../../lang"));
    for (const QString& name : langDir.entryList({"*.ini"}, QDir::Files)) {
        const IniFile ini = IniFile::Load(langDir.filePath(name));
        EXPECT_FALSE(ini.ReadString("INFO", "LangName_InEnglish").isEmpty()) << name.toStdString();
        Names unknown;
        for (const QString& section : ini.Sections())
            for (const auto& pair : ini.Pairs(section))
                if (!known.contains((section + '/' + pair.first).toUpper()))
                    unknown.push_back((name + ": " + section + '/' + pair.first).toStdString());
        EXPECT_EQ(unknown, Names()) << name.toStdString();
    }
}

} // namespace
