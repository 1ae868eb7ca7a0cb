// A picture of the user's own becomes the one front cover of every output written with typed tags,
// whatever the format, in place of the source's; a file that is no picture stops the job first.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "Mutagen.h"
#include "TestFiles.h"
#include "job/TagSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every format that takes a cover, with the extension of its output.
const std::pair<TOutputFormat, const char*> kCoverFormats[] = {
    {kOutputFormatMp3, "mp3"},   {kOutputFormatOpus, "opus"},  {kOutputFormatAac, "m4a"},
    {kOutputFormatFlac, "flac"}, {kOutputFormatVorbis, "ogg"}, {kOutputFormatAlac, "m4a"},
    {kOutputFormatAiff, "aiff"}};

// Every picture in the file as mutagen reads it: [type, MIME type, MD5 of the bytes].
constexpr char kPicturesScript[] = R"PY(
import sys, json, base64, hashlib, mutagen
from mutagen.flac import Picture
f = mutagen.File(sys.argv[1])
tags = f.tags
out = []
def add(kind, mime, data):
    out.append([kind, mime, hashlib.md5(bytes(data)).hexdigest()])
if hasattr(tags, 'getall'):
    for p in tags.getall('APIC'):
        add(p.type, p.mime, p.data)
for p in getattr(f, 'pictures', []):
    add(p.type, p.mime, p.data)
if tags is not None and not hasattr(tags, 'getall'):
    if 'metadata_block_picture' in tags:
        for b in tags['metadata_block_picture']:
            p = Picture(base64.b64decode(b))
            add(p.type, p.mime, p.data)
    if 'covr' in tags:
        for c in tags['covr']:
            add(3, 'image/png' if c.imageformat == 14 else 'image/jpeg', c)
print(json.dumps(out))
)PY";

// Runs the mutagen script on the file and returns its JSON list in the script's reading order: ID3
// APIC frames, then FLAC pictures, then Vorbis picture blocks, then MP4 covr items. MP4 items
// carry no picture type, so the script reports each as 3 and sets the MIME type from the item's
// image format.
QJsonArray Pictures(const QString& file)
{
    return RunMutagenScript(kPicturesScript, file).array();
}

// QByteArray::toHex writes lowercase hex, the same form as Python's hexdigest, so the two sums
// compare as plain strings.
QString Md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

// The source carries a blue JPEG cover and the typed cover is a red PNG of another size. Type,
// MIME type and checksum together show which picture ended up in the output.
TEST(OwnCover, ReplacesTheSourcesCoverInEveryFormat)
{
    QTemporaryDir work;
    const QString blue = work.filePath("blue.jpg");
    const QString source = work.filePath("covered.mp3");
    const QString own = work.filePath("own cover.png");
    // ffmpeg picks the picture encoder from the extension, so this file is a JPEG and the next one
    // is a PNG.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=blue:s=48x48", "-frames:v", "1", blue}));
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=red:s=64x64", "-frames:v", "1", own}));
    // With -c:v copy the JPEG bytes go into the MP3 unchanged, and the attached_pic disposition
    // stores them as an embedded cover rather than a video stream.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2",
                                  "-i", blue, "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame", "-c:v",
                                  "copy", "-disposition:v", "attached_pic", source}));
    ASSERT_EQ(Pictures(source).size(), 1); // the source's own cover is there to be replaced
    // The checksum is taken over the file's own bytes, so the checks below pass only when the
    // cover is embedded byte for byte, not re-encoded.
    const QString ownMd5 = Md5(ReadAll(own));

    // Each format gets a fresh output folder and rig, so AAC and ALAC can both write "covered.m4a"
    // without meeting. An ASSERT failing inside the loop ends the whole test, and the later
    // formats are then not checked.
    for (const auto& [format, ext] : kCoverFormats) {
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.encoder.outputFormat = format;
        // Typed tags with only an artist set; the cover must replace the source's even though no
        // other tag is copied.
        job.tags.tagMode = kTagAddCustom;
        job.tags.artist = "Typed";
        job.tags.coverFile = own;
        rig.driver.actConvertExecute(rig.RowsFor({source}), job);
        EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok)
            << ext << rig.driver.ErrorLog().Text().toStdString();
        // The output is named after the source's base name plus the format's extension.
        const QJsonArray pictures = Pictures(out.filePath(QStringLiteral("covered.") + ext));
        ASSERT_EQ(pictures.size(), 1) << ext << " " << QJsonDocument(pictures).toJson().toStdString();
        const QJsonArray picture = pictures[0].toArray();
        // For m4a this holds for any picture, because the script reports every MP4 cover as type
        // 3.
        EXPECT_EQ(picture[0].toInt(), 3) << ext; // front cover
        EXPECT_EQ(picture[1].toString(), "image/png") << ext;
        EXPECT_EQ(picture[2].toString(), ownMd5) << ext;
    }
}

