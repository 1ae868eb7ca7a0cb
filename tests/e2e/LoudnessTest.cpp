// Loudness: normalised outputs reach the target by an independent measurement and keep their rate,
// a file that one gain cannot bring there says so, an album keeps its differences, and ReplayGain
// tags describe the audio without changing it.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "Mutagen.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace {

// NaN marks a value the summary did not give. Any EXPECT_NEAR or EXPECT_LE against NaN fails, so
// an unreadable measurement cannot pass.
struct Measured
{
    double integrated = NAN; // LUFS
    double truePeak = NAN;   // dBTP
};

// ffmpeg's ebur128 filter in true-peak mode at the end of a run's filters, read from its summary.
Measured MeasureEbur128Run(QStringList args)
{
    // -nostdin keeps ffmpeg from reading the test's standard input; the null muxer discards the
    // decoded audio.
    args.prepend("-nostdin");
    args << "-f"
         << "null"
         << "-";
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    ffmpeg.waitForFinished(120000);
    const QString text = QString::fromUtf8(ffmpeg.readAllStandardError());
    // The search looks only after the last "Summary:". The earlier lines carry running values of
    // their own, which the patterns must not match.
    const qsizetype summary = text.lastIndexOf(QStringLiteral("Summary:"));
    Measured m;
    if (summary < 0)
        return m;
    const QString tail = text.mid(summary);
    // The summary gives "I: -23.0 LUFS" and, in its true-peak part, "Peak: -1.2 dBFS", both
    // rounded to a tenth.
    const QRegularExpressionMatch i =
        QRegularExpression(QStringLiteral(R"(I:\s+(-?[\d.]+) LUFS)")).match(tail);
    const QRegularExpressionMatch p =
        QRegularExpression(QStringLiteral(R"(Peak:\s+(-?[\d.]+) dBFS)")).match(tail);
    if (i.hasMatch())
        m.integrated = i.captured(1).toDouble();
    if (p.hasMatch())
        m.truePeak = p.captured(1).toDouble();
    return m;
}

Measured MeasureEbur128(const QString& file)
{
    return MeasureEbur128Run(
        {"-hide_banner", "-nostats", "-i", file, "-map", "0:a", "-af", "ebur128=peak=true"});
}

// The true peak to a thousandth of a dB: four times oversampled as BS.1770 does, then astats' peak.
double FineTruePeak(const QString& file)
{
    QProcess ffmpeg;
    // aresample to 192 kHz oversamples a 48 kHz source four times. astats with per-channel output
    // off prints one overall "Peak level dB" line, which is parsed; the result is NaN when that
    // line is missing.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-hide_banner", "-nostats", "-i", file, "-map", "0:a", "-af",
                  "aresample=192000,astats=measure_perchannel=none", "-f", "null", "-"});
    ffmpeg.waitForFinished(120000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(Peak level dB: (-?[\d.]+|-inf))"))
                                          .match(QString::fromUtf8(ffmpeg.readAllStandardError()));
    return m.hasMatch() ? m.captured(1).toDouble() : NAN;
}

// The files heard one after another as one programme: ebur128 gates the blocks of them all together.
double ConcatenatedLoudness(const QStringList& files)
{
    QStringList args = {"-nostdin", "-hide_banner", "-nostats"};
    QString graph;
    // The graph label gets one "[i:a]" per input in order, for example "[0:a][1:a][2:a]" for three
    // files, feeding concat.
    for (int i = 0; i < files.size(); ++i) {
        args << "-i" << files[i];
        graph += QStringLiteral("[%1:a]").arg(i);
    }
    // The summary rounds to a tenth: the loudness so far, as the last frame's metadata carries it.
    args << "-filter_complex"
         << graph +
                QStringLiteral("concat=n=%1:v=0:a=1,ebur128=metadata=1,ametadata=mode=print:key=lavfi.r128.I")
                    .arg(files.size())
         << "-f"
         << "null"
         << "-";
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    ffmpeg.waitForFinished(120000);
    const QString text = QString::fromUtf8(ffmpeg.readAllStandardError());
    // 13 is the length of "lavfi.r128.I=". The last such line is the final frame's integrated
    // loudness over everything joined, with more precision than the summary's tenth.
    const qsizetype at = text.lastIndexOf(QStringLiteral("lavfi.r128.I="));
    return at < 0 ? NAN : text.mid(at + 13).section(QChar('\n'), 0, 0).trimmed().toDouble();
}

