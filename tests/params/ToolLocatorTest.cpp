// Tool lookups through the locator: one listing of the version files per start, shared by every
// tool and every thread; system folders beside the program folder are not walked through.
#include "params/ToolLocator.h"
#include "params/AppParams.h"

#include "TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <thread>

namespace {

struct ToolCase
{
    TTool tool;
    const char* name;    // tool key of the version file
    const char* verFile; // as it lies on disk: any letter case
    const char* version;
};

const ToolCase kTools[] = {
    {TTool::FFmpeg, "ffmpeg", "ffmpeg.ver", kFFmpegToolsVersion},
    {TTool::FFplay, "FFplay", "FFPLAY.VER", kFFmpegToolsVersion},
    {TTool::FFprobe, "ffprobe", "ffprobe.ver", kFFmpegToolsVersion},
    {TTool::MediaInfo, "mediainfo", "MediaInfo.ver", kMediaInfoToolsVersion},
};

/// Sets an environment variable for the life of the object.
class EnvValue
{
  public:
    EnvValue(const char* name, const QString& value) : m_name(name), m_saved(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvValue() { qputenv(m_name, m_saved); }

  private:
    const char* m_name;
    QByteArray m_saved;
};

class Locator : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Prog()));
        Start();
    }
    /// A start of the program: a fresh record for the program folder, tools not configured.
    void Start()
    {
        InitAppParams(params, Prog());
        for (const TTool tool : {TTool::FFmpeg, TTool::FFplay, TTool::FFprobe, TTool::MediaInfo})
            ConfiguredToolPath(params, tool).clear();
    }
    QString Root() const { return root.path(); }
    QString Prog() const { return root.path() + "/prog"; }
    /// A matching version file with its tool file in the folder (relative to the root).
    void AddTool(const QString& folder, const ToolCase& c)
    {
        WriteText(Root() + '/' + folder + '/' + c.verFile,
                  QByteArray("[MAIN]\ntool=") + c.name + "\nbits=64\nver=" + c.version + "\n");
        Touch(Root() + '/' + folder + '/' + ToolFileName(c.name));
    }
    QString Own(TTool tool) const { return ToolLocator(params).LocateOwn(tool); }

    QTemporaryDir root;
    TAppParams params;
};

} // namespace

TEST_F(Locator, OneListingPerStartServesEveryTool)
{
    for (const ToolCase& c : kTools)
        AddTool("_common/b", c);
    for (const ToolCase& c : kTools)
        EXPECT_EQ(Own(c.tool), Root() + "/_common/b/" + ToolFileName(c.name)) << c.name;

    // Listed at the first lookup of this start: a copy of the record shares that listing, and a
    // version file that sorts first but came later is seen only by the next start.
    const TAppParams snapshot = params;
    for (const ToolCase& c : kTools)
        AddTool("_common/a", c);
    EXPECT_EQ(ToolLocator(snapshot).LocateOwn(TTool::FFprobe), Root() + "/_common/b/ffprobe");
    Start();
    for (const ToolCase& c : kTools)
        EXPECT_EQ(Own(c.tool), Root() + "/_common/a/" + ToolFileName(c.name)) << c.name;
}

TEST_F(Locator, VersionFilesAreReadAtEachLookup)
{
    AddTool("_common/a", kTools[0]);
    ASSERT_EQ(Own(TTool::FFmpeg), Root() + "/_common/a/ffmpeg");
    QFile::remove(Root() + "/_common/a/ffmpeg");
    EXPECT_EQ(Own(TTool::FFmpeg), "");
    Touch(Root() + "/_common/a/ffmpeg");
    WriteText(Root() + "/_common/a/ffmpeg.ver", "[MAIN]\ntool=ffmpeg\nbits=32\n");
    EXPECT_EQ(Own(TTool::FFmpeg), "");
}

TEST_F(Locator, SameAnswersFromTwoThreads)
{
    for (const ToolCase& c : kTools)
        AddTool("shared/" + QString::fromLatin1(c.name), c);
    const ToolLocator tools(params); // its listing is made by whichever thread asks first
    QStringList found[2];
    auto lookUp = [&tools](QStringList& into) {
        for (int round = 0; round < 20; ++round)
            for (const ToolCase& c : kTools)
                into << tools.LocateOwn(c.tool);
    };
    std::thread other(lookUp, std::ref(found[1]));
    lookUp(found[0]);
    other.join();
    EXPECT_EQ(found[0], found[1]);
    EXPECT_EQ(found[0].first(), Root() + "/shared/ffmpeg/ffmpeg");
    EXPECT_EQ(found[0][3], Root() + "/shared/mediainfo/libmediainfo.so.0");
}

TEST_F(Locator, LookupsWriteNothing)
{
    Touch(Prog() + "/tools/FFmpeg64/ffmpeg");
    params.ffmpeg = "/nonexistent/ffmpeg";
    const TAppParams before = params;
    EXPECT_EQ(ToolLocator(params).GetFFmpegExe(), Prog() + "/tools/FFmpeg64/ffmpeg");
    EXPECT_EQ(params.ffmpeg, before.ffmpeg);
    StoreOwnToolPath(params, TTool::FFmpeg); // what start-up keeps
    EXPECT_EQ(params.ffmpeg, Prog() + "/tools/FFmpeg64/ffmpeg");
}

// Walking /usr/lib or a home folder three levels deep reads tens of thousands of folders at every
// start; those parents are searched deeply only when they hold a shared "_common" folder.
TEST_F(Locator, SystemFolderParentIsNotWalkedWithoutSharedFolder)
{
    EnvValue home("HOME", Root());
    AddTool("deep/tools", kTools[0]);
    AddTool(".", kTools[2]); // the parent's own level is still searched
    Start();
    EXPECT_EQ(Own(TTool::FFmpeg), "");
    EXPECT_EQ(Own(TTool::FFprobe), QDir::cleanPath(Root() + "/./ffprobe"));

    ASSERT_TRUE(QDir().mkpath(Root() + "/_common"));
    Start();
    EXPECT_EQ(Own(TTool::FFmpeg), Root() + "/deep/tools/ffmpeg");
}
