// Copied tags as other programs read them: MusicBrainz and ReplayGain keys under the common
// taggers' names, disc counts beside the disc number, custom fields, Opus gains, picture order.
#include "ConversionHarness.h"

#include "MediaFixtures.h"
#include "Mutagen.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tags the file (first argument) from the JSON of the second: Vorbis-style keys, MP4 atoms or ID3
// frames by the file's kind; "pictures" as [type, colour-name] pairs with the bytes of a file each.
constexpr char kTagScript[] = R"PY(
import sys, json, mutagen
from mutagen.flac import Picture
from mutagen.mp4 import MP4Cover, MP4FreeForm
from mutagen.id3 import ID3, TPOS, TXXX, APIC, TIT2
spec = json.loads(sys.argv[2])
f = mutagen.File(sys.argv[1])
pics = [(t, open(p, 'rb').read()) for t, p in spec.pop('pictures', [])]
if sys.argv[1].endswith('.mp3'):
    if f.tags is None: f.add_tags()
    for k, v in spec.items():
        if k == 'TPOS': f.tags.add(TPOS(encoding=3, text=v))
        else: f.tags.add(TXXX(encoding=3, desc=k, text=v))
    for t, d in pics: f.tags.add(APIC(encoding=3, mime='image/png', type=t, desc=str(t), data=d))
elif sys.argv[1].endswith('.m4a'):
    for k, v in spec.items():
        f[k] = [MP4FreeForm(v.encode())] if k.startswith('----') else v
    if pics: f['covr'] = [MP4Cover(d, imageformat=MP4Cover.FORMAT_PNG) for t, d in pics]
else:
    for k, v in spec.items(): f[k] = v
    for t, d in pics:
        p = Picture(); p.type = t; p.mime = 'image/png'; p.data = d; f.add_picture(p)
f.save()
print('{}')
)PY";

// Every key and its values (ID3 by frame key, MP4 atoms, Vorbis keys in capitals), and the
// pictures in order as [type, MD5] (MP4 covers have no type: null).
constexpr char kDumpScript[] = R"PY(
import sys, json, base64, hashlib, mutagen
from mutagen.flac import Picture
f = mutagen.File(sys.argv[1])
t = f.tags
keys, pics = {}, []
md5 = lambda d: hashlib.md5(bytes(d)).hexdigest()
if hasattr(t, 'getall'):
    for fr in t.values():
        if fr.FrameID == 'APIC': pics.append([fr.type, md5(fr.data)])
        elif fr.FrameID == 'UFID': keys[fr.HashKey] = [fr.data.decode()]
        elif hasattr(fr, 'text'): keys[fr.HashKey] = [str(x) for x in fr.text]
elif sys.argv[1].endswith('.m4a'):
    for k, v in t.items():
        if k == 'covr': pics = [[None, md5(c)] for c in v]
        else: keys[k] = [bytes(x).decode() if isinstance(x, bytes) else str(x) for x in v]
else:
    for k, v in t.items():
        if k.lower() == 'metadata_block_picture':
            for b in v:
                p = Picture(base64.b64decode(b)); pics.append([p.type, md5(p.data)])
        else: keys[k.upper()] = v
    for p in getattr(f, 'pictures', []): pics.append([p.type, md5(p.data)])
print(json.dumps({'keys': keys, 'pictures': pics}))
)PY";

// Holds what kDumpScript prints for one output as JSON, so each case can compare a key's whole
// value array or the whole picture list with a single QJsonArray equality.
struct Tagged
{
    // Each key maps to an array of strings. ID3 keys come as the frame's hash key, such as
    // "TXXX:desc" or "UFID:owner". MP4 keys are atom names as written. Vorbis keys are
    // upper-cased.
    QJsonObject keys;
    // Position counts: the picture test compares the whole array, so the order of entries is what
    // shows which picture went first.
    QJsonArray pictures;
};

// Runs the dump script on one output. An "error" member fails the test but does not stop it,
// because EXPECT is used rather than ASSERT. The missing "keys" and "pictures" then convert to an
// empty object and an empty array, so the later comparisons still fail with the dump attached.
Tagged Dump(const QString& file)
{
    const QJsonObject all = RunMutagenScript(kDumpScript, file).object();
    EXPECT_FALSE(all.contains("error")) << all["error"].toString().toStdString();
    return {all["keys"].toObject(), all["pictures"].toArray()};
}

// Gives the lower-case hex MD5 of the whole file, the same form hashlib's hexdigest prints. It
// therefore equals a dumped picture hash only when the conversion kept the image bytes unchanged.
QString Md5Of(const QString& file)
{
    return QString::fromLatin1(QCryptographicHash::hash(ReadAll(file), QCryptographicHash::Md5).toHex());
}

// SetUp writes the two images that picture cases read. Source writes tagged tones into m_work, and
// Convert writes outputs into m_out. Both folders are temporary and go away with the fixture.
class TagMapping : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // ASSERT here stops the test before any Source call, because the tag script opens these
        // image paths and would fail on a missing file.
        ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=red:s=32x32", "-frames:v", "1", Red()}));
        ASSERT_TRUE(
            RunFfmpegForTest({"-f", "lavfi", "-i", "color=c=green:s=32x32", "-frames:v", "1", Green()}));
    }

    // The two images have solid colours of the same size, so their bytes, and therefore their
    // MD5s, differ. That is what tells where each picture ended up.
    QString Red() const { return m_work.filePath("red.png"); }
    QString Green() const { return m_work.filePath("green.png"); }

    // A short tone in the format of the name, tagged by mutagen from the JSON.
    QString Source(const QString& name, const QJsonObject& tags)
    {
        // The name's ending decides both the encoder and the tag script's branch. Any name that is
        // not .m4a or .mp3 is encoded as FLAC and tagged with Vorbis-style keys. For example,
        // "picard.flac" gets the flac encoder and Vorbis-style keys.
        const QString path = m_work.filePath(name);
        const QString codec = name.endsWith(".m4a") ? "aac" : name.endsWith(".mp3") ? "libmp3lame" : "flac";
        EXPECT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", codec, path}));
        // The tags travel as the script's second argument. The script pops "pictures" before its
        // key loop, so the picture list is never written as a tag.
        const QJsonObject result =
            RunMutagenScript(kTagScript, QStringList{path, QString::fromUtf8(QJsonDocument(tags).toJson())})
                .object();
        // EXPECT, not ASSERT: the path is still returned, so a failed tagging shows up later as
        // missing keys in the case that reads them.
        EXPECT_FALSE(result.contains("error")) << result["error"].toString().toStdString();
        return path;
    }

    // The source converted with the default tag mode (copy); the output's path.
    QString Convert(const QString& source, TOutputFormat format, const char* ext)
    {
        // A fresh rig is made for each conversion, so Outcome(0) and the error log belong to this
        // source alone. Only the output format of the job built for m_out is replaced.
        ConversionRig rig;
        TConversionJob job = ConversionRig::Mp3JobInto(m_out.path());
        job.encoder.outputFormat = format;
        rig.driver.actConvertExecute(rig.RowsFor({source}), job);
        EXPECT_EQ(rig.observer.Outcome(0), TRowOutcome::Ok)
            << ext << rig.driver.ErrorLog().Text().toStdString();
        // The output path is rebuilt from the source's complete base name and the case's
        // extension. For example, picard.flac converted with "mp3" gives m_out/picard.mp3.
        return m_out.filePath(QFileInfo(source).completeBaseName() + "." + ext);
    }

    // Sources and images live in m_work, and outputs live in m_out. Because an output is named
    // after its source, keeping them apart stops an output from landing on a source.
    QTemporaryDir m_work;
    QTemporaryDir m_out;
};

// Builds the expected value array as strings, which is the form every dumped value takes.
// QJsonArray equality also compares element types, so "1" would not equal 1.
QJsonArray Values(std::initializer_list<const char*> texts)
{
    QJsonArray list;
    for (const char* t : texts)
        list.append(QString::fromUtf8(t));
    return list;
}

} // namespace