// The decoded audio's MD5, as ffmpeg's md5 muxer gives it.
QString DecodedMd5(const QString& file)
{
    QProcess ffmpeg;
    // The md5 muxer prints "MD5=<hex>" on stdout for the decoded samples. Equal results mean
    // identical audio whatever the tags or container bytes.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-v", "error", "-i", file, "-map", "0:a", "-f", "md5", "-"});
    ffmpeg.waitForFinished(120000);
    return QString::fromUtf8(ffmpeg.readAllStandardOutput()).trimmed();
}

// Pink noise falling off above 14 kHz as music does, at the given level, as a source file of the given
// rate. (Full-band noise loses up to 0.8 LU in a lossy encoder's low-pass filter, which no
// measurement of the source can know of.)
QString MakeNoise(const QString& folder, const QString& name, const QString& filters, int rate,
                  int seconds = 6)
{
    const QString file = QDir(folder).filePath(name);
    // %1 is the rate and %2 the length. Seed 7 gives every file the same noise, so files made here
    // differ only by their extra filters.
    const QString source =
        QStringLiteral("anoisesrc=d=%2:c=pink:r=%1:a=1:seed=7,lowpass=f=14000").arg(rate).arg(seconds);
    EXPECT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", source, "-af", filters, "-ac", "2", file}));
    return file;
}

QString Output(const QString& folder, const QString& source, const QString& ext)
{
    // completeBaseName drops only the last suffix: "1 louder.wav" with "flac" becomes "1
    // louder.flac" in the output folder.
    return QDir(folder).filePath(QFileInfo(source).completeBaseName() + QChar('.') + ext);
}

// The gain tags of a file by their names, lower case, as mutagen reads them (ID3 TXXX, Vorbis
// comments, MP4 free-form atoms).
constexpr char kGainScript[] = R"PY(
import sys, json, mutagen
f = mutagen.File(sys.argv[1])
out = {}
for key, value in (f.tags or {}).items():
    name = key.split(':')[-1].lower()
    if 'replaygain' in name or 'r128' in name:
        if hasattr(value, 'text'):
            value = value.text
        if isinstance(value, list):
            value = value[0]
        if isinstance(value, bytes):
            value = value.decode()
        out[name] = str(value)
print(json.dumps(out))
)PY";

double GainDb(const QString& text)
{
    return QString(text).remove(QStringLiteral("dB")).trimmed().toDouble();
}

} // namespace

