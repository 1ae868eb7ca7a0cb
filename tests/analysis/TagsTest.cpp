// Audio tags written by us, read back by TagLib and by an independent reader (mutagen).
#include "MediaFixtures.h"
#include "SmallDisk.h"
#include "analysis/Metadata.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <unistd.h>

namespace {

// Prints the tags mutagen finds as one JSON object. For MP3 the three kinds are looked at one by
// one: "v1" from the last 128 bytes, "v2" from the ID3v2 header only, "ape" from the APE footer.
const char* const kMutagenScript = R"PY(
import sys, json, mutagen
from mutagen.id3 import ID3, ID3NoHeaderError
from mutagen.apev2 import APEv2, APENoHeaderError

def text(v):
    if isinstance(v, list):
        v = v[0] if len(v) == 1 else v
    return str(v)

p = sys.argv[1]
out = {}
if p.lower().endswith('.mp3'):
    tail = open(p, 'rb').read()[-128:]
    if tail[:3] == b'TAG':
        field = lambda a, b: tail[a:b].split(b'\0')[0].decode('latin-1').strip()
        out['v1'] = {'title': field(3, 33), 'artist': field(33, 63), 'album': field(63, 93),
                     'year': field(93, 97), 'track': str(tail[126]) if tail[125] == 0 else ''}
    try:
        tags = ID3(p, load_v1=False)
        out['v2'] = {k: text(v) for k, v in tags.items()}
        out['v2version'] = '%d.%d' % tags.version[:2]
    except ID3NoHeaderError:
        pass
    try:
        out['ape'] = {k: text(v) for k, v in APEv2(p).items()}
    except APENoHeaderError:
        pass
else:
    f = mutagen.File(p)
    out['tags'] = {k: text(v) for k, v in (f.tags or {}).items()}
print(json.dumps(out))
)PY";

// Gives a file a rich tag of its own kind with mutagen, so that the source of a copy is not made by
// the code under test: comments with language and description, lyrics, a URL, a private frame,
// atoms TagLib has no name for, a free-form field and a cover picture.
const char* const kMutagenPutScript = R"PY(
import sys, base64, struct
import mutagen
from mutagen.id3 import ID3, COMM, USLT, WXXX, PRIV, APIC, TIT2, TPE1
from mutagen.mp4 import MP4, MP4Cover, MP4FreeForm
from mutagen.flac import FLAC, Picture
from mutagen.asf import ASF, ASFByteArrayAttribute

path, cover = sys.argv[1], open(sys.argv[2], 'rb').read()
mime = 'image/png' if cover[:4] == b'\x89PNG' else 'image/jpeg'
ext = path.rsplit('.', 1)[1].lower()
pic = Picture()
pic.data, pic.type, pic.mime, pic.desc = cover, 3, mime, 'Front'
if ext == 'mp3':
    try:
        t = ID3(path)
    except Exception:
        t = ID3()
    t.add(TIT2(encoding=3, text='Song'))
    t.add(TPE1(encoding=3, text='Singer'))
    t.add(COMM(encoding=3, lang='eng', desc='', text='plain comment'))
    t.add(COMM(encoding=3, lang='deu', desc='Liner Notes', text='Notiz'))
    t.add(USLT(encoding=3, lang='eng', desc='Words', text='la la\nla'))
    t.add(WXXX(encoding=3, desc='Home page', url='https://example.org/a'))
    t.add(PRIV(owner='org.example', data=b'\x00\x01secret'))
    t.add(APIC(encoding=3, mime=mime, type=3, desc='Front', data=cover))
    t.save(path, v2_version=int(sys.argv[3]) if len(sys.argv) > 3 else 4, v1=2)
elif ext == 'm4a':
    f = MP4(path)
    f['\xa9nam'] = ['Song']
    f['\xa9ART'] = ['Singer']
    f['\xa9cmt'] = ['plain comment']
    f['\xa9cpy'] = ['(c) 2024 Someone']
    f['\xa9url'] = ['https://example.org/m']
    f['\xa9enc'] = ['Some Encoder']
    f['----:com.apple.iTunes:LABEL'] = [MP4FreeForm(b'Indie')]
    f['covr'] = [MP4Cover(cover, imageformat=MP4Cover.FORMAT_PNG if mime == 'image/png' else MP4Cover.FORMAT_JPEG)]
    f.save()
elif ext == 'flac':
    f = FLAC(path)
    f['title'], f['artist'], f['comment'], f['Label'] = 'Song', 'Singer', 'plain comment', 'Indie'
    f.add_picture(pic)
    f.save()
elif ext in ('ogg', 'opus'):
    f = mutagen.File(path)
    f['title'], f['artist'], f['comment'], f['Label'] = 'Song', 'Singer', 'plain comment', 'Indie'
    f['metadata_block_picture'] = [base64.b64encode(pic.write()).decode('ascii')]
    f.save()
