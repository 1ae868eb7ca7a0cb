// The shipped translations: every key of the program's English table, the same markers, real texts.
#include "TestFiles.h"
#include "common/IniFile.h"
#include "lang/AppStrings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kLangDir = QStringLiteral(VORCASTA_TEST_DATA_DIR "/../../lang");

// The table every language file is measured against: the texts the program starts with, laid out
// as a language file would hold them ([INFO] with both names first).
IniFile EnglishTable()
{
    return TAppStrings().ToIni(QStringLiteral("English"));
}

// "section/key" of every entry, sections and keys upper-cased, in file order.
QStringList KeyNames(const IniFile& ini)
{
    QStringList names;
    for (const QString& section : ini.Sections())
        for (const auto& pair : ini.Pairs(section))
            names << section.toUpper() + "/" + pair.first.toUpper();
    return names;
}

// What the program fills in or expands: each format marker (%s, %d ...) and each \n or \t, in order.
QStringList Markers(const QString& text)
{
    QStringList found;
    static const QRegularExpression re(QStringLiteral(R"(%[a-zA-Z]|\\n|\\t)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

QString MarkerList(const QStringList& markers)
{
    return markers.isEmpty() ? QStringLiteral("(none)") : markers.join(QChar(' '));
}

// Keys written more than once in a section: the reader keeps the first, so a later line is a
// translation nobody sees.
QStringList RepeatedKeys(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {path + ": unreadable"};
    QStringList repeated;
    QHash<QString, int> seen;
    QString section;
    for (const QString& raw : IniFile::DecodeText(f.readAll()).split(QChar('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QChar('[')) && line.endsWith(QChar(']')))
            section = line.mid(1, line.size() - 2).trimmed();
        else if (!line.startsWith(QChar(';')) && line.contains(QChar('='))) {
            const QString name = section + "/" + line.section(QChar('='), 0, 0).trimmed();
            if (++seen[name.toUpper()] == 2)
                repeated << name + ": written twice";
        }
    }
    return repeated;
}

// Every way a language file falls short of the English table, one line each: a key it lacks, a key
// written twice, a text whose markers differ from the English ones in number, kind or order.
QStringList TranslationFaults(const QString& path)
{
    bool ok = false;
    const IniFile translation = IniFile::Load(path, &ok);
    if (!ok)
        return {path + ": unreadable"};
    QStringList faults;
    const IniFile english = EnglishTable();
    for (const QString& section : english.Sections())
        for (const auto& [key, text] : english.Pairs(section)) {
            const QString name = section + "/" + key;
            if (!translation.HasKey(section, key)) {
                faults << name + ": missing";
                continue;
            }
            const QStringList want = Markers(text);
            const QStringList got = Markers(translation.ReadString(section, key));
            if (got != want)
                faults << name + ": markers " + MarkerList(got) + " instead of " + MarkerList(want);
        }
    return faults + RepeatedKeys(path);
}

std::vector<std::string> ShippedTranslations()
{
    std::vector<std::string> names;
    for (const QString& name : QDir(kLangDir).entryList({"*.ini"}, QDir::Files, QDir::Name))
        if (name.compare("English.ini", Qt::CaseInsensitive) != 0)
            names.push_back(name.toStdString());
    return names;
}

class Translation : public ::testing::TestWithParam<std::string>
{
  protected:
    QString Path() const { return kLangDir + "/" + QString::fromStdString(GetParam()); }
};

} // namespace

TEST(TranslationFaults, NamesAMissingKeyARepeatedKeyAndEveryChangedMarker)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString complete = EnglishTable().ToText();
    struct Case
    {
        const char* what;
        QString from;
        QString to;
        QStringList faults;
    };
    const std::vector<Case> cases{
        {"complete", {}, {}, {}},
        {"missing key", "Skipped=Skipped\r\n", "", {"MAIN/Skipped: missing"}},
        {"missing language name", "LangName_Native=English\r\n", "", {"INFO/LangName_Native: missing"}},
        {"marker swapped with a line break",
         "Audio bitrate: %s\\nBitrate",
         "\\nAudio bitrate: %s Bitrate",
         {"MAIN/AudioBitrateMustBeInteger: markers \\n %s instead of %s \\n"}},
        {"marker of another kind",
         "Start from %s",
         "Start from %d",
         {"MAIN/StartFrom_Percent: markers %d instead of %s"}},
        {"marker dropped",
         "Open directory \"%s\"",
         "Open directory",
         {"MAIN/actExploreDirectory: markers (none) instead of %s"}},
        {"line break dropped",
         "available.\\nYou",
         "available. You",
         {"CheckUpdate/NoUpdates: markers (none) instead of \\n"}},
        {"key twice", "[Errors]\r\n", "[Errors]\r\nCaption=Fehler\r\n", {"Errors/Caption: written twice"}},
    };
    for (const Case& c : cases) {
        QString text = complete;
        if (!c.from.isEmpty()) {
            ASSERT_TRUE(text.contains(c.from)) << c.what;
            text.replace(c.from, c.to);
        }
        const QString path = dir.filePath("Fixture.ini");
        WriteText(path, text);
        EXPECT_EQ(TranslationFaults(path).join('\n').toStdString(), c.faults.join('\n').toStdString())
            << c.what;
    }
}

TEST_P(Translation, HasEveryKeyOfTheEnglishTableWithItsMarkers)
{
    EXPECT_EQ(TranslationFaults(Path()).join('\n').toStdString(), "");
}

TEST_P(Translation, HoldsTheKeysOfTheEnglishTableInItsOrder)
{
    bool ok = false;
    const IniFile translation = IniFile::Load(Path(), &ok);
    ASSERT_TRUE(ok) << Path().toStdString();
    EXPECT_EQ(KeyNames(translation).join('\n').toStdString(),
              KeyNames(EnglishTable()).join('\n').toStdString());
}

// Without a byte-order mark a reader of this format may take the system's 8-bit code page; with
// it every reader takes UTF-8, as the program does.
TEST_P(Translation, IsUtf8WithAByteOrderMark)
{
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    EXPECT_FALSE(utf8.hasError()) << "not UTF-8";
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST_P(Translation, LoadsOverEveryTextTheUserReads)
{
    TAppStrings s;
    ASSERT_TRUE(s.LoadFromFile(Path()));
    EXPECT_NE(s.LanguageName, "English");
    const TAppStrings english;
    const auto translated = s.AllEntries();
    const auto original = english.AllEntries();
    ASSERT_EQ(translated.size(), original.size());
    // Most texts change; the ones that stay are words both languages share (Audio, Status, OK ...).
    int same = 0;
    for (int i = 0; i < original.size(); ++i)
        if (!original[i].text.isEmpty() && translated[i].text == original[i].text)
            ++same;
    EXPECT_LT(same, original.size() / 10);
    EXPECT_EQ(s.ToolsInfo.actClose, s.Errors.actClose);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Translation, ::testing::ValuesIn(ShippedTranslations()),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });
