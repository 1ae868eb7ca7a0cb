// The shipped translations: every key of the English template, the same placeholders, real texts.
#include "common/IniFile.h"
#include "lang/AppStrings.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kLangDir = QStringLiteral(VORCASTA_TEST_DATA_DIR "/../../lang");

// "section/key" of every entry, sections and keys upper-cased, in file order.
QStringList KeyNames(const IniFile& ini)
{
    QStringList names;
    for (const QString& section : ini.Sections())
        for (const auto& pair : ini.Pairs(section))
            names << section.toUpper() + "/" + pair.first.toUpper();
    return names;
}

// What the program fills in or expands: each %s and each \n or \t, in order.
QStringList Markers(const QString& text)
{
    QStringList found;
    static const QRegularExpression re(QStringLiteral(R"(%s|\\n|\\t)"));
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

class Translation : public ::testing::TestWithParam<const char*>
{
  protected:
    QString Path() const { return kLangDir + "/" + GetParam(); }
};

} // namespace

TEST_P(Translation, HoldsExactlyTheKeysOfTheEnglishTemplate)
{
    bool okEn = false;
    bool ok = false;
    const IniFile english = IniFile::Load(kLangDir + "/English.ini", &okEn);
    const IniFile translation = IniFile::Load(Path(), &ok);
    ASSERT_TRUE(okEn);
    ASSERT_TRUE(ok) << Path().toStdString();
    EXPECT_EQ(KeyNames(translation), KeyNames(english));

    // No key twice (Pairs() would hide a repeated one).
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int entryLines = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.contains('=') && !line.trimmed().startsWith(';'))
            ++entryLines;
    EXPECT_EQ(entryLines, KeyNames(english).size());
}

TEST_P(Translation, KeepsPlaceholdersAndEscapesOfEveryText)
{
    const IniFile english = IniFile::Load(kLangDir + "/English.ini");
    const IniFile translation = IniFile::Load(Path());
    for (const QString& section : english.Sections())
        for (const auto& [key, text] : english.Pairs(section))
            EXPECT_EQ(Markers(translation.ReadString(section, key)), Markers(text))
                << section.toStdString() << "/" << key.toStdString();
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

INSTANTIATE_TEST_SUITE_P(Shipped, Translation, ::testing::Values("Polish.ini", "German.ini"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });
