// Generates the shared test media with the real ffmpeg.
#include "MediaFixtures.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Merging the channels puts ffmpeg's output and errors together into errorText; -y overwrites
// existing files, -nostdin keeps it off the terminal, and -loglevel error limits the text to
// errors.
bool RunFfmpegForTest(const QStringList& args, QString* errorText)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("ffmpeg"),
            QStringList{"-hide_banner", "-nostdin", "-y", "-loglevel", "error"} + args);
    // This branch is only for a program that did not start within ten seconds, such as a missing
    // ffmpeg; its output is then not read.
    if (!p.waitForStarted(10000)) {
        if (errorText)
            *errorText = QStringLiteral("ffmpeg could not start");
        return false;
    }
    p.waitForFinished(60000);
    if (errorText)
        *errorText = QString::fromUtf8(p.readAll());
    // A crash counts as failure even without an error exit code, since the exit status must be
    // normal as well.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList MediaFixtures::ChapterTitles()
{
    // The backslash and the '=' in these titles must pass through EscapeMetadata to be read back
    // as written.
    return {QStringLiteral("Intro: the start"), QStringLiteral("Middle\\part"), QStringLiteral("End = last")};
}

namespace {

// Backslashes are escaped first; escaping them last would double the backslashes just put before
// '=', ';' and '#'. Example: "End = last" becomes "End \= last", and "Middle\part" becomes
// "Middle\\part".
QString EscapeMetadata(QString s)
{
    // ffmetadata escapes = ; # \ and newlines with a backslash.
    s.replace(QChar('\\'), QStringLiteral("\\\\"));
    for (const char* c : {"=", ";", "#"})
        s.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    return s;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool Make(MediaFixtures& m)
{
    // m.dir must be set before the call, because every path below is built on it.
    const QString d = m.dir + QChar('/');
    const QStringList video = {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15:duration=4"};
    const QStringList sine4 = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=4"};
    const QStringList h264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};

    m.flvMp3 = d + "flv_mp3.flv";
    m.flvAac = d + "flv_aac.flv";
    m.mp4TwoAudio = d + "two_audio.mp4";
    m.mkvChapters = d + "chapters.mkv";
    m.mp4Chapters = d + "chapters.mp4";
    m.wav = d + "tone.wav";
    m.mp3Tagged = d + "tagged.mp3";
    m.empty = d + "empty.flv";
    m.garbageFlv = d + "garbage.flv";
    m.truncatedFlv = d + "truncated.flv";
    m.blanksName = d + "name with  blanks .flv";
    m.quotesName = d + "a \"b\" $(touch x) 'c'; d.flv";
    m.nonLatinName = d + QStringLiteral("żółw кот 猫.flv");

    const QString meta = d + "chapters.txt";
    QString metaText = ";FFMETADATA1\n";
    const QStringList titles = MediaFixtures::ChapterTitles();
    // TIMEBASE=1/1000 makes START and END milliseconds, so chapter i runs from i*3000 to
    // (i+1)*3000; the third, i = 2, covers 6 to 9 s of the 9 s tone.
    for (int i = 0; i < titles.size(); ++i)
        metaText += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=%3\n")
                        .arg(i * 3000)
                        .arg((i + 1) * 3000)
                        .arg(EscapeMetadata(titles[i]));
    if (!WriteBytes(meta, metaText.toUtf8()))
        return false;

    // Inputs are numbered in the order given. In the two-audio run, 0 is the test picture, 1 the
    // 440 Hz tone and 2 the 880 Hz tone, and the first audio output is stereo, the second mono. In
    // the chapter runs, input 1 is the metadata file.
    const QList<QStringList> runs = {
        video + sine4 + h264 + QStringList{"-c:a", "libmp3lame", "-b:a", "128k", "-ac", "1", m.flvMp3},
        video + sine4 + h264 + QStringList{"-c:a", "aac", "-b:a", "96k", "-ac", "1", m.flvAac},
        video + sine4 + QStringList{"-f", "lavfi", "-i", "sine=frequency=880:sample_rate=48000:duration=4"} +
            h264 +
            QStringList{"-map", "0:v", "-map", "1:a", "-map", "2:a", "-c:a", "aac", "-ac:a:0", "2", "-ac:a:1",
                        "1", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=pol",
                        m.mp4TwoAudio},
        QStringList{"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=9", "-i", meta,
                    "-map_metadata", "1", "-map_chapters", "1", "-c:a", "libvorbis", m.mkvChapters},
        QStringList{"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=9", "-i", meta,
                    "-map_metadata", "1", "-map_chapters", "1", "-c:a", "aac", m.mp4Chapters},
        QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=3", "-ac", "2",
                    "-c:a", "pcm_s16le", m.wav},
        QStringList{"-f",
                    "lavfi",
                    "-i",
                    "sine=frequency=440:sample_rate=44100:duration=3",
                    "-c:a",
                    "libmp3lame",
                    "-b:a",
                    "128k",
                    "-id3v2_version",
                    "3",
                    "-metadata",
                    "title=Tone",
                    "-metadata",
                    "artist=Test Artist",
                    "-metadata",
                    "album=Fixtures",
                    "-metadata",
                    "track=3",
                    "-metadata",
                    "genre=Pop",
                    "-metadata",
                    "date=2024",
                    "-metadata",
                    "comment=made by ffmpeg",
                    m.mp3Tagged},
    };
    // Stops at the first failed run, reporting its whole command and ffmpeg's output; later files
    // are not made.
    for (const QStringList& args : runs) {
        QString err;
        if (!RunFfmpegForTest(args, &err)) {
            ADD_FAILURE() << "ffmpeg failed: " << args.join(' ').toStdString() << "\n" << err.toStdString();
            return false;
        }
    }

    QByteArray garbage(8192, '\0');
    // A fixed seed gives the same 8192 random bytes on every run.
    QRandomGenerator rng(1234);
    for (char& c : garbage)
        c = char(rng.bounded(256));
    // The truncated FLV is cut from the AAC one, so the runs above must have made that file first.
    QFile aac(m.flvAac);
    if (!aac.open(QIODevice::ReadOnly))
        return false;
    const QByteArray aacBytes = aac.readAll();
    // Stops at the first step that fails; the truncated file keeps the first half of flvAac, e.g.
    // 30000 of 60000 bytes.
    return WriteBytes(m.empty, {}) && WriteBytes(m.garbageFlv, garbage) &&
           WriteBytes(m.truncatedFlv, aacBytes.left(aacBytes.size() / 2)) &&
           QFile::copy(m.flvMp3, m.blanksName) && QFile::copy(m.flvMp3, m.quotesName) &&
           QFile::copy(m.flvMp3, m.nonLatinName);
}

} // namespace

const MediaFixtures& MediaFixtures::Get()
{
    // Function statics keep one set per executable, and the unique_ptr keeps the temporary folder,
    // and with it the files, until the program ends.
    static std::unique_ptr<QTemporaryDir> tempDir;
    static MediaFixtures fixtures;
    static bool made = false;
    static bool ok = false;
    if (!made) {
        // made is set before the attempt, so a failure is not retried; instead each later call
        // fails its calling test again.
        made = true;
        tempDir = std::make_unique<QTemporaryDir>();
        fixtures.dir = tempDir->path();
        ok = tempDir->isValid() && Make(fixtures);
    }
    if (!ok)
        ADD_FAILURE() << "test media could not be made";
    return fixtures;
}