TEST_F(TagMapping, MusicBrainzReplayGainAndDiscCountsUnderTheNamesPlayersRead)
{
    // The source holds Vorbis keys in one spelling. CATALOGNOTE has no standard counterpart, so it
    // checks that an unknown key survives under its own name.
    const QString flac = Source("picard.flac", {{"MUSICBRAINZ_ALBUMID", "album-id"},
                                                {"MUSICBRAINZ_ARTISTID", "artist-id"},
                                                {"MUSICBRAINZ_TRACKID", "recording-id"},
                                                {"DISCNUMBER", "1"},
                                                {"DISCTOTAL", "2"},
                                                {"REPLAYGAIN_TRACK_GAIN", "-3.00 dB"},
                                                {"CATALOGNOTE", "shelf 4"}});
    // Each format lists keys that must hold exactly these values, and spellings that must not
    // appear. An output that wrote the mapped key and also kept the raw or an alternative name
    // would fail. In MP3, the disc number and total merge into one TPOS "1/2". In MP4 they merge
    // into the "disk" atom, which the dump prints as the Python tuple "(1, 2)".
    const struct
    {
        TOutputFormat format;
        const char* ext;
        // std::map keeps the keys sorted, so the failures of one case are reported in key order.
        std::map<QString, QJsonArray> present;
        QStringList absent;
    } cases[] = {
        {kOutputFormatMp3,
         "mp3",
         {{"TXXX:MusicBrainz Album Id", Values({"album-id"})},
          {"TXXX:MusicBrainz Artist Id", Values({"artist-id"})},
          {"UFID:http://musicbrainz.org", Values({"recording-id"})},
          {"TPOS", Values({"1/2"})},
          {"TXXX:REPLAYGAIN_TRACK_GAIN", Values({"-3.00 dB"})},
          {"TXXX:CATALOGNOTE", Values({"shelf 4"})}},
         {"TXXX:DISCTOTAL", "TXXX:MUSICBRAINZ_ALBUMID", "TXXX:MUSICBRAINZ ALBUM ID", "TXXX:TOTALDISCS"}},
        {kOutputFormatAac,
         "m4a",
         {{"----:com.apple.iTunes:MusicBrainz Album Id", Values({"album-id"})},
          {"----:com.apple.iTunes:MusicBrainz Track Id", Values({"recording-id"})},
          {"disk", Values({"(1, 2)"})},
          {"----:com.apple.iTunes:replaygain_track_gain", Values({"-3.00 dB"})},
          {"----:com.apple.iTunes:CATALOGNOTE", Values({"shelf 4"})}},
         {"----:com.apple.iTunes:DISCTOTAL", "----:com.apple.iTunes:MUSICBRAINZ_ALBUMID",
          "----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN"}},
        // RFC 7845: the ReplayGain gain becomes an R128 gain towards -23 LUFS in Q7.8: (-3 - 5) * 256.
        {kOutputFormatOpus,
         "opus",
         {{"MUSICBRAINZ_ALBUMID", Values({"album-id"})},
          {"DISCNUMBER", Values({"1"})},
          {"DISCTOTAL", Values({"2"})},
          {"R128_TRACK_GAIN", Values({"-2048"})},
          {"CATALOGNOTE", Values({"shelf 4"})}},
         {"REPLAYGAIN_TRACK_GAIN"}},
    };
    // Every case converts the same FLAC source. seen holds the output's full key dump, so any
    // failure also shows what was written instead.
    for (const auto& c : cases) {
        const Tagged out = Dump(Convert(flac, c.format, c.ext));
        const std::string seen = QJsonDocument(out.keys).toJson().toStdString();
        // A missing key reads as undefined and converts to an empty array. It therefore fails as
        // unequal rather than being skipped.
        for (const auto& [key, values] : c.present)
            EXPECT_EQ(out.keys[key].toArray(), values) << c.ext << " " << key.toStdString() << "\n" << seen;
        for (const QString& key : c.absent)
            EXPECT_FALSE(out.keys.contains(key)) << c.ext << " " << key.toStdString() << "\n" << seen;
    }
}

