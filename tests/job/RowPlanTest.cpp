// Row plans: what they decide for every format and choice, their JSON form, the tag step they carry.
#include "job/RowPlan.h"
#include "MediaFixtures.h"
#include "QtPrinters.h"
#include "analysis/FileRow.h"
#include "analysis/Metadata.h"
#include "job/ConversionJob.h"
#include "job/RowPlanJson.h"
#include "params/ToolLocator.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One default-built TAppParams is shared by every plan. Unlike the other files, InitAppParams is
// not called on it.
const TAppParams kParams;

// One row as the conversion would plan it: the job, the row, what the analysis found.
struct Case
{
    TConversionJob job;
    TFileRow row;
    TVideoFileInfo info;
    // The input path contains a space, so quoting shows in rendered commands.
    QString input = QStringLiteral("/media/in dir/Song.flv");
    // The base has no extension; Input() appends the one GetExt chooses for the format.
    QString outputBase = QStringLiteral("/media/out/Song");
    TNameOutcome naming = TNameOutcome::New;
    bool keptSubFolder = false;
    // When set, Input() turns normalising off even if the job asks for it.
    bool tooQuiet = false;
    // A measure-only plan gets no output name at all.
    bool measureOnly = false;
    // nullopt means the loudness is not yet measured, which decides whether a Measure pass is
    // planned.
    std::optional<TLoudnessMeasure> loudness;

    // Two identical aac streams: 128 kbps, stereo, 44.1 kHz, stream indices 1 and 2. The length is
    // given both in seconds (100) and in milliseconds (100000).
    Case()
    {
        ClearVideoFileInfo(info);
        info.FileName = input;
        info.Seconds = 100;
        info.Duration = 100000;
        info.NumberOfAudioStreams = 2;
        for (int i = 0; i < 2; ++i) {
            info.AudioStreams[i].Exists = true;
            info.AudioStreams[i].Bitrate = 128;
            info.AudioStreams[i].SamplingRate = 44100;
            info.AudioStreams[i].Channels = 2;
            info.AudioStreams[i].CodecFF = QStringLiteral("aac");
            info.AudioStreams[i].StreamIndex = quint8(i + 1);
        }
        row.colFullFileName = input;
        row.colDuration = 100000;
    }

    // The driver's start values: ffmpeg and the fields of a build without a file.
    TEncodingParams Base() const
    {
        TEncodingParams ep;
        ep.StartOffsetMs = 0;
        // Built from empty file info, so only the fields that do not depend on a file are filled.
        TVideoFileInfo noFile;
        ClearVideoFileInfo(noFile);
        GetEncodingParams(ep, job.encoder, noFile, nullptr, ToolLocator(kParams));
        return ep;
    }

    TRowPlanInput Input() const
    {
        // Fixed numbers: index 4 and row count 7 give typed tags track "5" of "7". A chapter row
        // reports a chapter count of 3, so chapter 2 is numbered "2" of "3".
        TRowPlanInput in;
        in.job = &job;
        in.row = &row;
        in.index = 4;
        in.fileNo = 3;
        in.rowCount = 7;
        in.chapterCount = IsChapterRow(row) ? 3 : 0;
        in.input = input;
        in.info = &info;
        if (!measureOnly)
            in.name = {outputBase + GetExt(job.encoder, info, true), naming, {}, keptSubFolder};
        in.base = Base();
        in.params = &kParams;
        // Normalising happens only when the encoder settings ask for it and the row is not too
        // quiet.
        in.normalize = NormalizeApplies(job.encoder) && !tooQuiet;
        in.loudness = loudness;
        in.measureOnly = measureOnly;
        return in;
    }

    // Each call plans from scratch, so calling it twice checks that planning gives the same result
    // both times.
    TRowPlanRec Plan() const { return BuildRowPlan(Input()); }
};