elif ext == 'wma':
    f = ASF(path)
    f['Title'], f['Author'], f['Description'] = ['Song'], ['Singer'], ['plain comment']
    f['WM/Publisher'] = ['Indie']
    blob = struct.pack('<BI', 3, len(cover)) + (mime + '\0').encode('utf-16-le') + 'Front\0'.encode('utf-16-le') + cover
    f['WM/Picture'] = [ASFByteArrayAttribute(blob)]
    f.save()
)PY";

// Prints every tag mutagen sees (ID3v2 frames with their description and language in the key)
// and a short hash of every picture, as one JSON object.
const char* const kMutagenDumpScript = R"PY(
import sys, json, hashlib, base64, struct
import mutagen
from mutagen.id3 import ID3
from mutagen.flac import Picture

def sha(b):
    return hashlib.sha1(bytes(b)).hexdigest()[:12]

def asf_picture(blob):
    size = struct.unpack('<I', blob[1:5])[0]
    return blob[len(blob) - size:]

p = sys.argv[1]
tags, pictures = {}, []
if p.lower().endswith('.mp3'):
    try:
        id3 = ID3(p, load_v1=False)
    except Exception:
        id3 = {}
    for key, frame in id3.items():
        tags[key] = frame.pprint()
        if key.startswith('APIC'):
            pictures.append(sha(frame.data))
else:
    f = mutagen.File(p)
    for key, values in (f.tags or {}).items():
        values = values if isinstance(values, list) else [values]
        if key == 'covr':
            pictures += [sha(v) for v in values]
        elif key.lower() == 'metadata_block_picture':
            pictures += [sha(Picture(base64.b64decode(v)).data) for v in values]
        elif key == 'WM/Picture':
            pictures += [sha(asf_picture(v.value)) for v in values]
        elif any(str(v) for v in values):
            # TagLib writes the ASF description fields it has no value for as empty texts.
            tags[key] = ' | '.join(str(v) for v in values)
    pictures += [sha(pic.data) for pic in getattr(f, 'pictures', [])]
print(json.dumps({'tags': tags, 'pictures': pictures}, sort_keys=True))
)PY";

// Runs the script under /usr/bin/python3 with -c; on a timeout or a nonzero exit, it records a
// failure and returns an empty array, so a later comparison fails instead of hanging.
QByteArray RunPython(const char* script, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "mutagen failed on " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// The dump as compact JSON text, keys sorted, so that a difference reads plainly.
std::string DumpWithMutagen(const QString& file)
{
    // trimmed drops the newline that print adds, so two dumps compare as plain JSON text.
    return RunPython(kMutagenDumpScript, {file}).trimmed().toStdString();
}

// An empty or broken dump gives an empty array, which the tests that need a cover assert against.
QJsonArray PicturesOf(const std::string& dump)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(dump)).object().value("pictures").toArray();
}

// Same failure handling as RunPython, but the output is parsed into an object; an empty object
// means mutagen failed.
QJsonObject ReadWithMutagen(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kMutagenScript), file});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "mutagen failed on " << file.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// An unreadable file gives an empty array, so Hash of a missing file is the hash of no bytes.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Hash(const QString& file)
{
    return QCryptographicHash::hash(Bytes(file), QCryptographicHash::Sha1);
}

// All ten fields are set, with Polish, Cyrillic and Japanese text and a CRLF comment, so IsEmpty
// after a read shows every field was cleared and a round trip shows every field kept.
TTagRec FullRecord()
{
    TTagRec r;
    r.Artist = QStringLiteral("Zażółć Щука");
    r.Album = QStringLiteral("Album 音楽");
    r.Title = QStringLiteral("Title One");
    r.Genre = QStringLiteral("Audiobook");
    r.Year = QStringLiteral("2021");
    r.Comment = QStringLiteral("line one\r\nline two");
    r.TrackNo = QStringLiteral("3");
    r.TrackCount = QStringLiteral("12");
    r.EncodedBy = QStringLiteral("Vorcasta 1.3");
    r.EncoderSettings = QStringLiteral("-c:a libmp3lame -b:a 128k");
    return r;
}

void ExpectSame(const TTagRec& a, const TTagRec& b)
{
    EXPECT_EQ(a.Artist, b.Artist);
    EXPECT_EQ(a.Album, b.Album);
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Genre, b.Genre);
    EXPECT_EQ(a.Year, b.Year);
    EXPECT_EQ(a.Comment, b.Comment);
    EXPECT_EQ(a.TrackNo, b.TrackNo);
    EXPECT_EQ(a.TrackCount, b.TrackCount);
    EXPECT_EQ(a.EncodedBy, b.EncodedBy);
    EXPECT_EQ(a.EncoderSettings, b.EncoderSettings);
}

bool IsEmpty(const TTagRec& r)
{
    return r.Artist.isEmpty() && r.Album.isEmpty() && r.Title.isEmpty() && r.Genre.isEmpty() &&
           r.Year.isEmpty() && r.Comment.isEmpty() && r.TrackNo.isEmpty() && r.TrackCount.isEmpty() &&
           r.EncodedBy.isEmpty() && r.EncoderSettings.isEmpty();
}