TEST(Loudness, NormalizedOutputsReachTheTargetBelowTheCeilingAtTheSourcesRate)
{
    QTemporaryDir work;
    const QString quiet = MakeNoise(work.path(), "quiet.wav", "volume=-20dB", 44100); // about -35 LUFS
    const QString loud =
        MakeNoise(work.path(), "loud.wav", "volume=15dB,alimiter=limit=0.9:level=false", 48000); // about -8
    // The sources' own levels are checked first, so a failure below is not a bad fixture.
    ASSERT_NEAR(MeasureEbur128(quiet).integrated, -35, 2);
    ASSERT_NEAR(MeasureEbur128(loud).integrated, -8, 2);

    const struct
    {
        TOutputFormat format;
        const char* ext;
        double target;
    } cases[] = {{kOutputFormatFlac, "flac", -16},
                 {kOutputFormatFlac, "flac", -23},
                 {kOutputFormatMp3, "mp3", -16},
                 {kOutputFormatWav, "wav", -23},
                 {kOutputFormatAiff, "aiff", -16}};
    for (const auto& c : cases) {
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.encoder.outputFormat = c.format;
        job.encoder.loudness = kLoudnessNormalize;
        job.encoder.loudnessTarget = c.target;
        // Two jobs run both rows at once, so the two measurements and gains must stay apart per
        // row.
        job.jobs = 2;
        rig.driver.actConvertExecute(rig.RowsFor({quiet, loud}), job);
        for (int row = 0; row < 2; ++row) {
            const QString source = row == 0 ? quiet : loud;
            const QString output = Output(out.path(), source, c.ext);
            SCOPED_TRACE(output.toStdString() + " at " + std::to_string(c.target));
            EXPECT_EQ(rig.observer.Outcome(row), TRowOutcome::Ok)
                << rig.driver.ErrorLog().Text().toStdString();
            const Measured m = MeasureEbur128(output);
            // Half an LU of slack for the target, and 0.1 over the ceiling since ebur128 reports
            // the peak only to a tenth.
            EXPECT_NEAR(m.integrated, c.target, 0.5);
            EXPECT_LE(m.truePeak, job.encoder.truePeak + 0.1);
            // Sources at 44100 and 48000 come out at their own rates.
            EXPECT_EQ(ProbeAudio(output).value("sample_rate"), ProbeAudio(source).value("sample_rate"));
        }
        EXPECT_EQ(rig.observer.lastProgress.percent, 100);
    }
}

TEST(Loudness, AFileOneGainCannotBringToTheTargetEndsWithAWarning)
{
    QTemporaryDir work;
    // A quiet tone with a loud click every second: its peaks leave no room for the gain it needs.
    const QString clicks = work.filePath("clicks.wav");
    // lt(mod(t,1),0.001) is 1 for the first millisecond of each second, giving a 0.9 click over a
    // 0.01 tone. The commas are escaped so the filter graph parser keeps them inside the
    // expression.
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i",
                          "aevalsrc=0.01*sin(2*PI*440*t)+0.9*lt(mod(t\\,1)\\,0.001):s=44100:d=6", clicks}));
    // Digital silence has no loudness to measure at all.
    const QString silence = work.filePath("silence.wav");
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "3", silence}));

    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.outputFormat = kOutputFormatFlac;
    job.encoder.loudness = kLoudnessNormalize;
    // No loudnessTarget is set, so the job's default target is used.
    rig.driver.actConvertExecute(rig.RowsFor({clicks, silence}), job);
    const QString log = rig.driver.ErrorLog().Text();
    // The clicks row still ends as OK-with-warnings after the dynamic fallback, not as Failed.
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::OkWarnings);
    EXPECT_TRUE(log.contains("clicks.wav\": one gain of")) << log.toStdString();
    EXPECT_TRUE(log.contains("normalised it dynamically")) << log.toStdString();
    // What the dynamic mode reached is said, measured on its output.
    const QRegularExpressionMatch reached = QRegularExpression("and reached (-[0-9.]+) LUFS").match(log);
    ASSERT_TRUE(reached.hasMatch()) << log.toStdString();
    EXPECT_NEAR(reached.captured(1).toDouble(), MeasureEbur128(Output(out.path(), clicks, "flac")).integrated,
                0.5);
    EXPECT_LE(MeasureEbur128(Output(out.path(), clicks, "flac")).truePeak, job.encoder.truePeak + 0.1);
    // loudnorm's dynamic mode works at 192 kHz; the output has the source's rate again.
    EXPECT_EQ(ProbeAudio(Output(out.path(), clicks, "flac")).value("sample_rate"), "44100");
    EXPECT_EQ(rig.observer.Outcome(1), TRowOutcome::OkWarnings);
    // Silence also ends with a warning only, and its output is still written.
    EXPECT_TRUE(log.contains("silence.wav\": the audio is too quiet or too short")) << log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Output(out.path(), silence, "flac")));
    // Both problems are warnings, so the error count stays zero.
    EXPECT_EQ(rig.driver.ErrorLog().ErrorCount(), 0);
}

TEST(Loudness, AlbumModeMovesEveryTrackByTheSameGain)
{
    QTemporaryDir work;
    const QString louder = MakeNoise(work.path(), "1 louder.wav", "volume=-9dB", 44100);  // about -24 LUFS
    const QString softer = MakeNoise(work.path(), "2 softer.wav", "volume=-15dB", 44100); // about -30
    const double before = MeasureEbur128(louder).integrated - MeasureEbur128(softer).integrated;
    // The same noise at -9 dB and at -15 dB sits 6 LU apart.
    ASSERT_NEAR(before, 6, 0.5);

    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.outputFormat = kOutputFormatFlac;
    job.encoder.loudness = kLoudnessNormalize;
    job.encoder.loudnessTarget = -23;
    job.encoder.albumGain = true;
    job.jobs = 2;
    rig.driver.actConvertExecute(rig.RowsFor({louder, softer}), job);
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok) << rig.driver.ErrorLog().Text().toStdString();
    EXPECT_EQ(rig.observer.Outcome(1), TRowOutcome::Ok);
    const Measured a = MeasureEbur128(Output(out.path(), louder, "flac"));
    const Measured b = MeasureEbur128(Output(out.path(), softer, "flac"));
    // A shared album gain keeps the 6 LU gap to within 0.2.
    EXPECT_NEAR(a.integrated - b.integrated, before, 0.2);
    // Together they sound at the target: the louder above it, the softer below.
    EXPECT_GT(a.integrated, -23);
    EXPECT_LT(b.integrated, -23);
    EXPECT_EQ(rig.observer.lastProgress.percent, 100);
}

TEST(Loudness, AWideAlbumIsGatedAsOneProgramme)
{
    // Five tracks from about -56 to -8 LUFS: the quiet ones fall under the album's relative gate. They
    // are long enough that the reference's blocks across the joins between tracks hardly count.
    QTemporaryDir work;
    const QStringList levels = {"volume=-41dB", "volume=-26dB", "volume=-15dB", "volume=-5dB",
                                "volume=15dB,alimiter=limit=0.9:level=false"};
    QStringList tracks;
    for (int i = 0; i < levels.size(); ++i)
        tracks << MakeNoise(work.path(), QStringLiteral("%1 track.wav").arg(i + 1), levels[i], 44100, 30);
    ASSERT_NEAR(MeasureEbur128(tracks.first()).integrated, -56, 2);
    ASSERT_NEAR(MeasureEbur128(tracks.last()).integrated, -8, 2);
    // The reference level of the five tracks heard as one programme, against which both modes are
    // judged.
    const double album = ConcatenatedLoudness(tracks);

    for (const TLoudnessMode mode : {kLoudnessNormalize, kLoudnessReplayGain}) {
        SCOPED_TRACE(mode == kLoudnessNormalize ? "normalising" : "ReplayGain");
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.encoder.outputFormat = kOutputFormatFlac;
        job.encoder.loudness = mode;
        job.encoder.loudnessTarget = -16;
        job.encoder.albumGain = true;
        job.jobs = 2;
        rig.driver.actConvertExecute(rig.RowsFor(tracks), job);
        ASSERT_EQ(rig.driver.ErrorLog().ErrorCount(), 0) << rig.driver.ErrorLog().Text().toStdString();
        QStringList outputs;
        for (const QString& track : tracks)
            outputs << Output(out.path(), track, "flac");
        // Normalising shifts every track by the same gain, target minus album. With the album at
        // -20 LUFS, each track moves by +4 LU.
        if (mode == kLoudnessNormalize) {
            // One gain for every track, and together they land on the target.
            for (int i = 0; i < tracks.size(); ++i)
                EXPECT_NEAR(MeasureEbur128(outputs[i]).integrated - MeasureEbur128(tracks[i]).integrated,
                            -16 - album, 0.15) // each measured to a tenth
                    << i;
            EXPECT_NEAR(ConcatenatedLoudness(outputs), -16, 0.1);
            continue;
        }
        // ReplayGain tags are written against -18 LUFS whatever loudnessTarget is. An album
        // measured at -30 LUFS should be tagged +12 dB.
        for (const QString& output : outputs) {
            const QJsonObject gains = RunMutagenScript(kGainScript, output).object();
            EXPECT_NEAR(GainDb(gains.value("replaygain_album_gain").toString()), -18 - album, 0.1);
        }
    }
}

