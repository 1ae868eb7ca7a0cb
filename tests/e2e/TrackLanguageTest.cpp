// The audio track preferred languages choose, over files ffmpeg writes with languages, titles and
// dispositions, as the analysis reads them; and the command maps that track.
#include "MediaFixtures.h"
#include "analysis/MediaAnalysis.h"
#include "analysis/VideoFileInfo.h"
#include "job/AudioTrackChoice.h"
#include "job/EncodingParams.h"
#include "process/ConRun.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Track
{
    const char* language; // empty: none
    const char* title;    // empty: none
    const char* disposition;
};

// An MKV of one short tone per track, each with its own metadata; no track marked default unless
// the case says so (the muxer would mark the first).
QString MakeTracks(const QString& folder, const QString& name, const std::vector<Track>& tracks)
{
    QStringList args;
    for (size_t i = 0; i < tracks.size(); ++i)
        args << "-f"
             << "lavfi"
             << "-i" << QStringLiteral("sine=f=%1:d=1").arg(300 + 100 * int(i));
    for (size_t i = 0; i < tracks.size(); ++i) {
        const QString s = QString::number(i);
        args << "-map" << s + ":a";
        if (*tracks[i].language)
            args << "-metadata:s:a:" + s << QStringLiteral("language=") + tracks[i].language;
        if (*tracks[i].title)
            args << "-metadata:s:a:" + s << QStringLiteral("title=") + QString::fromUtf8(tracks[i].title);
        args << "-disposition:a:" + s << (*tracks[i].disposition ? tracks[i].disposition : "0");
    }
    const QString file = QDir(folder).filePath(name);
    args << "-c:a"
         << "flac"
         << "-default_mode"
         << "passthrough" << file;
    EXPECT_TRUE(RunFfmpegForTest(args));
    return file;
}

} // namespace

TEST(TrackLanguage, TheListThenTheDefaultThenNoCommentaryThenTheFirstChoose)
{
    QTemporaryDir work;
    const struct
    {
        std::vector<Track> tracks;
        QStringList languages;
        int chosen; // from 1; 0: no choice (the encoder's own)
    } cases[] = {
        {{{"", "", ""}}, {"pol", "eng"}, 1},
        {{{"eng", "", "default"}, {"pol", "", ""}}, {"pol", "eng"}, 2},
        {{{"ger", "", "default"}, {"eng", "", ""}, {"pol", "", ""}}, {"pol", "eng"}, 3}, // list order wins
        {{{"ger", "", "default"}, {"eng", "", ""}, {"pol", "", ""}}, {"eng", "pol"}, 2},
        {{{"ger", "", ""}, {"fre", "", "default"}, {"spa", "", ""}}, {"pol"}, 2},
        {{{"ger", "", "comment"}, {"eng", "Audio description", ""}, {"fre", "", ""}, {"spa", "", ""}},
         {"pol"},
         3},
        {{{"eng", "Director's commentary", ""}, {"eng", "", "comment"}}, {"pol"}, 1},
        {{{"eng", "", ""}, {"pol", "", ""}}, {}, 0}, // no list: as before
        {{{"pol", "Komentarz", "comment"}, {"eng", "", ""}},
         {"pl"},
         1}, // a language wanted is taken as it is
    };
    ConRun runner;
    int n = 0;
    for (const auto& c : cases) {
        const QString file = MakeTracks(work.path(), QStringLiteral("t%1.mkv").arg(++n), c.tracks);
        SCOPED_TRACE(file.toStdString());
        TVideoFileInfo info;
        GetVideoFileInfo_FFmpeg(info, file, QStandardPaths::findExecutable("ffmpeg"),
                                QStringLiteral("libmediainfo.so.0"), runner);
        ASSERT_EQ(info.NumberOfAudioStreams, int(c.tracks.size()));
        EXPECT_EQ(PreferredAudioTrack(c.languages, info), c.chosen);

        EncoderSettings settings;
        settings.trackLanguages = c.languages;
        TEncodingParams ep;
        ep.fIn = file;
        ep.fOut = work.filePath("out.mp3");
        BuildEncodingParams(ep, settings, info, nullptr);
        const QString map = QStringLiteral("-map 0:%1").arg(c.chosen - 1);
        EXPECT_EQ(ep.Params_OnePass.contains(map), c.chosen > 0) << ep.Params_OnePass.toStdString();
    }
}

TEST(TrackLanguage, AListWithAnUnknownCodeIsRefused)
{
    EXPECT_EQ(TrackLanguageList(" POL, eng "), QStringList({"pol", "eng"}));
    EXPECT_EQ(TrackLanguageList("none"), QStringList());
    EXPECT_EQ(TrackLanguageList(""), QStringList());
    EXPECT_FALSE(TrackLanguageList("pol,xx1"));
    EXPECT_FALSE(TrackLanguageList("pol,,eng"));
}