// Untagged one-second files of every output kind, made once.
class Tags : public ::testing::Test
{
  protected:
    // Runs once for the whole suite; -map_metadata -1 and the bitexact flags keep ffmpeg from
    // writing metadata or an encoder tag, and -write_id3v2 0 leaves the MP3 without an ID3v2
    // header, so every plain file starts untagged.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QStringList sine{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1"};
        const QStringList bare{"-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact"};
        const QList<QPair<QString, QStringList>> outputs{
            {"mp3", {"-c:a", "libmp3lame", "-write_id3v2", "0"}},
            {"aac", {"-c:a", "aac"}},
            {"m4a", {"-c:a", "aac"}},
            {"flac", {"-c:a", "flac"}},
            {"ogg", {"-c:a", "libvorbis"}},
            {"opus", {"-c:a", "libopus"}},
            {"wav", {"-c:a", "pcm_s16le"}},
            {"wma", {"-c:a", "wmav2"}},
        };
        for (const auto& [ext, codec] : outputs) {
            QString error;
            // A failure is recorded but not fatal, so the other kinds are still made and only the
            // tests using the missing file fail.
            if (!RunFfmpegForTest(sine + codec + bare + QStringList{Plain(ext)}, &error))
                ADD_FAILURE() << "ffmpeg could not make " << ext.toStdString() << ": " << error.toStdString();
        }
        // Two 16×16 single-frame covers, one PNG and one JPEG, read by kMutagenPutScript.
        for (const QString cover : {"cover.png", "cover.jpg"}) {
            QString error;
            if (!RunFfmpegForTest(
                    {"-f", "lavfi", "-i", "color=red:size=16x16", "-frames:v", "1", s_dir->filePath(cover)},
                    &error))
                ADD_FAILURE() << "ffmpeg could not make " << cover.toStdString() << ": "
                              << error.toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes its folder and the shared files in it.
        delete s_dir;
        s_dir = nullptr;
    }
    // The shared untagged files must never be written; tests work on copies made with CopyOf.
    static QString Plain(const QString& ext) { return s_dir->filePath("plain." + ext); }

    /// A fresh copy of `source` in this test's own folder.
    QString CopyOf(const QString& source, const QString& name = QString())
    {
        // Without a name, the copy keeps the source's file name; the old target is removed because
        // QFile::copy does not overwrite an existing file.
        const QString target = m_dir.filePath(name.isEmpty() ? QFileInfo(source).fileName() : name);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
        // Owner read and write, so a copy of a read-only fixture can still be tagged.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    /// A copy of the untagged file of that kind with the rich tag of kMutagenPutScript.
    QString Rich(const QString& ext, const QString& cover = QStringLiteral("cover.png"))
    {
        // Named "rich.<ext>", so each kind has one rich copy per test; the put script fails the
        // test through RunPython if mutagen cannot tag it.
        const QString file = CopyOf(Plain(ext), QStringLiteral("rich.") + ext);
        RunPython(kMutagenPutScript, {file, s_dir->filePath(cover)});
        return file;
    }

    // One folder per test, since gtest makes a new fixture object for each test.
    QTemporaryDir m_dir;
    static QTemporaryDir* s_dir;
};

QTemporaryDir* Tags::s_dir = nullptr;

TEST_F(Tags, ReadsEveryFieldOfTheSourceFile)
{
    TTagRec tags;
    // A stale value must be replaced by the file's, here "made by ffmpeg".
    tags.Comment = QStringLiteral("stale");
    ASSERT_TRUE(ReadFileTags(MediaFixtures::Get().mp3Tagged, tags));
    EXPECT_EQ(tags.Title, "Tone");
    EXPECT_EQ(tags.Artist, "Test Artist");
    EXPECT_EQ(tags.Album, "Fixtures");
    EXPECT_EQ(tags.TrackNo, "3");
    EXPECT_EQ(tags.TrackCount, "");
    EXPECT_EQ(tags.Genre, "Pop");
    EXPECT_EQ(tags.Year, "2024");
    EXPECT_EQ(tags.Comment, "made by ffmpeg");
}

TEST_F(Tags, FilesWithoutTagsGiveEmptyFields)
{
    for (const QString ext : {"mp3", "aac", "m4a", "flac", "ogg", "opus", "wav", "wma"}) {
        // Starting from a full record shows that each field is cleared even when the file has no
        // tag at all.
        TTagRec tags = FullRecord();
        EXPECT_TRUE(ReadFileTags(Plain(ext), tags)) << ext.toStdString();
        EXPECT_TRUE(IsEmpty(tags)) << ext.toStdString() << " title " << tags.Title.toStdString()
                                   << " settings " << tags.EncoderSettings.toStdString();
    }
}

TEST_F(Tags, UnreadableFilesGiveFalseAndAnEmptyRecord)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString emptyMp3 = CopyOf(m.empty, "empty.mp3");
    const QString garbageMp3 = CopyOf(m.garbageFlv, "garbage.mp3");
    // A missing file, an empty path, a folder, empty and garbage files, and an FLV, also under
    // .mp3 names, so a guess from the extension does not help either.
    for (const QString& file : {m_dir.filePath("missing.mp3"), QString(), m_dir.path(), m.empty, m.garbageFlv,
                                m.flvMp3, emptyMp3, garbageMp3}) {
        TTagRec tags = FullRecord();
        EXPECT_FALSE(ReadFileTags(file, tags)) << file.toStdString();
        EXPECT_TRUE(IsEmpty(tags)) << file.toStdString();
    }
}

