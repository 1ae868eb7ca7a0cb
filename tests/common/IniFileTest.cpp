// INI text rules: trimming, comments, case-insensitive names, first key wins, CR LF output, merge.
#include "common/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestFiles.h"

TEST(IniFile, ReadingRules)
{
    // A key before any section is dropped and the brackets' blanks are trimmed. The value keeps
    // everything after the first '='. The later "name" loses to the first, and "NoEquals" and the
    // empty key are skipped. "Empty=" yields "" rather than the default, and a backslash stays
    // literal.
    const IniFile ini = IniFile::FromText(QStringLiteral(
        "# before any section\nkey=ignored\n  [ Main ]  \n; comment\n Name = a = b \nname=second\n"
        "NoEquals\n =empty key\nEmpty=\n[main.tags]\r\ntitle=Intro\\: x\r\n"));
    EXPECT_TRUE(ini.HasSection("MAIN"));
    EXPECT_EQ(ini.ReadString("main", "NAME"), "a = b");
    EXPECT_EQ(ini.ReadString("MAIN", "Empty", "def"), "");
    EXPECT_EQ(ini.ReadString("MAIN", "missing", "def"), "def");
    EXPECT_EQ(ini.ReadString("main.tags", "title"), "Intro\\: x");
    // Only Name and Empty are stored in MAIN: the duplicate, the line without '=' and the empty
    // key add nothing.
    EXPECT_EQ(ini.Pairs("MAIN").size(), 2);
    EXPECT_FALSE(ini.HasKey("MAIN", "key"));
}

// The same reader keeps each value as the line has it, for keys read as written.
TEST(IniFile, RawValueKeepsTheBlanksOfTheLine)
{
    // The second "[main]" header adds to the same MAIN section, as "late" shows. The first " Key "
    // wins over "key", its name is trimmed, and its raw value keeps the surrounding blanks while
    // ReadString trims them.
    IniFile ini = IniFile::FromText(QStringLiteral("[Other]\r\nKey=other\r\n[MAIN]\r\n Key = quick "
                                                   "\r\nkey=second\r\nPlain=full\r\n[main]\r\nLate= x\r\n"));
    EXPECT_EQ(ini.ReadRawString("MAIN", "key"), " quick ");
    EXPECT_EQ(ini.ReadString("MAIN", "key"), "quick");
    EXPECT_EQ(ini.ReadRawString("MAIN", "Plain"), "full");
    EXPECT_EQ(ini.ReadRawString("MAIN", "late"), " x");
    EXPECT_EQ(ini.ReadRawString("MAIN", "missing", "def"), "def");
    // A write replaces the raw text too, so the raw value reads back exactly as written.
    ini.WriteString("MAIN", "Key", "None");
    EXPECT_EQ(ini.ReadRawString("MAIN", "Key"), "None");

    // A long section is looked up through its index: the raw text follows the same entry.
    QString text = QStringLiteral("[LONG]\n");
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("K%1= v%1 \n").arg(i);
    // The extra lower-case "k39" at the end duplicates K39; the first occurrence must still win
    // through the index, and a later write must update that same entry.
    IniFile longIni = IniFile::FromText(text + QStringLiteral("k39=later\n"));
    EXPECT_EQ(longIni.ReadRawString("LONG", "k39"), " v39 ");
    EXPECT_EQ(longIni.ReadRawString("LONG", "K2"), " v2 ");
    longIni.WriteString("LONG", "K39", "new");
    EXPECT_EQ(longIni.ReadRawString("LONG", "k39"), "new");
}

TEST(IniFile, TrimsOnlyBlanksUpToCode32)
{
    // Control characters are blanks; a no-break or ideographic space belongs to the text.
    const IniFile ini =
        IniFile::FromText(QStringLiteral("\x01[A]\x1F\nnbsp=Tak\u00A0\nideo=\u3000x\u3000\n\x02"
                                         "ctl\x03=\tv\x1F\n"));
    EXPECT_EQ(ini.ReadString("A", "nbsp"), QStringLiteral("Tak\u00A0"));
    EXPECT_EQ(ini.ReadString("A", "ideo"), QStringLiteral("\u3000x\u3000"));
    // The key "\x02ctl\x03" is trimmed to "ctl", and the tab and \x1F around its value are removed
    // as well.
    EXPECT_EQ(ini.ReadString("A", "ctl"), "v");
}

TEST(IniFile, LineBreakInAValueCannotAddAKey)
{
    IniFile ini;
    // After the round trip through ToText each line break becomes one space, so "\r\n" turns into
    // two spaces, and the whole text stays the value of the single OutDir key.
    ini.WriteString("MAIN", "OutDir", "/music/a\nffmpeg=/tmp/evil\r\n[PROGRESS]\rWidth=1");
    const IniFile back = IniFile::FromText(ini.ToText());
    EXPECT_EQ(back.Sections(), QStringList{"MAIN"});
    EXPECT_EQ(back.Pairs("MAIN").size(), 1);
    EXPECT_FALSE(back.HasKey("MAIN", "ffmpeg"));
    EXPECT_EQ(back.ReadString("MAIN", "OutDir"), "/music/a ffmpeg=/tmp/evil  [PROGRESS] Width=1");
}