// Marks the row as a chapter with its number, title and start and end in milliseconds; "chapter
// without length" passes the same value for both.
void ChapterRow(TFileRow& row, int no, const QString& title, int startMs, int endMs)
{
    row.colFileType = 1;
    row.colChapterNo = no;
    row.colChapterTitle = title;
    row.colChapterStart = startMs;
    row.colChapterEnd = endMs;
}

// Enables the time point at the given seconds plus milliseconds and leaves its other fields alone.
void At(TimeRangePoint& point, int seconds, int ms = 0)
{
    point.enabled = true;
    point.seconds = seconds;
    point.ms = ms;
}

// Selects loudness normalisation and, optionally, a measured loudness for the row.
void Normalise(Case& c, std::optional<TLoudnessMeasure> measured = std::nullopt)
{
    c.job.encoder.loudness = kLoudnessNormalize;
    c.loudness = measured;
}

// A named edit applied to a fresh Case before planning.
struct Variant
{
    const char* name;
    std::function<void(Case&)> apply;
};

std::vector<Variant> Variants()
{
    // Each variant changes one aspect of the row or job. The odd names carry quotes, a dollar
    // sign, a semicolon, a newline and non-ASCII letters to stress both the quoting and the JSON
    // text.
    return {
        {"plain", [](Case&) {}},
        {"chapter", [](Case& c) { ChapterRow(c.row, 2, QStringLiteral("Intro: \"A\\B\""), 3000, 6000); }},
        {"chapter without length", [](Case& c) { ChapterRow(c.row, 3, {}, 6000, 6000); }},
        {"start", [](Case& c) { At(c.job.encoder.timeStart, 10, 500); }},
        {"start and end",
         [](Case& c) {
             At(c.job.encoder.timeStart, 50);
             At(c.job.encoder.timeEnd, 70);
         }},
        {"end", [](Case& c) { At(c.job.encoder.timeEnd, 30); }},
        {"second track", [](Case& c) { c.job.encoder.audioTrackNo = 2; }},
        {"unknown length", [](Case& c) { c.info.Seconds = 0; }},
        {"normalise, not measured", [](Case& c) { Normalise(c); }},
        {"normalise, one gain",
         [](Case& c) {
             Normalise(c, TLoudnessMeasure{-20.25, -8.5});
         }},
        {"normalise, dynamic",
         [](Case& c) {
             Normalise(c, TLoudnessMeasure{-30, -6});
         }},
        {"normalise, silent peak",
         [](Case& c) {
             // JSON has no infinity, so this variant checks that a peak of minus infinity still
             // reads back equal.
             Normalise(c, TLoudnessMeasure{-20, -std::numeric_limits<double>::infinity()});
         }},
        {"normalise, too quiet",
         [](Case& c) {
             Normalise(c);
             c.tooQuiet = true;
         }},
        {"normalise, album",
         [](Case& c) {
             Normalise(c, AlbumMeasure({-21.3, -4.1}, -18.7));
             c.job.encoder.albumGain = true;
         }},
        {"normalise, album measuring",
         [](Case& c) {
             Normalise(c);
             c.job.encoder.albumGain = true;
             c.measureOnly = true;
         }},
        {"normalise, script",
         [](Case& c) {
             Normalise(c);
             c.job.batchOnly = true;
         }},
        {"replaygain", [](Case& c) { c.job.encoder.loudness = kLoudnessReplayGain; }},
        {"replaygain, album",
         [](Case& c) {
             c.job.encoder.loudness = kLoudnessReplayGain;
             c.job.encoder.albumGain = true;
         }},
        {"verify", [](Case& c) { c.job.verifyOutputs = true; }},
        {"verify, script",
         [](Case& c) {
             c.job.verifyOutputs = true;
             c.job.batchOnly = true;
         }},
        {"cover and typed tags",
         [](Case& c) {
             TagSettings& t = c.job.tags;
             t.tagMode = kTagAddCustom;
             t.coverFile = QStringLiteral("/pictures/front cover.jpg");
             t.artist = QStringLiteral("Zażółć \"gęślą\" jaźń");
             t.title = QStringLiteral("<FILE_NAME> – 東京");
             t.comment = QStringLiteral("line one\r\nline two");
             t.trackNo = QStringLiteral("3");
             t.trackCount = QStringLiteral("12");
             t.genre = QStringLiteral("Audiobook");
             t.year = QStringLiteral("1999");
             t.autoNumbering = false;
             t.addEncoderInfo = false;
             t.mp3TagsToWrite = mttwID3v2;
             t.aacTagsToWrite = atteBoth;
         }},
        {"cover without typed tags",
         [](Case& c) { c.job.tags.coverFile = QStringLiteral("/pictures/c.png"); }},
        {"no tags", [](Case& c) { c.job.tags.tagMode = kTagNoMetadata; }},
        {"keep dates", [](Case& c) { c.job.keepFileDates = true; }},
        {"odd names",
         [](Case& c) {
             c.input = QStringLiteral("/media/it's \"$HOME\"; rm -rf\n/Ünïcødé 東京.flv");
             c.outputBase = QStringLiteral("/media/out/it's \"$HOME\"; x\n/Ünïcødé 東京");
         }},
        {"renamed in a kept folder",
         [](Case& c) {
             c.naming = TNameOutcome::Renamed;
             c.keptSubFolder = true;
             c.outputBase = QStringLiteral("/media/out/Live/CD 1/Song_001");
         }},
        {"invalid bitrate", [](Case& c) { c.job.encoder.audioBitrate = QStringLiteral("lots"); }},
        {"stream no container takes",
         [](Case& c) { c.info.AudioStreams[0].CodecFF = QStringLiteral("no-such-codec"); }},
    };
}