// Every output kind keeps all ten fields, non-Latin texts included, and loses them all on removal.
TEST_F(Tags, EveryFormatRoundTripsAndRemovesTheTenFields)
{
    struct Case
    {
        const char* ext;
        TTagType stored; // for a request of APEv2, the kind the container really gets
        const char* titleKey;
        const char* trackKey;
        const char* trackValue;
    };
    // stored is what StoredTagType gives for a request of APEv2 before any write; titleKey and the
    // track fields are mutagen's own key names, null where mutagen is not used.
    const Case cases[] = {
        {"mp3", ttAPEv2, nullptr, nullptr, nullptr}, // MP3 kinds have their own test
        {"aac", ttAPEv2, nullptr, nullptr, nullptr}, // mutagen does not read raw ADTS
        {"m4a", ttMP4, "©nam", "trkn", "(3, 12)"},
        {"flac", ttFlac, "title", "tracktotal", "12"},
        {"ogg", ttOpusVorbis, "title", "tracktotal", "12"},
        {"opus", ttOpusVorbis, "title", "tracktotal", "12"},
        {"wav", ttAutomatic, "TIT2", "TRCK", "3/12"},
        {"wma", ttWMA, "Title", "WM/TrackNumber", "3/12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString file = CopyOf(Plain(c.ext));
        EXPECT_EQ(StoredTagType(file, ttAPEv2), c.stored);
        // ttAutomatic lets the container choose its own kind for the ten fields.
        ASSERT_TRUE(WriteFileTags(file, FullRecord(), ttAutomatic));
        TTagRec back;
        ASSERT_TRUE(ReadFileTags(file, back));
        ExpectSame(back, FullRecord());
        if (c.titleKey) {
            const QJsonObject tags = ReadWithMutagen(file).value("tags").toObject();
            EXPECT_EQ(tags.value(QString::fromUtf8(c.titleKey)).toString(), "Title One");
            // The track is stored in each kind's own way: an (number, total) pair in MP4, a
            // separate tracktotal in Vorbis comments, "3/12" in ID3 and WMA.
            EXPECT_EQ(tags.value(QString::fromUtf8(c.trackKey)).toString(), c.trackValue);
        }
        // Removal must clear all ten fields while leaving the file readable, so the read below
        // still succeeds.
        ASSERT_TRUE(RemoveFileTags(file, ttAutomatic));
        EXPECT_TRUE(ReadFileTags(file, back));
        EXPECT_TRUE(IsEmpty(back)) << back.Title.toStdString();
    }
}

// APEv2 appended to an MP4 makes other programs call the file truncated: the atoms are written.
TEST_F(Tags, KindsAContainerCannotHoldBecomeItsOwnKind)
{
    const QString m4a = CopyOf(Plain("m4a"));
    ASSERT_TRUE(WriteFileTags(m4a, FullRecord(), ttAPEv2));
    // "APETAGEX" is the marker of an APEv2 tag; it must not appear anywhere in the MP4.
    EXPECT_FALSE(Bytes(m4a).contains("APETAGEX"));
    EXPECT_EQ(ReadWithMutagen(m4a).value("tags").toObject().value("trkn").toString(), "(3, 12)");

    const QString flac = CopyOf(Plain("flac"));
    ASSERT_TRUE(WriteFileTags(flac, FullRecord(), ttID3v2));
    // The FLAC must not begin with an ID3v2 header, yet its own comments must hold the title.
    EXPECT_FALSE(Bytes(flac).startsWith("ID3"));
    EXPECT_EQ(ReadWithMutagen(flac).value("tags").toObject().value("title").toString(), "Title One");

    // Removing a kind the container cannot hold leaves its own tags alone.
    EXPECT_TRUE(RemoveFileTags(m4a, ttID3v1));
    TTagRec back;
    ReadFileTags(m4a, back);
    EXPECT_EQ(back.Title, "Title One");
}

TEST_F(Tags, Mp3KindsAsAnIndependentReaderSeesThem)
{
    struct Case
    {
        const char* name;
        QList<TTagType> writes;
        TTagType removed;
        bool v1, v2;
    };
    // As the tag step does it: write the chosen kinds, then drop the other one (ffmpeg's output
    // starts with an ID3v2 tag of its own).
    const Case cases[] = {
        {"ID3v1 only", {ttID3v1}, ttID3v2, true, false},
        {"ID3v2 only", {ttID3v2}, ttID3v1, false, true},
        {"both", {ttID3v1, ttID3v2}, ttNone, true, true},
    };
    TTagRec record = FullRecord();
    record.Artist = QStringLiteral("Plain Artist"); // ID3v1 holds Latin-1 only
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = CopyOf(Plain("mp3"));
        // The kinds are written in list order, then the other kind is removed, as the cases
        // describe.
        for (TTagType kind : c.writes)
            ASSERT_TRUE(WriteFileTags(file, record, kind));
        if (c.removed != ttNone)
            ASSERT_TRUE(RemoveFileTags(file, c.removed));

        TTagRec back;
        ASSERT_TRUE(ReadFileTags(file, back));
        EXPECT_EQ(back.Title, "Title One");
        EXPECT_EQ(back.TrackNo, "3");

        const QJsonObject seen = ReadWithMutagen(file);
        // No case writes APEv2, so none may appear.
        EXPECT_FALSE(seen.contains("ape"));
        ASSERT_EQ(seen.contains("v1"), c.v1);
        ASSERT_EQ(seen.contains("v2"), c.v2);
        if (c.v1) {
            const QJsonObject v1 = seen.value("v1").toObject();
            EXPECT_EQ(v1.value("title").toString(), "Title One");
            EXPECT_EQ(v1.value("artist").toString(), "Plain Artist");
            EXPECT_EQ(v1.value("year").toString(), "2021");
            EXPECT_EQ(v1.value("track").toString(), "3");
        }
        if (c.v2) {
            const QJsonObject v2 = seen.value("v2").toObject();
            // ID3v2 is written as version 2.4, with the track as "3/12" and the comment under an
            // empty description and language "XXX".
            EXPECT_EQ(seen.value("v2version").toString(), "2.4");
            EXPECT_EQ(v2.value("TIT2").toString(), "Title One");
            EXPECT_EQ(v2.value("TALB").toString(), QStringLiteral("Album 音楽"));
            EXPECT_EQ(v2.value("TRCK").toString(), "3/12");
            EXPECT_EQ(v2.value("TCON").toString(), "Audiobook");
            EXPECT_EQ(v2.value("TDRC").toString(), "2021");
            EXPECT_EQ(v2.value("TENC").toString(), "Vorcasta 1.3");
            EXPECT_EQ(v2.value("TSSE").toString(), "-c:a libmp3lame -b:a 128k");
            EXPECT_EQ(v2.value("COMM::XXX").toString(), "line one\r\nline two");
        }
    }
}

