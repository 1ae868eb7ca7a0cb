// Command-line parameters: every row of the option table, quotes, case, order and ignored input.
#include "app/RunParams.h"
#include "common/IniFile.h"
#include "params/AppParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates any missing parent folders, then writes the text. A failed open stops only this helper,
// since ASSERT_TRUE returns from the void function it is in.
void Touch(const QString& path, const QByteArray& text = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class RunParams : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Each call makes m_params and m_encoder afresh and makes sure the profiles folder exists,
        // because the profile tests write files into it.
        InitAppParams(m_params, m_dir.path());
        SetDefaultParams(m_encoder, "Auto");
        QDir().mkpath(m_params.ProfilesDir);
    }

    RunParamsResult Parse(const QStringList& args)
    {
        // The first callback collects list files into m_lists and the second collects media files
        // into m_files, each in the order ParseRunParams reports them.
        RunParamsTarget target{m_params, m_encoder, "Auto", [&](const QString& f) { m_lists << f; },
                               [&](const QString& f) { m_files << f; }};
        return ParseRunParams(args, target);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    TAppParams m_params;
    EncoderSettings m_encoder;
    QStringList m_lists;
    QStringList m_files;
};

} // namespace

TEST_F(RunParams, UnattendedAndOutputOptions)
{
    struct Case
    {
        QStringList args;
        std::function<bool(const TRunParams&)> check;
        const char* what;
    };
    // Each case is parsed on fresh params, and the cases show the following. Blanks around an
    // option and the case of its name do not matter, and a later value wins. An unknown or quoted
    // -overwrite value leaves bOverwriteParams off, and -silent maps to 0, 1 or 2. Quotes and a
    // trailing slash or "/." leave -outdir, while -outfile keeps its case.
    const std::vector<Case> cases{
        {{"  -autoconvert "}, [](auto& r) { return r.bAutoConvert && !r.bAutoClose; }, "autoconvert"},
        {{"-AutoClose"}, [](auto& r) { return r.bAutoClose && !r.bAutoConvert; }, "autoclose"},
        {{"-overwrite=skip"}, [](auto& r) { return r.bOverwriteParams && r.Overwrite == opSkip; }, "skip"},
        {{"-OVERWRITE=true"},
         [](auto& r) { return r.bOverwriteParams && r.Overwrite == opOverwrite; },
         "true"},
        {{"-overwrite=1"}, [](auto& r) { return r.Overwrite == opOverwrite; }, "1"},
        {{"-overwrite=2", "-overwrite=Rename"},
         [](auto& r) { return r.bOverwriteParams && r.Overwrite == opRename; },
         "later wins"},
        {{"-overwrite=maybe"}, [](auto& r) { return !r.bOverwriteParams; }, "unknown overwrite value"},
        {{"-overwrite=\"skip\""}, [](auto& r) { return !r.bOverwriteParams; }, "quoted overwrite value"},
        {{"-silent"}, [](auto& r) { return r.Silent == 1; }, "silent"},
        {{"-Silent=NoErrors"}, [](auto& r) { return r.Silent == 2; }, "noerrors"},
        {{"-silent=2", "-silent=false"}, [](auto& r) { return r.Silent == 0; }, "silent off again"},
        {{"-silent=3"}, [](auto& r) { return r.Silent == 0; }, "unknown silent value"},
        {{"-outdir=/a/b/", "-OutDir=\"/c/d e/\""},
         [](auto& r) { return r.OutDir == "/c/d e"; },
         "second outdir"},
        {{"-outdir=/not/yet/."}, [](auto& r) { return r.OutDir == "/not/yet"; }, "outdir normalised"},
        {{"-outfile=\"My Song.MP3\""},
         [](auto& r) { return r.OutFile == "My Song.MP3"; },
         "outfile keeps case"},
    };
    for (const Case& c : cases) {
        // SetUp runs again so each case starts from freshly initialised params instead of the
        // previous case's result. m_lists and m_files are not cleared, and nothing here checks
        // them.
        SetUp();
        Parse(c.args);
        EXPECT_TRUE(c.check(m_params.RunParams)) << c.what;
    }
}

TEST_F(RunParams, ProfileByNameFromTheProfilesFolder)
{
    Touch(m_params.ProfilesDir + "/My Profile.ini", "[AUDIO]\nVolume=150\n");
    // A bare name is looked for as "<name>.ini" in the profiles folder, with its quotes removed.
    // profileEntry is -1 for a named profile.
    const RunParamsResult r = Parse({"-profile=\"My Profile\""});
    EXPECT_EQ(m_encoder.volume, 150);
    EXPECT_EQ(r.loadedProfiles, QStringList({m_params.ProfilesDir + "/My Profile.ini"}));
    EXPECT_EQ(r.profileEntry, -1);
}