// The order the pipeline runs them in: [Measure] Encode [MeasureOutput] [Verify], each at most once.
bool PassesInOrder(const TRowPlanRec& plan)
{
    // Strictly increasing kind values rule out both a wrong order and a repeated pass.
    for (qsizetype i = 1; i < plan.passes.size(); ++i)
        if (int(plan.passes[i - 1].kind) >= int(plan.passes[i].kind))
            return false;
    // A measure-only plan has at most one pass; any other plan must contain an Encode pass.
    return plan.measureOnly ? plan.passes.size() <= 1 : plan.Pass(TPassKind::Encode) != nullptr;
}

std::string Label(int format, const Variant& v)
{
    return "format " + std::to_string(format) + ", " + v.name;
}

} // namespace

TEST(RowPlan, EveryFormatAndChoiceReadsBackEqual)
{
    const std::vector<Variant> variants = Variants();
    // Every output format is combined with every variant, each checked under its own trace label.
    for (int format = 0; format < kOutputFormatCount; ++format) {
        for (const Variant& variant : variants) {
            SCOPED_TRACE(Label(format, variant));
            Case c;
            c.job.encoder.outputFormat = TOutputFormat(format);
            variant.apply(c);
            const TRowPlanRec plan = c.Plan();
            const QByteArray json = RowPlanToJson(plan);

            QString error;
            const std::optional<TRowPlanRec> back = RowPlanFromJson(json, &error);
            ASSERT_TRUE(back.has_value()) << error.toStdString() << "\n" << json.toStdString();
            // The plan must read back equal to the original, write back to the same bytes, and
            // give the same bytes when planned a second time.
            EXPECT_TRUE(*back == plan) << json.toStdString();
            EXPECT_EQ(RowPlanToJson(*back), json);
            EXPECT_EQ(RowPlanToJson(c.Plan()), json);

            EXPECT_TRUE(PassesInOrder(plan));
            // The pipeline writes into a hidden file: every pass after the encoder's must name the output.
            for (const TPlanPass& pass : plan.passes) {
                if (pass.kind == TPassKind::Measure)
                    continue;
                CommandLine hidden = pass.args;
                // ReplacePath must find the exact output path in each pass's arguments, or the
                // hidden file could not be substituted.
                EXPECT_TRUE(hidden.ReplacePath(plan.output, QStringLiteral("/media/out/.hidden")));
            }
            // A Measure pass is expected only when normalising and either measure-only or no
            // loudness is known yet and the plan is not script-only. Invalid settings suppress it.
            // For example, "normalise, not measured" measures, while "normalise, script" does not.
            const bool measures =
                plan.normalize && (plan.measureOnly || (!plan.loudness && !plan.scriptOnly));
            EXPECT_EQ(plan.Pass(TPassKind::Measure) != nullptr, measures && !plan.settingsInvalid);
            // The tag step writes unless the plan is script-only, measure-only or the format is
            // WAV.
            EXPECT_EQ(plan.tags.write, !plan.scriptOnly && !plan.measureOnly && format != kOutputFormatWav);
        }
    }
}

// The values the conversion shows and runs today for a few rows, worked out by hand.
TEST(RowPlan, CommandsAndLengthsOfWorkedRows)
{
    const QString out = QStringLiteral("/media/out/Song.mp3");
    const QString nullOut = QStringLiteral(R"( -map 0:a )");
    struct Worked
    {
        const char* name;
        std::function<void(Case&)> apply;
        qint64 progressSeconds;
        double expectedSeconds;
        int readPasses;
        QList<TPassKind> kinds;
    };
    // Worked lengths: a start at 10.5 s of 100 s leaves 89.5 s expected but 90 whole seconds for
    // progress. 10 to 40 s gives 30, and chapter 3000 to 6000 ms gives 3. An unknown length gives
    // 0 for progress and -1 expected. Normalising reads the input twice (Measure and Encode).
    // ReplayGain measures the output instead, so the input is read once.
    const std::vector<Worked> cases = {
        {"whole file", [](Case&) {}, 100, 100, 1, {TPassKind::Encode}},
        {"start with ms",
         [](Case& c) { At(c.job.encoder.timeStart, 10, 500); },
         90,
         89.5,
         1,
         {TPassKind::Encode}},
        {"start and end",
         [](Case& c) {
             At(c.job.encoder.timeStart, 10);
             At(c.job.encoder.timeEnd, 40);
         },
         30,
         30,
         1,
         {TPassKind::Encode}},
        {"chapter", [](Case& c) { ChapterRow(c.row, 2, "Intro", 3000, 6000); }, 3, 3, 1, {TPassKind::Encode}},
        {"unknown length", [](Case& c) { c.info.Seconds = 0; }, 0, -1, 1, {TPassKind::Encode}},
        {"normalise", [](Case& c) { Normalise(c); }, 100, 100, 2, {TPassKind::Measure, TPassKind::Encode}},
        {"replaygain and verify",
         [](Case& c) {
             c.job.encoder.loudness = kLoudnessReplayGain;
             c.job.verifyOutputs = true;
         },
         100,
         100,
         1,
         {TPassKind::Encode, TPassKind::MeasureOutput, TPassKind::Verify}},
    };
    for (const Worked& w : cases) {
        SCOPED_TRACE(w.name);
        Case c;
        // A bitrate of 128 makes the encode command show "-b:a 128k".
        c.job.encoder.audioBitrate = QStringLiteral("128");
        w.apply(c);
        const TRowPlanRec plan = c.Plan();
        EXPECT_EQ(plan.progressSeconds, w.progressSeconds);
        EXPECT_DOUBLE_EQ(plan.expectedSeconds, w.expectedSeconds);
        EXPECT_EQ(plan.readPasses, w.readPasses);
        QList<TPassKind> kinds;
        for (const TPlanPass& pass : plan.passes)
            kinds << pass.kind;
        EXPECT_EQ(kinds, w.kinds);
        // MeasureOutput decodes the output's audio to 32-bit float WAV on standard output.
        if (const TPlanPass* measure = plan.Pass(TPassKind::MeasureOutput)) {
            EXPECT_EQ(measure->args.Render(),
                      QStringLiteral("-nostdin -hide_banner -nostats -i \"%1\" -map 0:a -c:a pcm_f32le "
                                     "-f wav -")
                          .arg(out));
        }
        // Verify decodes the output's audio, with only errors shown, into ffmpeg's null muxer, so
        // nothing is written.
        if (const TPlanPass* verify = plan.Pass(TPassKind::Verify)) {
            EXPECT_EQ(verify->args.Render(),
                      QStringLiteral("-nostdin -hide_banner -nostats -v error -i \"%1\" -map 0:a  -f null -")
                          .arg(out));
        }
    }

    Case plain;
    plain.job.encoder.audioBitrate = QStringLiteral("128");
    // The exact encode command for a plain row, with the input and output quoted.
    EXPECT_EQ(plain.Plan().Pass(TPassKind::Encode)->args.Render(),
              QStringLiteral(R"(-y  -i "/media/in dir/Song.flv" -vn -sn -c:a libmp3lame -b:a 128k  "%1")")
                  .arg(out));
    // A copied stream no container takes is written as the encoder's own WAV coding.
    Case exotic;
    exotic.job.encoder.outputFormat = kOutputFormatExtract;
    exotic.info.AudioStreams[0].CodecFF = QStringLiteral("no-such-codec");
    const TRowPlanRec fallback = exotic.Plan();
    // The fallback output gets the upper-case ".WAV" extension, and its encode command does not
    // copy the stream.
    EXPECT_TRUE(fallback.output.endsWith(QStringLiteral(".WAV")));
    EXPECT_FALSE(fallback.Pass(TPassKind::Encode)->args.Render().contains(QStringLiteral("-c:a copy")));
}

TEST(RowPlan, DecidesTheNormalisingGain)
{
    struct GainCase
    {
        const char* name;
        std::function<void(Case&)> apply;
        TGainNote note;
        std::optional<double> gainDb;
        bool normalize;
    };
    // Target -16 LUFS: a measured -20 needs +4 dB, and the peak of -8 + 4 = -4 stays under the
    // -1.5 ceiling, so one gain is enough. A measured -30 needs +14 dB, but the peak of -6 + 14 =
    // +8 would pass the ceiling, hence Dynamic, while the reported gain is still 14.
    const std::vector<GainCase> cases = {
        {"off", [](Case&) {}, TGainNote::NotAsked, {}, false},
        {"replaygain",
         [](Case& c) { c.job.encoder.loudness = kLoudnessReplayGain; },
         TGainNote::NotAsked,
         {},
         false},
        {"stream copy",
         [](Case& c) {
             Normalise(c);
             c.job.encoder.outputFormat = kOutputFormatExtract;
         },
         TGainNote::FormatCannot,
         {},
         false},
        {"too quiet",
         [](Case& c) {
             Normalise(c);
             c.tooQuiet = true;
         },
         TGainNote::TooQuiet,
         {},
         false},
        {"to be measured", [](Case& c) { Normalise(c); }, TGainNote::Measuring, {}, true},
        {"script",
         [](Case& c) {
             Normalise(c);
             c.job.batchOnly = true;
         },
         TGainNote::OnePass,
         {},
         true},
        // Target -16 LUFS, ceiling -1.5 dBTP.
        {"one gain",
         [](Case& c) {
             Normalise(c, TLoudnessMeasure{-20, -8});
         },
         TGainNote::None, 4.0, true},
        {"over the ceiling",
         [](Case& c) {
             Normalise(c, TLoudnessMeasure{-30, -6});
         },
         TGainNote::Dynamic, 14.0, true},
    };
    for (const GainCase& g : cases) {
        SCOPED_TRACE(g.name);
        Case c;
        g.apply(c);
        const TRowPlanRec plan = c.Plan();
        EXPECT_EQ(plan.gainNote, g.note);
        EXPECT_EQ(plan.normalize, g.normalize);
        ASSERT_EQ(plan.gainDb.has_value(), g.gainDb.has_value());
        if (g.gainDb) {
            EXPECT_NEAR(*plan.gainDb, *g.gainDb, 1e-9);
        }
        // A ceiling is set exactly when the plan normalises.
        EXPECT_EQ(plan.ceilingDb.has_value(), g.normalize);
    }
}