TEST_F(Tags, CopyMarkerKeepsTheFileValueAndOtherFramesSurvive)
{
    const QString file = CopyOf(MediaFixtures::Get().mp3Tagged);
    {
        // A picture and a frame outside the ten fields, which a write must not lose.
        TagLib::MPEG::File mp3(QFile::encodeName(file).constData());
        // addFrame hands the frame to the tag, which owns it from then on; the enclosing block
        // closes the file before WriteFileTags opens it.
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setMimeType("image/png");
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setPicture(TagLib::ByteVector("\x89PNG\r\n\x1a\n", 8));
        mp3.ID3v2Tag(true)->addFrame(picture);
        auto* mood = new TagLib::ID3v2::TextIdentificationFrame("TMOO", TagLib::String::UTF8);
        mood->setText("calm");
        mp3.ID3v2Tag()->addFrame(mood);
        ASSERT_TRUE(mp3.save());
    }
    TTagRec record;
    // Every field but Title and Comment gets kTagCopyMarker, which must keep the file's own value.
    for (QString* field : {&record.Artist, &record.Album, &record.Genre, &record.Year, &record.TrackNo,
                           &record.TrackCount, &record.EncodedBy, &record.EncoderSettings})
        *field = QString::fromLatin1(kTagCopyMarker);
    record.Title = QStringLiteral("X");
    record.Comment = QString(); // an empty field removes the tag

    ASSERT_TRUE(WriteFileTags(file, record, ttID3v2));
    TTagRec back;
    ASSERT_TRUE(ReadFileTags(file, back));
    EXPECT_EQ(back.Artist, "Test Artist");
    EXPECT_EQ(back.Album, "Fixtures");
    EXPECT_EQ(back.Genre, "Pop");
    EXPECT_EQ(back.TrackNo, "3");
    EXPECT_EQ(back.Title, "X");
    EXPECT_EQ(back.Comment, "");

    const QJsonObject v2 = ReadWithMutagen(file).value("v2").toObject();
    // The picture's key has an empty description after the colon; it and TMOO must outlive a
    // rewrite of the ten fields.
    EXPECT_TRUE(v2.contains("APIC:"));
    EXPECT_EQ(v2.value("TMOO").toString(), "calm");
    EXPECT_EQ(v2.value("TPE1").toString(), "Test Artist");

    // A kind the file does not have yet takes "<@COPY>" values from the kinds it has.
    ASSERT_TRUE(WriteFileTags(file, record, ttID3v1));
    EXPECT_EQ(ReadWithMutagen(file).value("v1").toObject().value("artist").toString(), "Test Artist");
}

