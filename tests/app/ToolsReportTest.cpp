// The tools report over the installed tools: file blocks, binary types, versions, FFmpeg libraries.
#include "app/ToolsReport.h"
#include "QtPrinters.h"
#include "params/AppParams.h"
#include "params/ToolLocator.h"
#include "process/ToolVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

TEST(ToolsReport, FileBlockOfAPlainFileAndOfAMissingOne)
{
    QTemporaryDir tmp;
    QFile file(tmp.filePath("plain.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1023 bytes, so the size line shows both the grouped form, with a space between the thousands
    // ("1 023"), and the plain count.
    file.write(QByteArray(1023, 'a'));
    file.close();
    // ToolFileBlock pads each label and its colon on the left to the width given, 18 here: "File
    // name:" has 10 characters, so 8 spaces go before it.
    const QStringList lines = ToolFileBlock(file.fileName(), 18).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "        File name: " + file.fileName());
    EXPECT_EQ(lines[1], QStringLiteral("        File size: 1 023 bytes (1023 bytes)"));
    // Only the fixed start of the checksum line is checked, since its value depends on the bytes
    // written.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("       File CRC32: $"))) << lines[2].toStdString();
    // A file that does not exist gives an empty block, not an error.
    EXPECT_EQ(ToolFileBlock(tmp.filePath("missing"), 18), QString());

    // A file that claims to be a program but is cut short.
    QFile cut(tmp.filePath("cut"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Seven bytes of an executable header's signature followed by 20 zero bytes, 27 in all: the
    // header cannot be read through, and the type comes out as unknown while the block is still
    // built.
    cut.write(QByteArray("\x7F"
                         "ELF\x02\x01\x01",
                         7) +
              QByteArray(20, '\0'));
    cut.close();
    EXPECT_TRUE(ToolFileBlock(cut.fileName(), 18).contains(QStringLiteral("     Binary type: unknown")));

    // Unreadable: the report cannot be built.
    chmod(QFile::encodeName(file.fileName()).constData(), 0);
    // Where the permission change does not stop reading, as for root, the throw is not checked; an
    // existing file that cannot be read throws, unlike a missing one.
    if (!QFile(file.fileName()).open(QIODevice::ReadOnly))
        EXPECT_THROW(ToolFileBlock(file.fileName(), 18), std::runtime_error);
}

TEST(ToolsReport, InstalledToolsWithTheirVersionsAndLibraries)
{
    TAppParams params;
    // The test needs an ffmpeg that the locator can find on this machine.
    const ToolLocator tools(params);
    const QString ffmpeg = tools.GetFFmpegExe();
    ASSERT_FALSE(ffmpeg.isEmpty());
    const QString report = BuildToolsReport(params);
    EXPECT_TRUE(report.startsWith("FFmpeg\n        File name: " + ffmpeg + '\n')) << report.toStdString();
    // The type line expects a 64-bit x86 build, so these checks hold only on such a machine.
    EXPECT_TRUE(report.contains(QStringLiteral("Binary type: 64-bit Executable / ELF64 / AMD64")));
    // The version shown in the report is the very line ToolVersionLine gives for the program.
    EXPECT_TRUE(report.contains("  Product version: " + ToolVersionLine(tools.GetFFprobeExe()) + '\n'));
    EXPECT_TRUE(report.contains("\nFFprobe\n        File name: " + tools.GetFFprobeExe()));
    EXPECT_TRUE(report.contains(QStringLiteral("\nMediaInfo\n")));
    const QStringList libraries = FFmpegLibraryFiles(ffmpeg);
    ASSERT_FALSE(libraries.filter(QStringLiteral("/libavcodec.so")).isEmpty())
        << libraries.join(' ').toStdString();
    // Every library block must come after this heading, and the heading must not open the report.
    const qsizetype heading = report.indexOf(QStringLiteral("\nFFMPEG LIBRARIES\n"));
    ASSERT_GT(heading, 0);
    for (const QString& library : libraries) {
        EXPECT_GT(report.indexOf("File name: " + library + '\n'), heading) << library.toStdString();
        EXPECT_TRUE(QFileInfo(library).isFile());
    }
    EXPECT_TRUE(report.contains(QStringLiteral("Binary type: 64-bit Library / ELF64 / AMD64")));
    // The report ends with a newline and a separator of 83 dashes.
    EXPECT_TRUE(report.endsWith('\n' + QString(83, '-')));
}

TEST(ToolsReport, WithoutFFmpegTheLibrariesAreLeftOut)
{
    const QByteArray path = qgetenv("PATH");
    // With PATH and both folders pointing at nothing, no tool can be found.
    qputenv("PATH", "/nonexistent");
    TAppParams params;
    params.AppDir = params.ToolsDir = QStringLiteral("/nonexistent");
    const QString report = BuildToolsReport(params);
    // PATH is put back right after the report is built, so later tests in the same process see the
    // original.
    qputenv("PATH", path);
    // A missing tool: its name, an empty line and the separator.
    const QString separator = '\n' + QString(83, '-');
    // Each missing tool is only its heading and the separator, in the order FFmpeg, FFplay,
    // FFprobe, MediaInfo.
    EXPECT_TRUE(report.startsWith("FFmpeg\n" + separator + "\nFFplay\n" + separator + "\nFFprobe\n" +
                                  separator + "\nMediaInfo\n"))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("FFMPEG LIBRARIES")));
}

// A configured location that is a folder is named with the reason it was passed over, above the
// copy that is used instead.
TEST(ToolsReport, ConfiguredFolderIsNamedAndNotTakenForTheTool)
{
    QTemporaryDir tmp;
    TAppParams params;
    // The configured ffmpeg is a folder, so the locator has to find a usable copy elsewhere; the
    // test requires one to exist.
    params.ffmpeg = tmp.path();
    const QString used = ToolLocator(params).GetFFmpegExe();
    ASSERT_FALSE(used.isEmpty());
    const QString report = BuildToolsReport(params);
    EXPECT_TRUE(report.startsWith("FFmpeg\n       Configured: " + tmp.path() +
                                  " (not used: a folder, not the program file)\n        File name: " + used +
                                  '\n'))
        << report.toStdString();
}