TEST(Loudness, WhatIsEncodedIsWhatIsMeasuredAndKeepsUnderTheCeiling)
{
    QTemporaryDir work;
    // 5.1 with its own noise in every channel: the down-mix an encoder needs changes its loudness.
    QString graph;
    for (int i = 1; i <= 6; ++i)
        graph += QStringLiteral("anoisesrc=d=6:c=pink:r=48000:a=0.3:seed=%1,lowpass=f=14000[c%1];").arg(i);
    graph += "[c1][c2][c3][c4][c5][c6]join=inputs=6:channel_layout=5.1";
    const QString surround = work.filePath("surround.flac");
    ASSERT_TRUE(RunFfmpegForTest({"-filter_complex", graph, "-c:a", "flac", surround}));
    // A quiet tone with short loud bursts, whose one gain to -16 LUFS puts its true peak a hair under
    // -1 dBTP: where a lossy encoder's own overshoot would break the ceiling.
    const QString bursts = work.filePath("bursts.wav");
    // A 0.05 tone with a 2 ms burst of 3 kHz at 0.225 once a second; the bursts set the true peak
    // while the tone sets the loudness.
    ASSERT_TRUE(RunFfmpegForTest(
        {"-f", "lavfi", "-i",
         "aevalsrc=0.05*sin(2*PI*440*t)+0.225*lt(mod(t\\,1)\\,0.002)*sin(2*PI*3000*t):s=48000:d=6", "-ac",
         "2", bursts}));

    const struct
    {
        QString source;
        TOutputFormat format;
        const char* ext;
        const char* channels;
        double within; // LU around the target
    } cases[] = {
        {surround, kOutputFormatMp3, "mp3", "", 0.3},    {surround, kOutputFormatFlac, "flac", "2", 0.1},
        {surround, kOutputFormatFlac, "flac", "1", 0.1}, {surround, kOutputFormatOpus, "opus", "2", 0.3},
        {bursts, kOutputFormatOpus, "opus", "", 1.0},    {bursts, kOutputFormatMp3, "mp3", "", 1.0},
        {surround, kOutputFormatOpus, "opus", "", 0.5}};
    for (const auto& c : cases) {
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.encoder.outputFormat = c.format;
        // An empty channels entry means Auto, where the encoder's own channel handling decides the
        // down-mix.
        job.encoder.audioChannels = *c.channels ? QString::fromLatin1(c.channels) : QStringLiteral("Auto");
        job.encoder.loudness = kLoudnessNormalize;
        job.encoder.loudnessTarget = -16;
        // A -1 dBTP ceiling. The check below uses the finer astats peak with no slack, so even a
        // lossy encoder's overshoot must stay under it.
        job.encoder.truePeak = -1;
        rig.driver.actConvertExecute(rig.RowsFor({c.source}), job);
        const QString output = Output(out.path(), c.source, c.ext);
        SCOPED_TRACE(output.toStdString() + " in " + c.channels + " channel(s)");
        ASSERT_EQ(rig.driver.ErrorLog().ErrorCount(), 0) << rig.driver.ErrorLog().Text().toStdString();
        EXPECT_NEAR(MeasureEbur128(output).integrated, -16, c.within);
        EXPECT_LE(FineTruePeak(output), -1.0);
    }
}