TEST_F(Tags, RemovingOneMp3KindLeavesTheOthers)
{
    struct Case
    {
        TTagType kind;
        bool v1, v2, ape;
    };
    // Each case starts from an MP3 holding ID3v1, ID3v2 and APEv2; ttAutomatic removes all three,
    // and ttWMA removes nothing yet still reports success.
    const Case cases[] = {
        {ttID3v1, false, true, true},       {ttID3v2, true, false, true}, {ttAPEv2, true, true, false},
        {ttAutomatic, false, false, false}, {ttWMA, true, true, true}, // not a kind an MP3 holds: nothing to
                                                                       // remove
    };
    for (const Case& c : cases) {
        // The trace shows the kind as its enum number.
        SCOPED_TRACE(c.kind);
        const QString file = CopyOf(Plain("mp3"));
        for (TTagType kind : {ttID3v1, ttID3v2, ttAPEv2})
            ASSERT_TRUE(WriteFileTags(file, FullRecord(), kind));
        ASSERT_TRUE(RemoveFileTags(file, c.kind));
        const QJsonObject seen = ReadWithMutagen(file);
        EXPECT_EQ(seen.contains("v1"), c.v1);
        EXPECT_EQ(seen.contains("v2"), c.v2);
        EXPECT_EQ(seen.contains("ape"), c.ape);
        if (c.ape)
            EXPECT_EQ(seen.value("ape").toObject().value("TRACK").toString(), "3/12");
    }
}

// An empty "<name>.tmp" left beside the file by a rewrite is cleared after a removal; nothing else is.
TEST_F(Tags, RemovalClearsAnEmptyTmpLeftover)
{
    struct Case
    {
        const char* name;
        bool fileExists;
        QByteArray tmpContent;
        bool tmpKept;
    };
    // An empty leftover is deleted, one with data is kept, and when the file itself is missing the
    // removal fails and the leftover stays.
    const Case cases[] = {
        {"empty leftover", true, QByteArray(), false},
        {"leftover with data", true, QByteArray("data"), true},
        {"file missing", false, QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = m_dir.filePath("song.mp3");
        QFile::remove(file);
        if (c.fileExists)
            CopyOf(Plain("mp3"), "song.mp3");
        // The leftover's name replaces the file's suffix: "song.mp3" gives "song.tmp".
        const QString tmp = m_dir.filePath("song.tmp");
        {
            QFile f(tmp);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.tmpContent);
        }
        EXPECT_EQ(RemoveFileTags(file, ttAutomatic), c.fileExists);
        EXPECT_EQ(QFileInfo::exists(tmp), c.tmpKept);
    }
    // The file itself, when it is the ".tmp" one, is never taken for the leftover.
    const QString emptyTmp = CopyOf(MediaFixtures::Get().empty, "empty.tmp");
    // The empty ".tmp" file cannot be read as audio, so the removal fails, and it must not delete
    // the file as its own leftover.
    EXPECT_FALSE(RemoveFileTags(emptyTmp, ttAutomatic));
    EXPECT_TRUE(QFileInfo::exists(emptyTmp));
}

TEST_F(Tags, CopyCarriesTheSourceTagsIntoAnotherFormat)
{
    const QString source = MediaFixtures::Get().mp3Tagged;
    // The source's hash is taken before and checked after all copies: copying tags never writes
    // the source.
    const QByteArray sourceHash = Hash(source);
    TTagRec expected;
    ReadFileTags(source, expected);
    // MP3 is included, so a copy into the same kind is covered too.
    for (const QString ext : {"m4a", "mp3", "flac", "wav"}) {
        SCOPED_TRACE(ext.toStdString());
        const QString target = CopyOf(Plain(ext));
        ASSERT_TRUE(CopyFileTags(source, target, ttAutomatic));
        TTagRec back;
        ReadFileTags(target, back);
        ExpectSame(back, expected);
    }
    EXPECT_EQ(Hash(source), sourceHash);

    const QString target = CopyOf(Plain("mp3"));
    const QByteArray targetHash = Hash(target);
    // A missing target must not be created by the copy.
    EXPECT_FALSE(CopyFileTags(source, m_dir.filePath("missing.mp3"), ttAutomatic));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("missing.mp3")));
    EXPECT_FALSE(CopyFileTags(m_dir.filePath("missing.mp3"), target, ttAutomatic));
    // A source TagLib cannot read leaves what ffmpeg put into the output alone.
    EXPECT_FALSE(CopyFileTags(MediaFixtures::Get().flvMp3, target, ttAutomatic));
    EXPECT_EQ(Hash(target), targetHash);
}