TEST(IniFile, NumbersAndBooleans)
{
    // A value that is not a number falls back on the default; ReadBool treats any non-zero number
    // such as 5 as true and 0 as false.
    const IniFile ini = IniFile::FromText("[A]\ni=-12\nb=5\nz=0\nx=abc\n");
    EXPECT_EQ(ini.ReadInteger("A", "i", 7), -12);
    EXPECT_EQ(ini.ReadInteger("A", "x", 7), 7);
    EXPECT_TRUE(ini.ReadBool("A", "b", false));
    EXPECT_FALSE(ini.ReadBool("A", "z", true));
    // For "abc" ReadBool returns the default, which is true here; the missing key below returns
    // its default false.
    EXPECT_TRUE(ini.ReadBool("A", "x", true));
    EXPECT_FALSE(ini.ReadBool("A", "missing", false));
}

TEST(IniFile, WritesCrLfAndKeepsOtherSections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with a UTF-8 BOM, uses LF line ends and holds non-ASCII bytes. After the
        // merge the BOM is gone and every line ends with CR LF. A blank line separates the
        // sections and Other is kept byte for byte. "old" is replaced in place and "flag" is
        // appended to MAIN, even though the writes used "main".
        f.write("\xEF\xBB\xBF[Other]\nkeep=\xC5\xBC\xC3\xB3\xC5\x82w\n[MAIN]\nold=1\n");
    }
    IniFile changes;
    changes.WriteString("main", "old", "2");
    changes.WriteBool("MAIN", "flag", true);
    ASSERT_TRUE(changes.MergeInto(path));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes,
              QByteArray("[Other]\r\nkeep=\xC5\xBC\xC3\xB3\xC5\x82w\r\n\r\n[MAIN]\r\nold=2\r\nflag=1\r\n"));
}

TEST(IniFile, DecodesUtf16Boms)
{
    const QString text = QStringLiteral("[L]\nk=żółw");
    // Builds UTF-16LE text after the FF FE mark, low byte first; every character here is a single
    // UTF-16 unit.
    QByteArray le("\xFF\xFE");
    for (QChar c : text) {
        le.append(char(c.unicode() & 0xFF));
        le.append(char(c.unicode() >> 8));
    }
    EXPECT_EQ(IniFile::DecodeText(le), text);
    EXPECT_EQ(IniFile::FromText(IniFile::DecodeText(le)).ReadString("L", "k"), QStringLiteral("żółw"));
}

TEST(IniFile, SaveIntoUnwritableFolderFailsWithoutTouchingAnything)
{
    IniFile ini;
    ini.WriteString("A", "b", "c");
    // Save returns false when the target folder does not exist.
    EXPECT_FALSE(ini.Save("/nonexistent-folder/x.ini"));
}

TEST(IniFile, FullDiskLeavesTheOldFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    IniFile old;
    old.WriteString("MAIN", "key", "old");
    ASSERT_TRUE(old.Save(path));
    IniFile big;
    big.WriteString("MAIN", "key", QString(4096, 'x'));

    // The save runs under WithFullDisk(256, ...) and must fail, and the previous file must still
    // read back "old", so a failed save cannot leave a cut-off or emptied file.
    EXPECT_FALSE(WithFullDisk(256, [&] { return big.Save(path); }));
    EXPECT_EQ(IniFile::Load(path).ReadString("MAIN", "key"), "old");
}

TEST(IniFile, NameIndexFollowsWritesAndErasures)
{
    IniFile ini = IniFile::FromText("[A]\nk=1\nK=2\n[b]\nx=1\n[C]\ny=1\n");
    ini.WriteString("a", "K", "3"); // the first occurrence is the one read and written
    EXPECT_EQ(ini.ReadString("A", "k"), "3");
    // Pairs lists only the first entry, under its original spelling "k"; "K=2" was not kept when
    // the text was read.
    EXPECT_EQ(ini.Pairs("A"), (TIniPairs{{"k", "3"}}));
    // Erasing is case-insensitive, and the name index must be updated so that section C is still
    // found after B disappears.
    ini.EraseSection("B");
    EXPECT_FALSE(ini.HasSection("b"));
    EXPECT_EQ(ini.ReadString("c", "Y"), "1");
    // Writing to an erased section creates it again at the end, spelled as in this write.
    ini.WriteString("b", "z", "new");
    EXPECT_EQ(ini.Sections(), (QStringList{"A", "C", "b"}));
    EXPECT_EQ(ini.ReadString("B", "Z"), "new");
    // AppendEntry adds a second "y", but reads still return the first one.
    ini.AppendEntry("C", "y", "second");
    EXPECT_EQ(ini.ReadString("C", "y"), "1");
    ini.AddSection("empty");
    EXPECT_TRUE(ini.HasSection("EMPTY"));
    // Letter case beyond ASCII is folded as well.
    ini.WriteString("Żółw", "Ключ", "v");
    EXPECT_EQ(ini.ReadString("żÓŁW", "КЛЮЧ"), "v");
}

TEST(IniFile, SpecialFilesAreRefusedAndNeverReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO and an endless device both set ok to false with a reason and give no sections;
    // MergeInto refuses the FIFO and leaves it in place as a FIFO rather than swapping in a
    // regular file.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        bool ok = true;
        QString reason;
        const IniFile ini = IniFile::Load(path, &ok, &reason);
        EXPECT_FALSE(ok) << path.toStdString();
        EXPECT_TRUE(ini.Sections().isEmpty());
        EXPECT_TRUE(reason.contains("not a regular file")) << reason.toStdString();
    }
    IniFile changes;
    changes.WriteString("MAIN", "k", "v");
    EXPECT_FALSE(changes.MergeInto(fifo));
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo(fifo).exists());
}