// 5.1 noise, every channel its own: the fronts, centre and LFE at the given amplitude, the surrounds at
// half of it, as a film's mix keeps them.
static QString MakeSurround(const QString& folder, const QString& name, double amplitude)
{
    QString graph;
    // In 5.1(side) order FL, FR, FC, LFE, SL, SR, channels 5 and 6 are the surrounds, made at half
    // the amplitude.
    for (int i = 1; i <= 6; ++i)
        graph += QStringLiteral("anoisesrc=d=6:c=pink:r=48000:a=%2:seed=%1,lowpass=f=14000[c%1];")
                     .arg(i)
                     .arg(i >= 5 ? amplitude / 2 : amplitude);
    graph += "[c1][c2][c3][c4][c5][c6]join=inputs=6:channel_layout=5.1(side)";
    const QString file = QDir(folder).filePath(name);
    EXPECT_TRUE(RunFfmpegForTest({"-filter_complex", graph, "-c:a", "flac", file}));
    return file;
}

TEST(Loudness, TheItuDownmixKeepsTheSurroundsLoudnessUnderTheClipGuard)
{
    QTemporaryDir work;
    const QString moderate = MakeSurround(work.path(), "moderate.flac", 0.3);
    // Its stereo sum would go far over full scale: the guard must lower it, and only so far.
    const QString loud = MakeSurround(work.path(), "loud.flac", 1.0);
    const struct
    {
        QString source;
        TOutputFormat format;
        const char* ext;
        const char* channels;
        bool guarded; // the guard lowers the gain
    } cases[] = {{moderate, kOutputFormatMp3, "mp3", "", false},
                 {moderate, kOutputFormatWav, "wav", "2", false},
                 {loud, kOutputFormatMp3, "mp3", "", true},
                 {loud, kOutputFormatFlac, "flac", "2", true}};
    for (const auto& c : cases) {
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.encoder.outputFormat = c.format;
        job.encoder.audioChannels = *c.channels ? QString::fromLatin1(c.channels) : QStringLiteral("Auto");
        // The ITU down-mix with no loudness mode. The only level change allowed is the clip
        // guard's.
        job.encoder.downmix = kDownmixItu;
        rig.driver.actConvertExecute(rig.RowsFor({c.source}), job);
        const QString output = Output(out.path(), c.source, c.ext);
        SCOPED_TRACE(output.toStdString());
        ASSERT_EQ(rig.driver.ErrorLog().ErrorCount(), 0) << rig.driver.ErrorLog().Text().toStdString();
        // Each case must come out in stereo, including the Auto ones.
        EXPECT_EQ(ProbeAudio(output).value("channels"), "2");
        const double peak = FineTruePeak(output);
        EXPECT_LE(peak, -1.0);
        if (c.guarded)
            EXPECT_GT(peak, -2.0); // lowered no further than the ceiling (and a lossy margin)
        else
            EXPECT_NEAR(MeasureEbur128(output).integrated, MeasureEbur128(c.source).integrated, 1.0);
    }

    // Normalised, the downmix is what is measured and brought to the target.
    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.downmix = kDownmixItu;
    job.encoder.loudness = kLoudnessNormalize;
    job.encoder.loudnessTarget = -16;
    // No outputFormat is set, so both sources go to MP3 as Mp3JobInto leaves the job.
    rig.driver.actConvertExecute(rig.RowsFor({loud, moderate}), job);
    ASSERT_EQ(rig.driver.ErrorLog().ErrorCount(), 0) << rig.driver.ErrorLog().Text().toStdString();
    for (const QString& source : {loud, moderate})
        EXPECT_NEAR(MeasureEbur128(Output(out.path(), source, "mp3")).integrated, -16, 0.5);
}