// As extract mode does it: ffmpeg copies the stream and writes what it makes of the tags (an MP3
// comment becomes TXXX, the WMA artist doubles, the cover is gone); the copy then makes the
// output's tag the source's again, frame for frame.
TEST_F(Tags, CopyBetweenFilesOfOneKindKeepsEveryFrame)
{
    const QString mp3 = m_dir.filePath("rich.mp3");
    QString error;
    // ID3v2.3 and ID3v1 as many taggers leave them.
    ASSERT_TRUE(RunFfmpegForTest({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame",
                                  "-id3v2_version", "3", "-write_id3v1", "1", "-metadata", "album=Old",
                                  "-metadata", "comment=plain comment", mp3},
                                 &error))
        << error.toStdString();
    // mutagen adds the rich tag as ID3v2.3, matching what ffmpeg wrote.
    RunPython(kMutagenPutScript, {mp3, s_dir->filePath("cover.png"), "3"});
    const QStringList sources{mp3,        Rich("m4a", "cover.jpg"), Rich("flac"), Rich("ogg"), Rich("opus"),
                              Rich("wma")};
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        const QString output = m_dir.filePath("extracted." + QFileInfo(source).suffix());
        ASSERT_TRUE(RunFfmpegForTest({"-i", source, "-vn", "-sn", "-c:a", "copy", output}, &error))
            << error.toStdString();
        const std::string expected = DumpWithMutagen(source);
        // The source must have a cover, so an equal picture list after the copy means something.
        ASSERT_FALSE(PicturesOf(expected).isEmpty());
        ASSERT_TRUE(CopyFileTags(source, output, ttAutomatic));
        // The whole dump must match, every tag and every picture hash.
        EXPECT_EQ(DumpWithMutagen(output), expected);
    }
}