TEST(RowPlan, BrokenTextsGiveErrors)
{
    Case c;
    // Known loudness plus verify gives a plan with loudness data and two passes, Encode then
    // Verify, which the broken cases below edit.
    Normalise(c, TLoudnessMeasure{-20, -8});
    c.job.verifyOutputs = true;
    const QJsonObject good = QJsonDocument::fromJson(RowPlanToJson(c.Plan())).object();
    ASSERT_FALSE(good.isEmpty());
    // Copies the good object, applies one edit and returns it as JSON text.
    const auto edited = [&good](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject o = good;
        edit(o);
        return QJsonDocument(o).toJson();
    };
    // QJsonObject values come out as copies, so the edited nested object has to be inserted back
    // under its key.
    const auto inner = [](QJsonObject& o, const char* key, const std::function<void(QJsonObject&)>& edit) {
        QJsonObject part = o.value(QLatin1String(key)).toObject();
        edit(part);
        o.insert(QLatin1String(key), part);
    };
    // Same write-back for the first pass, which sits inside the passes array.
    const auto firstPass = [](QJsonObject& o, const std::function<void(QJsonObject&)>& edit) {
        QJsonArray passes = o.value("passes").toArray();
        QJsonObject pass = passes[0].toObject();
        edit(pass);
        passes[0] = pass;
        o.insert("passes", passes);
    };
    struct Broken
    {
        const char* name;
        QByteArray text;
        const char* mentions; // what the message names
    };
    const QByteArray full = RowPlanToJson(c.Plan());
    // Each broken text must fail, and the error must name the fault. Parse failures mention an
    // offset, and "a number" only has to give some error, since its expected text is empty.
    const std::vector<Broken> cases = {
        {"empty", "", "offset"},
        {"cut short", full.left(full.size() / 2), "offset"},
        {"not JSON", "row plan, please", "offset"},
        {"a list", "[1, 2]", "object"},
        {"a number", "42", ""},
        {"foreign object", R"({"name": "something else", "version": 1})", "format"},
        {"foreign format", edited([](QJsonObject& o) { o["format"] = "vorcasta-profile"; }), "format"},
        {"no version", edited([](QJsonObject& o) { o.remove("version"); }), "version"},
        {"later version", edited([](QJsonObject& o) { o["version"] = 2; }), "version 2"},
        {"version as text", edited([](QJsonObject& o) { o["version"] = "1"; }), "version"},
        {"missing input", edited([](QJsonObject& o) { o.remove("input"); }), "\"input\" is missing"},
        {"index as text", edited([](QJsonObject& o) { o["index"] = "4"; }), "\"index\""},
        {"index not whole", edited([](QJsonObject& o) { o["index"] = 4.5; }), "\"index\""},
        {"index too large", edited([](QJsonObject& o) { o["index"] = 1e12; }), "\"index\""},
        {"flag as number", edited([](QJsonObject& o) { o["verify"] = 1; }), "\"verify\""},
        {"unknown naming", edited([](QJsonObject& o) { o["naming"] = "perhaps"; }), "\"naming\""},
        {"unknown gain note", edited([](QJsonObject& o) { o["gainNote"] = "loud"; }), "\"gainNote\""},
        {"gain as text", edited([](QJsonObject& o) { o["gainDb"] = "4 dB"; }), "\"gainDb\""},
        {"expected seconds null", edited([](QJsonObject& o) { o["expectedSeconds"] = QJsonValue(); }),
         "\"expectedSeconds\""},
        {"passes not a list", edited([](QJsonObject& o) { o["passes"] = QJsonObject(); }), "\"passes\""},
        {"pass not an object", edited([](QJsonObject& o) { o["passes"] = QJsonArray{1}; }), "passes[0]"},
        {"unknown pass",
         edited([&](QJsonObject& o) { firstPass(o, [](QJsonObject& p) { p["kind"] = "x"; }); }),
         "passes[0].kind"},
        {"passes out of order", edited([](QJsonObject& o) {
             // The good plan has two passes, Encode and Verify. Appending the first pass puts an
             // Encode after Verify at index 2, so the error names passes[2].kind.
             QJsonArray passes = o["passes"].toArray();
             passes.append(passes[0]);
             o["passes"] = passes;
         }),
         "passes[2].kind"},
        {"piece without text", edited([&](QJsonObject& o) {
             firstPass(o, [](QJsonObject& p) {
                 QJsonArray args = p["args"].toArray();
                 QJsonObject piece = args[1].toObject();
                 piece.remove("text");
                 args[1] = piece;
                 p["args"] = args;
             });
         }),
         "passes[0].args[1].text"},
        {"loudness without its peak",
         edited([&](QJsonObject& o) { inner(o, "loudness", [](QJsonObject& l) { l.remove("truePeak"); }); }),
         "loudness.truePeak"},
        {"loudness as a number", edited([](QJsonObject& o) { o["loudness"] = -20; }), "\"loudness\""},
        {"tags missing", edited([](QJsonObject& o) { o.remove("tags"); }), "\"tags\""},
        {"unknown tag mode", edited([&](QJsonObject& o) {
             inner(o, "tags",
                   [&](QJsonObject& t) { inner(t, "settings", [](QJsonObject& s) { s["tagMode"] = 7; }); });
         }),
         "tags.settings.tagMode"},
    };
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.name);
        QString error;
        EXPECT_FALSE(RowPlanFromJson(b.text, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String(b.mentions))) << error.toStdString();
        // A caller that does not want the reason gets none and no crash.
        EXPECT_FALSE(RowPlanFromJson(b.text, nullptr).has_value());
    }
}