TEST(Loudness, ReplayGainTagsDescribeTheAudioAndLeaveItAsEncoded)
{
    QTemporaryDir work;
    const QString first = MakeNoise(work.path(), "first.wav", "volume=-10dB", 44100);
    const QString second = MakeNoise(work.path(), "second.wav", "volume=-20dB", 44100);
    const struct
    {
        TOutputFormat format;
        const char* ext;
        const char* gainKey;
        double reference;
        // The Opus R128 tags hold integers in 1/256 dB steps against a -23 LUFS reference; the
        // other formats hold dB against -18 LUFS.
        double unit; // dB per step of the tag's number
    } cases[] = {{kOutputFormatMp3, "mp3", "replaygain_track_gain", -18, 1},
                 {kOutputFormatFlac, "flac", "replaygain_track_gain", -18, 1},
                 {kOutputFormatAac, "m4a", "replaygain_track_gain", -18, 1},
                 {kOutputFormatVorbis, "ogg", "replaygain_track_gain", -18, 1},
                 {kOutputFormatOpus, "opus", "r128_track_gain", -23, 1.0 / 256},
                 {kOutputFormatAiff, "aiff", "replaygain_track_gain", -18, 1}};
    for (const auto& c : cases) {
        // The same sources are converted twice, without loudness handling into plain and with
        // ReplayGain into tagged, to compare the decoded audio.
        QTemporaryDir plain;
        QTemporaryDir tagged;
        for (const bool replayGain : {false, true}) {
            ConversionRig rig;
            TConversionJob job = ConversionRig::Mp3JobInto(replayGain ? tagged.path() : plain.path());
            job.encoder.outputFormat = c.format;
            job.encoder.loudness = replayGain ? kLoudnessReplayGain : kLoudnessOff;
            job.encoder.albumGain = true;
            rig.driver.actConvertExecute(rig.RowsFor({first, second}), job);
            EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok) << rig.driver.ErrorLog().Text().toStdString();
        }
        QStringList albumGains;
        for (const QString& source : {first, second}) {
            const QString output = Output(tagged.path(), source, c.ext);
            SCOPED_TRACE(output.toStdString());
            // Equal decoded MD5s show the ReplayGain run only added tags and left the samples
            // untouched.
            EXPECT_EQ(DecodedMd5(output), DecodedMd5(Output(plain.path(), source, c.ext)));
            const QJsonObject gains = RunMutagenScript(kGainScript, output).object();
            ASSERT_TRUE(gains.contains(c.gainKey)) << QJsonDocument(gains).toJson().toStdString();
            // The tag should equal the reference minus the output's measured loudness. An MP3
            // measured at -28 LUFS should carry +10 dB.
            const double expected = c.reference - MeasureEbur128(output).integrated;
            EXPECT_NEAR(GainDb(gains.value(c.gainKey).toString()) * c.unit, expected, 0.1);
            const QString album = QString(c.gainKey).replace("track", "album");
            EXPECT_TRUE(gains.contains(album));
            albumGains << gains.value(album).toString();
            // Opus gets no replaygain_track_peak; only the other formats are checked for it.
            if (c.format != kOutputFormatOpus)
                EXPECT_TRUE(gains.contains("replaygain_track_peak"));
        }
        // Album gain is one value for the whole run, so both tracks must carry the same text.
        EXPECT_EQ(albumGains[0], albumGains[1]);
    }
}

TEST(Loudness, ASavedScriptNormalizesInOnePassAndSaysSo)
{
    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.loudness = kLoudnessNormalize;
    // batchOnly writes the script to batchFileName and reports scriptWritten, without converting.
    job.batchOnly = true;
    job.batchFileName = out.filePath("job.sh");
    const TConversionResult result =
        rig.driver.actConvertExecute(rig.RowsFor({MediaFixtures::Get().wav}), job);
    ASSERT_TRUE(result.scriptWritten);
    const QString script = QString::fromUtf8(ReadAll(job.batchFileName));
    EXPECT_TRUE(script.contains("# The loudness is normalised in one pass here")) << script.toStdString();
    // MP3 aims 0.5 dB under the ceiling of -1.5 dBTP, for the encoder's own overshoot.
    EXPECT_TRUE(script.contains("loudnorm=I=-16.00:TP=-2.00")) << script.toStdString();
    // A one-pass script carries no measured_I value from an earlier measuring pass.
    EXPECT_FALSE(script.contains("measured_I")) << script.toStdString();
}