// A conversion to another kind: ffmpeg's stand-ins for fields it cannot map give way to the
// source's fields, each once and in its proper place.
TEST_F(Tags, CopyIntoAnotherKindAddsNoSecondField)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* codec;
        QStringList absent;  // keys that must be gone
        QJsonObject present; // keys with their one value
    };
    // m4a to mp3: ffmpeg's TXXX comment must go, leaving one COMM and one title; flac to wma: the
    // raw "title" and a "WM/Title" must be absent, with the title and artist in ASF's own Title
    // and Author.
    const Case cases[] = {
        {"m4a",
         "mp3",
         "libmp3lame",
         {"TXXX:comment"},
         {{"COMM::XXX", "COMM==XXX=plain comment"}, {"TIT2", "TIT2=Song"}}},
        {"flac", "wma", "wmav2", {"title", "WM/Title"}, {{"Title", "Song"}, {"Author", "Singer"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const QString source = Rich(c.from);
        const QString output = m_dir.filePath(QStringLiteral("converted.") + c.to);
        QString error;
        ASSERT_TRUE(RunFfmpegForTest({"-i", source, "-vn", "-c:a", c.codec, output}, &error))
            << error.toStdString();
        ASSERT_TRUE(CopyFileTags(source, output, ttAutomatic));
        const std::string dump = DumpWithMutagen(output);
        const QJsonObject tags =
            QJsonDocument::fromJson(QByteArray::fromStdString(dump)).object().value("tags").toObject();
        for (const QString& key : c.absent)
            EXPECT_FALSE(tags.contains(key)) << key.toStdString() << " in " << dump;
        for (auto it = c.present.begin(); it != c.present.end(); ++it)
            EXPECT_EQ(tags.value(it.key()), it.value()) << it.key().toStdString() << " in " << dump;
        // The output's pictures must equal the source's, compared as mutagen's short hashes.
        EXPECT_EQ(PicturesOf(dump), PicturesOf(DumpWithMutagen(source)));
    }
}

TEST_F(Tags, CoverPicturesTravelBetweenEveryKindThatHoldsThem)
{
    const QStringList kinds{"mp3", "m4a", "flac", "ogg", "wma"};
    for (const QString& from : kinds) {
        // Every pair of the five kinds, 25 in all, same kind included; each source must hold
        // exactly one cover.
        const QString source = Rich(from, from == "m4a" ? "cover.jpg" : "cover.png");
        const QJsonArray pictures = PicturesOf(DumpWithMutagen(source));
        ASSERT_EQ(pictures.size(), 1) << from.toStdString();
        for (const QString& to : kinds) {
            SCOPED_TRACE((from + " -> " + to).toStdString());
            const QString output = CopyOf(Plain(to), from + "_to." + to);
            ASSERT_TRUE(CopyFileTags(source, output, ttAutomatic));
            EXPECT_EQ(PicturesOf(DumpWithMutagen(output)), pictures);
            TTagRec back;
            ReadFileTags(output, back);
            EXPECT_EQ(back.Title, "Song");
            EXPECT_EQ(back.Comment, "plain comment");
        }
    }
}

TEST_F(Tags, NonLatinFileNamesWork)
{
    // A name with Polish, Cyrillic and Japanese letters, quotes, a dollar sign and blanks.
    const QString file = CopyOf(Plain("mp3"), QStringLiteral("Żółć Щука 音楽 'q' $x.mp3"));
    ASSERT_TRUE(WriteFileTags(file, FullRecord(), ttID3v2));
    TTagRec back;
    ASSERT_TRUE(ReadFileTags(file, back));
    ExpectSame(back, FullRecord());
    EXPECT_EQ(ReadWithMutagen(file).value("v2").toObject().value("TPE1").toString(),
              QStringLiteral("Zażółć Щука"));
    ASSERT_TRUE(RemoveFileTags(file, ttAutomatic));
    ReadFileTags(file, back);
    EXPECT_TRUE(IsEmpty(back));
}

TEST_F(Tags, DamagedOrMissingFilesAreLeftUntouched)
{
    const MediaFixtures& m = MediaFixtures::Get();
    const QString truncatedM4a = m_dir.filePath("truncated.m4a");
    {
        QFile f(truncatedM4a);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first 3000 bytes of a valid m4a, a file cut short.
        f.write(Bytes(Plain("m4a")).left(3000));
    }
    const QStringList damaged{CopyOf(m.empty, "empty.mp3"),         CopyOf(m.garbageFlv, "garbage.mp3"),
                              CopyOf(m.garbageFlv, "garbage.aac"),  truncatedM4a,
                              CopyOf(m.garbageFlv, "garbage.flac"), CopyOf(m.flvMp3)};
    for (const QString& file : damaged) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = Hash(file);
        EXPECT_FALSE(WriteFileTags(file, FullRecord(), ttAutomatic));
        EXPECT_FALSE(RemoveFileTags(file, ttAutomatic));
        EXPECT_FALSE(CopyFileTags(m.mp3Tagged, file, ttAutomatic));
        // None of the three calls may change a single byte of the damaged file.
        EXPECT_EQ(Hash(file), before);
    }
    const QString missing = m_dir.filePath("missing.mp3");
    EXPECT_FALSE(WriteFileTags(missing, FullRecord(), ttID3v2));
    EXPECT_FALSE(RemoveFileTags(missing, ttAutomatic));
    EXPECT_FALSE(WriteFileTags(m_dir.path(), FullRecord(), ttID3v2));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // A missing file reports ttNone whatever kind is requested.
    EXPECT_EQ(StoredTagType(missing, ttID3v2), ttNone);
}

// Reading a file's tags, or copying them from it, opens it for reading only: a source is never
// held open for writing (inotify reports the close of a file opened for writing).
TEST_F(Tags, SourcesAreOpenedForReadingOnly)
{
    const QString source = CopyOf(MediaFixtures::Get().mp3Tagged, "source.mp3");
    const QString target = CopyOf(Plain("mp3"));
    // Nonblocking, so read returns at once with an error when no event is waiting instead of
    // blocking.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // IN_CLOSE_WRITE is reported only when a file opened for writing is closed.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(source).constData(), IN_CLOSE_WRITE), 0);
    TTagRec tags;
    EXPECT_TRUE(ReadFileTags(source, tags));
    EXPECT_TRUE(CopyFileTags(source, target, ttAutomatic));
    char events[4096];
    // A negative read means no event was queued: the source was never opened for writing.
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the source was opened for writing";
    close(watch);
}

TEST_F(Tags, ReadOnlyFilesAreNotWritten)
{
    const QString file = CopyOf(Plain("mp3"));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // If the file can still be opened for writing despite its mode, the check below would be
    // meaningless, so the test is skipped.
    if (QFile(file).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user can write read-only files (root)";
    const QByteArray before = Hash(file);
    EXPECT_FALSE(WriteFileTags(file, FullRecord(), ttID3v2));
    EXPECT_FALSE(RemoveFileTags(file, ttAutomatic));
    EXPECT_FALSE(CopyFileTags(MediaFixtures::Get().mp3Tagged, file, ttAutomatic));
    EXPECT_EQ(Hash(file), before);
    TTagRec back;
    // A read-only file can still be read.
    EXPECT_TRUE(ReadFileTags(file, back));
}

// TagLib does not check its own writes: on a full disk a save that grows the file says it succeeded
// and leaves the file shortened. Every write that cannot go through must be reported.
TEST_F(Tags, WritesOnAFullDiskAreReported)
{
    // A 1 MiB file system; the test is skipped where none can be mounted.
    const SmallDisk disk(1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no small file system can be mounted here: " << disk.Reason().toStdString();
    QStringList files;
    for (const QString ext : {"mp3", "m4a", "wav"}) {
        files << disk.Path() + "/plain." + ext;
        ASSERT_TRUE(QFile::copy(Plain(ext), files.last()));
    }
    // After filling, any write that grows a file runs out of space.
    ASSERT_TRUE(disk.FillToTheBrim());
    TTagRec record = FullRecord();
    record.Comment = QString(20000, QChar('c')); // more than the free end of a file's last block
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QString reason;
        EXPECT_FALSE(WriteFileTags(file, record, ttAutomatic, &reason));
        // The reason must carry the system's error text, not just a failed result.
        EXPECT_TRUE(reason.contains("No space left on device")) << reason.toStdString();
    }
}

} // namespace