// The tag step a plan carries, read back from its text, tags a real file as the row would be tagged.
TEST(RowPlan, TagStepFromThePlansText)
{
    const MediaFixtures& media = MediaFixtures::Get();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    struct TagCase
    {
        const char* name;
        std::function<void(Case&)> apply;
        QString title;
        QString trackNo;
        QString trackCount;
    };
    // A chapter row keeps the source's tags but takes its chapter title and is numbered "2" of
    // "3". Typed tags number the row from index 4 as "5" of row count 7, and the placeholder
    // becomes the fixture's base name.
    const std::vector<TagCase> cases = {
        {"chapter copies the source's tags", [](Case& c) { ChapterRow(c.row, 2, "Intro", 3000, 6000); },
         "Intro", "2", "3"},
        {"typed tags number the row",
         [](Case& c) {
             c.job.tags.tagMode = kTagAddCustom;
             c.job.tags.title = QStringLiteral("Typed <FILE_NAME>");
         },
         "Typed " + QFileInfo(media.mp3Tagged).completeBaseName(), "5", "7"},
    };
    for (const TagCase& t : cases) {
        SCOPED_TRACE(t.name);
        Case c;
        // The tagged MP3 becomes the input, so "<FILE_NAME>" resolves to its base name.
        c.input = media.mp3Tagged;
        t.apply(c);
        // The plan passes through its JSON text first, so the tag step runs only on what was read
        // back.
        std::optional<TRowPlanRec> plan = RowPlanFromJson(RowPlanToJson(c.Plan()), nullptr);
        ASSERT_TRUE(plan.has_value());
        const QString written = tmp.filePath(QString::fromLatin1(t.name) + ".mp3");
        ASSERT_TRUE(QFile::copy(media.mp3Tagged, written));
        QString failure;
        // On false the reason is written to failure and printed.
        ASSERT_TRUE(RunPlanTagStep(*plan, c.input, written, {}, &failure)) << failure.toStdString();
        TTagRec read;
        ASSERT_TRUE(ReadFileTags(written, read));
        EXPECT_EQ(read.Title, t.title);
        EXPECT_EQ(read.TrackNo, t.trackNo);
        EXPECT_EQ(read.TrackCount, t.trackCount);
    }
}