TEST(Loudness, NormalizingDropsTheSourcesGainTagsButKeepsItsOtherTags)
{
    QTemporaryDir work;
    const QString source = work.filePath("tagged.mp3");
    // The source carries an artist tag plus ReplayGain gain and peak tags that normalising would
    // make stale.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "anoisesrc=d=3:c=pink:r=44100:a=0.2:seed=3", "-c:a",
                                  "libmp3lame", "-metadata", "artist=Someone", "-metadata",
                                  "REPLAYGAIN_TRACK_GAIN=+5.00 dB", "-metadata",
                                  "REPLAYGAIN_TRACK_PEAK=0.300000", source}));
    // A precondition: the mutagen script really sees the source's gain tag, so an empty result
    // below means the tag was dropped.
    ASSERT_TRUE(RunMutagenScript(kGainScript, source).object().contains("replaygain_track_gain"));
    for (const auto& [format, ext] :
         {std::pair{kOutputFormatMp3, "mp3"}, std::pair{kOutputFormatFlac, "flac"}}) {
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.encoder.outputFormat = format;
        job.encoder.loudness = kLoudnessNormalize;
        rig.driver.actConvertExecute(rig.RowsFor({source}), job);
        const QString output = Output(out.path(), source, ext);
        EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok) << rig.driver.ErrorLog().Text().toStdString();
        EXPECT_TRUE(RunMutagenScript(kGainScript, output).object().isEmpty()) << ext;
        EXPECT_EQ(ProbeAudio(output).value("artist"), "Someone") << ext;
    }
}

TEST(Loudness, AbortWhileMeasuringEndsTheRowAndLeavesNothing)
{
    QTemporaryDir work;
    const QString longWav = work.filePath("long.wav");
    // 900 seconds of tone makes the measuring pass long enough for the abort to land inside it.
    ASSERT_TRUE(
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=900:sample_rate=22050", "-ac", "1", longWav}));
    QTemporaryDir out;
    ConversionRig rig;
    std::thread aborter;
    // onInput runs when the row starts. The thread it starts waits up to 500 * 10 ms for two
    // progress reports, so Abort arrives during the measuring pass rather than before it.
    rig.observer.onInput = [&](int) {
        aborter = std::thread([&] {
            // The first pass reports its progress; Abort lands in it.
            for (int i = 0; i < 500 && rig.observer.progressUpdates < 2; ++i)
                QThread::msleep(10);
            rig.driver.RequestAbort();
        });
    };
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.loudness = kLoudnessNormalize;
    const TConversionResult result = rig.driver.actConvertExecute(rig.RowsFor({longWav}), job);
    // The thread captures rig by reference, so it is joined before the checks and before rig goes
    // out of scope.
    aborter.join();
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Aborted);
    // Hidden files are listed too, so no leftover temporary file from the aborted row can escape
    // the check.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Loudness, ASourceTheMeasureCannotReadFailsItsRowWithTheReason)
{
    const MediaFixtures& m = MediaFixtures::Get();
    QTemporaryDir work;
    const QString videoOnly = work.filePath("video only.mp4");
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=2", "-c:v",
                                  "libx264", "-preset", "ultrafast", videoOnly}));
    QTemporaryDir out;
    ConversionRig rig;
    TConversionJob job = ConversionRig::Mp3JobInto(out.path());
    job.encoder.loudness = kLoudnessNormalize;
    // A video-only file, an unreadable FLV fixture and a good WAV run in one job, to show the two
    // bad rows fail alone.
    rig.driver.actConvertExecute(rig.RowsFor({videoOnly, m.garbageFlv, m.wav}), job);
    const QString log = rig.driver.ErrorLog().Text();
    EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Failed);
    EXPECT_TRUE(log.contains("video only.mp4\" has no audio stream!")) << log.toStdString();
    EXPECT_EQ(rig.observer.Outcome(1), TRowOutcome::Failed);
    EXPECT_EQ(rig.observer.Outcome(2), TRowOutcome::Ok);
    // Only the good WAV's MP3 is left; the failed rows leave no files, hidden ones included.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tone.mp3"});
}