// Two bad cover paths are tried: a text file named as a JPEG, so the contents and not the
// extension are judged, and a path that does not exist. Each must stop the job with its own
// warning before the WAV row starts.
TEST(OwnCover, AFileThatIsNoPictureStopsTheJobBeforeAnythingIsConverted)
{
    QTemporaryDir work;
    const QString text = work.filePath("cover.jpg");
    WriteText(text, "not a picture at all");
    const struct
    {
        QString file;
        const char* says;
    } cases[] = {{text, "is not a JPEG or PNG picture"}, {work.filePath("missing.png"), "cannot be read"}};
    for (const auto& c : cases) {
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.tags.tagMode = kTagAddCustom;
        job.tags.coverFile = c.file;
        const TConversionResult result =
            rig.driver.actConvertExecute(rig.RowsFor({MediaFixtures::Get().wav}), job);
        // The job ends early with exactly one warning. The output folder holds no file at all,
        // hidden ones included, and the row is marked as never started.
        EXPECT_TRUE(result.stoppedEarly);
        ASSERT_EQ(rig.observer.warnings.size(), 1);
        EXPECT_TRUE(rig.observer.warnings[0].contains(c.says)) << rig.observer.warnings[0].toStdString();
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::NotStarted);
    }
}

// The source carries typed title and artist, a blue front cover and a green back cover. The job
// copies tags from the source and takes only the front cover from the red file.
TEST(OwnCover, WithCopiedTagsReplacesOnlyTheFrontCoverAndKeepsTheTags)
{
    QTemporaryDir work;
    const QString blue = work.filePath("blue.png");
    const QString green = work.filePath("green.png");
    const QString own = work.filePath("own.png");
    const QString source = work.filePath("tagged.mp3");
    for (const auto& [colour, file] :
         {std::pair{"blue", blue}, std::pair{"green", green}, std::pair{"red", own}})
        ASSERT_TRUE(RunFfmpegForTest(
            {"-f", "lavfi", "-i", QStringLiteral("color=c=%1:s=40x40").arg(colour), "-frames:v", "1", file}));
    // ffmpeg writes the -metadata values into the MP3's ID3 tag; the sine source is left at its
    // default frequency.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=2", "-c:a", "libmp3lame", "-metadata",
                                  "title=Kept title", "-metadata", "artist=Kept artist", source}));
    // A front and a back cover, as a tagger writes them.
    constexpr char kAddCovers[] = R"PY(
import sys, json, mutagen
from mutagen.id3 import APIC
f = mutagen.File(sys.argv[1])
for t, p in ((3, sys.argv[2]), (4, sys.argv[3])):
    f.tags.add(APIC(encoding=3, mime='image/png', type=t, desc=str(t), data=open(p, 'rb').read()))
f.save()
print('{}')
)PY";
    // The script adds a type 3 (front) and a type 4 (back) picture, each with its type number as
    // its description, and prints an empty object. The check fails only when the returned object
    // holds an "error" key.
    ASSERT_FALSE(RunMutagenScript(kAddCovers, {source, blue, green}).object().contains("error"));
    // Reads title and artist per container: ID3 text frames, where a tag has getall (MP3, AIFF);
    // the MP4 atoms for an .m4a file; and Vorbis-style keys otherwise (FLAC, Ogg, Opus). Each
    // value comes back as a list of strings.
    constexpr char kTitle[] = R"PY(
import sys, json, mutagen
t = mutagen.File(sys.argv[1]).tags
def get(id3, vorbis, mp4):
    if hasattr(t, 'getall'): return [str(x) for fr in t.getall(id3) for x in fr.text]
    if sys.argv[1].endswith('.m4a'): return list(t.get(mp4, []))
    return t.get(vorbis, [])
print(json.dumps({'title': get('TIT2', 'title', '\xa9nam'), 'artist': get('TPE1', 'artist', '\xa9ART')}))
)PY";
    const QString ownMd5 = Md5(ReadAll(own));
    // Green was added as the type 4 back cover, so its checksum is what the second picture must
    // match.
    const QString backMd5 = Md5(ReadAll(green));

    for (const auto& [format, ext] : kCoverFormats) {
        QTemporaryDir out;
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(out.path());
        job.encoder.outputFormat = format;
        // Tags come from the source; the cover file and the overrides setting decide the front
        // picture.
        job.tags.tagMode = kTagCopyFromSource;
        job.tags.coverFile = own;
        job.tags.overrides = toCover;
        rig.driver.actConvertExecute(rig.RowsFor({source}), job);
        EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok)
            << ext << rig.driver.ErrorLog().Text().toStdString();
        const QString output = out.filePath(QStringLiteral("tagged.") + ext);
        const QJsonArray pictures = Pictures(output);
        const std::string seen = QJsonDocument(pictures).toJson().toStdString();
        // Exactly two pictures: the source's blue front cover is gone and the back cover is still
        // there.
        ASSERT_EQ(pictures.size(), 2) << ext << " " << seen;
        // The own picture is the first and only front cover; the back cover stays behind it (in MP4,
        // which has no types, as the second picture).
        EXPECT_EQ(pictures[0].toArray()[2].toString(), ownMd5) << ext << " " << seen;
        EXPECT_EQ(pictures[1].toArray()[2].toString(), backMd5) << ext << " " << seen;
        // The type check is skipped for m4a, where the script reports 3 for every picture.
        if (QLatin1String(ext) != QLatin1String("m4a")) {
            EXPECT_EQ(pictures[0].toArray()[0].toInt(), 3) << ext;
            EXPECT_EQ(pictures[1].toArray()[0].toInt(), 4) << ext;
        }
        const QJsonObject tags = RunMutagenScript(kTitle, output).object();
        // Title and artist written by ffmpeg into the source must survive the cover swap in every
        // format.
        EXPECT_EQ(tags["title"].toArray(), QJsonArray{"Kept title"}) << ext;
        EXPECT_EQ(tags["artist"].toArray(), QJsonArray{"Kept artist"}) << ext;
    }
}