TEST_F(RunParams, ProfileDefaultAndProfilesThatCannotBeFound)
{
    Touch(Path("elsewhere/p.INI"), "[AUDIO]\nVolume=20\n");
    Touch(m_params.ProfilesDir + "/p.INI", "[AUDIO]\nVolume=30\n");
    Touch(m_params.ProfilesDir + "/q.v2.ini", "[AUDIO]\nVolume=40\n");
    const QString oldCwd = QDir::currentPath();
    // The current folder is changed only around the one Parse call and is restored before any
    // check.
    ASSERT_TRUE(QDir::setCurrent(Path("elsewhere")));
    Parse({"-PROFILE=p.INI"}); // a file in the current folder comes first
    QDir::setCurrent(oldCwd);
    EXPECT_EQ(m_encoder.volume, 20);

    // A dot inside the name does not stop ".ini" being added: q.v2 finds q.v2.ini.
    Parse({"-profile=q.v2"});
    EXPECT_EQ(m_encoder.volume, 40);

    // No profile holds this value, so an unchanged 77 shows that none of the next three profiles
    // loaded.
    m_encoder.volume = 77;
    const RunParamsResult missing = Parse({"-profile=missing", "-profile=sub/p", "-profile="});
    EXPECT_EQ(m_encoder.volume, 77); // "sub/p.ini" has a folder part: not looked for in profiles
    // Each name that cannot be found is reported as given, the empty one included, in argument
    // order.
    EXPECT_EQ(missing.missingProfiles, QStringList({"missing", "sub/p", ""}));
    EXPECT_TRUE(missing.loadedProfiles.isEmpty());

    // "default" resets the settings: the bitrate set here returns to Auto, the volume returns to
    // 100, and profileEntry becomes 1.
    m_encoder.audioBitrate = "128";
    const RunParamsResult r = Parse({"-profile=default"});
    EXPECT_EQ(r.profileEntry, 1);
    EXPECT_EQ(m_encoder.volume, 100);
    EXPECT_EQ(m_encoder.audioBitrate, "Auto");
}

TEST_F(RunParams, ToolParameters)
{
    Touch(Path("mytools/FFmpeg/ffmpeg"));
    Touch(Path("mytools/MediaInfo/libmediainfo.so.0"));
    Touch(Path("single/my-ffplay"));
    // Kept to show that -tools leaves a tool alone when its file is not in the folder.
    const QString ffprobeBefore = m_params.ffprobe;
    const QString ffplayBefore = m_params.ffplay;
    Parse({"-tools=\"" + Path("mytools") + "/\""});
    // The quotes and trailing slash are dropped from the folder, and ffmpeg and the MediaInfo
    // library are found in its FFmpeg and MediaInfo subfolders.
    EXPECT_EQ(m_params.ToolsDir, Path("mytools"));
    EXPECT_EQ(m_params.ffmpeg, Path("mytools/FFmpeg/ffmpeg"));
    EXPECT_EQ(m_params.MediaInfoDll, Path("mytools/MediaInfo/libmediainfo.so.0"));
    EXPECT_EQ(m_params.ffplay, ffplayBefore); // no FFmpeg/ffplay there
    EXPECT_EQ(m_params.ffprobe, ffprobeBefore);

    Parse({"-tools=" + Path("absent"), "-FFplay=" + Path("single/my-ffplay"),
           "-ffmpeg=" + Path("absent/ffmpeg")});
    // A tools folder that does not exist is ignored and the earlier one is kept; so is an -ffmpeg
    // path to a missing file. -ffplay takes any existing file, whatever its name.
    EXPECT_EQ(m_params.ToolsDir, Path("mytools"));
    EXPECT_EQ(m_params.ffplay, Path("single/my-ffplay"));
    EXPECT_EQ(m_params.ffmpeg, Path("mytools/FFmpeg/ffmpeg"));

    Parse({"-mediainfo=" + Path("single/my-ffplay")});
    // -mediainfo likewise takes any existing file.
    EXPECT_EQ(m_params.MediaInfoDll, Path("single/my-ffplay"));
}

TEST_F(RunParams, FilesAndListFilesAreAddedInOrderAndTheRestIgnored)
{
    Touch(Path("a.flv"));
    Touch(Path("list.LST"));
    Touch(Path("say \"hi\".flv"));
    QDir().mkpath(Path("folder.flv"));
    // Only existing files are passed on, in argument order. The unknown option, the missing file,
    // the folder named like a media file and the empty argument are dropped. The name with quotes
    // inside is kept. The quoted copy of a.flv loses its quotes and is added a second time.
    // list.LST goes to the list callback despite its upper-case extension.
    Parse({Path("a.flv"), "-unknown", Path("missing.flv"), Path("list.LST"), " " + Path("list.LST") + " ",
           Path("folder.flv"), Path("say \"hi\".flv"), "\"" + Path("a.flv") + "\"", ""});
    EXPECT_EQ(m_files, QStringList({Path("a.flv"), Path("say \"hi\".flv"), Path("a.flv")}));
    EXPECT_EQ(m_lists, QStringList({Path("list.LST")})); // the blanks make another, missing name
}

TEST_F(RunParams, FileNamesAndOptionValuesKeepTheirBlanks)
{
    Touch(Path("lead.flv"));
    Touch(Path(" lead.flv"));
    Touch(Path("tail.flv "));
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // Relative names resolve against the temporary folder and are passed on as written. Blanks
    // inside names and at the end of an option value are kept, while blanks around an option name
    // do not matter.
    Parse({"./ lead.flv", "tail.flv ", "  -outfile=x.mp3 ", " -autoconvert "});
    QDir::setCurrent(oldCwd);
    EXPECT_EQ(m_files, QStringList({"./ lead.flv", "tail.flv "}));
    EXPECT_EQ(m_params.RunParams.OutFile, "x.mp3 ");
    EXPECT_TRUE(m_params.RunParams.bAutoConvert);
}