TEST_F(TagMapping, DiscCountsAndCustomFieldsComeBackFromMp3AndMp4)
{
    // TPOS "1/2" in MP3 must split into DISCNUMBER and DISCTOTAL for FLAC. For MP4 it must become
    // the "disk" pair.
    const QString mp3 = Source("disc.mp3", {{"TPOS", "1/2"}});
    // The "----" prefix sends this key through the tag script's free-form branch, where it is
    // stored as encoded bytes.
    const QString m4a = Source("custom.m4a", {{"----:com.apple.iTunes:CATALOGNOTE", "shelf 4"}});
    const struct
    {
        QString source;
        TOutputFormat format;
        const char* ext;
        std::map<QString, QJsonArray> present;
    } cases[] = {
        {mp3, kOutputFormatFlac, "flac", {{"DISCNUMBER", Values({"1"})}, {"DISCTOTAL", Values({"2"})}}},
        {mp3, kOutputFormatAac, "m4a", {{"disk", Values({"(1, 2)"})}}},
        {m4a, kOutputFormatMp3, "mp3", {{"TXXX:CATALOGNOTE", Values({"shelf 4"})}}},
        {m4a, kOutputFormatFlac, "flac", {{"CATALOGNOTE", Values({"shelf 4"})}}},
        {m4a, kOutputFormatOpus, "opus", {{"CATALOGNOTE", Values({"shelf 4"})}}},
        {m4a, kOutputFormatVorbis, "ogg", {{"CATALOGNOTE", Values({"shelf 4"})}}},
    };
    // Only keys that must be present are checked here; other keys in the output may appear.
    for (const auto& c : cases) {
        const Tagged out = Dump(Convert(c.source, c.format, c.ext));
        for (const auto& [key, values] : c.present)
            EXPECT_EQ(out.keys[key].toArray(), values) << c.ext << " " << key.toStdString() << "\n"
                                                       << QJsonDocument(out.keys).toJson().toStdString();
    }
}

TEST_F(TagMapping, TheFrontCoverGoesFirstAndLaterUntypedPicturesAreOther)
{
    // Both hashes are taken from the files SetUp made, which are the same bytes the tag script
    // embedded.
    const QString red = Md5Of(Red());
    const QString green = Md5Of(Green());
    // The back cover comes first in the MP3; MP4 covers carry no type.
    const QString mp3 =
        Source("backfirst.mp3", {{"pictures", QJsonArray{QJsonArray{4, Green()}, QJsonArray{3, Red()}}}});
    const QString m4a =
        Source("twocovers.m4a", {{"pictures", QJsonArray{QJsonArray{3, Red()}, QJsonArray{3, Green()}}}});
    // A default QJsonValue is Null, which equals the null that Python's None dumps as for MP4
    // covers.
    const QJsonValue untyped;
    // From the MP3, the front cover (type 3, red) must come first in MP4 even though it was stored
    // second. From the untyped MP4 covers, the first picture becomes type 3 and the later one type
    // 0, in their stored order.
    const struct
    {
        QString source;
        TOutputFormat format;
        const char* ext;
        QJsonArray pictures;
    } cases[] = {
        {mp3, kOutputFormatAac, "m4a", {QJsonArray{untyped, red}, QJsonArray{untyped, green}}},
        {m4a, kOutputFormatMp3, "mp3", {QJsonArray{3, red}, QJsonArray{0, green}}},
        {m4a, kOutputFormatFlac, "flac", {QJsonArray{3, red}, QJsonArray{0, green}}},
        {m4a, kOutputFormatOpus, "opus", {QJsonArray{3, red}, QJsonArray{0, green}}},
    };
    for (const auto& c : cases) {
        const Tagged out = Dump(Convert(c.source, c.format, c.ext));
        // The whole arrays are compared, so both the order and the types must match.
        EXPECT_EQ(out.pictures, c.pictures)
            << c.ext << " " << QJsonDocument(out.pictures).toJson().toStdString();
    }
}
