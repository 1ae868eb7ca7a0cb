// List files as read from disk: every byte-order mark, names relative to the list, special files.
#include "filelist/FileListFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Checks that a list file gives the same names whatever byte-order mark or encoding it has, that
// relative lines resolve against the list's own folder rather than the current one, that a FIFO or
// a device fails with a reason instead of blocking, and that names holding a line break are
// refused when encoding. The names mix spaces, accented Latin, Cyrillic and CJK letters, so
// multibyte UTF-8 and both UTF-16 byte orders are all exercised.
const QStringList kNames{QStringLiteral("/m/a b.flv"), QStringLiteral("/zażółć/ж 日本.mp4")};

// Builds UTF-16 by hand: the mark is FE FF for big-endian and FF FE for little-endian, and each
// code unit is split into its high and low byte, written in that order for big-endian and swapped
// for little-endian. For example, U+0436 becomes 04 36 or 36 04.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

} // namespace

TEST(FileListFile, EveryEncodingWithItsMarkLoads)
{
    // Every line ends in CRLF, including the last, and kNames has no empty entry at its end, so
    // the final break must not yield an extra empty name.
    const QString text = kNames.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 big-endian", Utf16(text, true)},
        {"UTF-16 little-endian", Utf16(text, false)},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-8", text.toUtf8()},
    };
    QTemporaryDir tmp;
    for (const auto& c : cases) {
        // Each encoding is checked twice, once decoded in memory and once read back from disk
        // through ReadFileList, so both paths must agree.
        EXPECT_EQ(DecodeFileListLines(c.bytes), kNames) << c.name;
        const QString path = tmp.filePath(QStringLiteral("list.lst"));
        WriteText(path, c.bytes);
        QStringList lines;
        ASSERT_TRUE(ReadFileList(path, lines)) << c.name;
        EXPECT_EQ(lines, kNames) << c.name;
    }
}

TEST(FileListFile, RelativeLinesAreTakenFromTheListsFolder)
{
    QTemporaryDir tmp;
    const QString listDir = tmp.filePath(QStringLiteral("lists"));
    const QString list = listDir + QStringLiteral("/job.lst");
    // The lines cover a plain name, a subfolder, a parent step, an absolute path, an empty line
    // and a leading space.
    WriteText(list, QByteArray("clip.flv\r\nsub/b.mp4\r\n../up.wav\r\n/abs/c.flv\r\n\r\n ./lead.flv\r\n"));
    // Another folder is current, holding a file of the same name.
    WriteText(tmp.filePath(QStringLiteral("clip.flv")), "x");
    const QString saved = QDir::currentPath();
    // The relative path of the list resolves from this current folder, and its stray clip.flv
    // would be picked up if the lines were resolved against the current folder instead of the
    // list's.
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    QStringList lines;
    const bool read = ReadFileList(QStringLiteral("lists/job.lst"), lines);
    // The folder is restored before the ASSERT, so a failure cannot leave later tests running in
    // the temporary folder.
    QDir::setCurrent(saved);
    ASSERT_TRUE(read);
    const QString dir = QFileInfo(list).absolutePath();
    // Relative lines are joined to the list's folder as written: "../" is not collapsed, the empty
    // line stays empty and " ./lead.flv" is not trimmed.
    EXPECT_EQ(lines, (QStringList{dir + "/clip.flv", dir + "/sub/b.mp4", dir + "/../up.wav", "/abs/c.flv", "",
                                  dir + "/ ./lead.flv"}));
}

TEST(FileListFile, FifoOrDeviceGivesAnErrorInsteadOfAHang)
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath(QStringLiteral("names.lst"));
    // Opening a named pipe for reading waits for a writer, and /dev/zero never ends, so either
    // would hang a plain read; the reason text shows both are refused as not regular files.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        // The output starts non-empty to prove that a failed read leaves it as it was.
        QStringList lines{QStringLiteral("kept")};
        QString reason;
        EXPECT_FALSE(ReadFileList(path, lines, &reason)) << path.toStdString();
        EXPECT_TRUE(reason.contains(QStringLiteral("not a regular file"))) << reason.toStdString();
        EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
    }
}

// A name with a line break would load back as two names: it is refused, the others load back as
// they were.
TEST(FileListFile, NamesWithALineBreakAreRefusedTheRestLoadBack)
{
    // Both LF and CR count as line breaks.
    const QStringList names{"/m/a.flv", "/m/two\nlines.flv", "/m/cr\rname.flv", "/m/b.flv"};
    QStringList refused;
    const QStringList back = DecodeFileListLines(EncodeFileList(names, &refused));
    EXPECT_EQ(back, (QStringList{"/m/a.flv", "/m/b.flv"}));
    EXPECT_EQ(refused, (QStringList{"/m/two\nlines.flv", "/m/cr\rname.flv"}));
}
