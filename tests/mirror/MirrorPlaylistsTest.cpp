// The mirror's playlists: one per output folder, in name order, ours only ever rewritten or removed.
#include "mirror/MirrorPlaylists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders, then writes the bytes; an ASSERT inside a void helper ends only this
// helper, not the test.
void Touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Empty on any failure to open, so a missing playlist compares as empty.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A finished record whose source and output are the same relative path; every other field keeps
// its default.
TMirrorRecord Done(const QString& output)
{
    TMirrorRecord r;
    r.source = output;
    r.output = output;
    r.outcome = TMirrorOutcome::Done;
    return r;
}

} // namespace

TEST(MirrorPlaylists, OnePerFolderInNameOrderAndOnlyOursChange)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Phone");
    QHash<QString, TMirrorRecord> records;
    // "2 Two" must come before "10 Ten" and "Zoë" must come last, so the order compares the
    // numbers as numbers rather than as characters; "loose.opus" lies directly in the target
    // folder.
    for (const QString& out : {QStringLiteral("Band/Album/10 Ten.opus"),
                               QStringLiteral("Band/Album/2 Two.opus"), QStringLiteral("Band/Album/Zoë.opus"),
                               QStringLiteral("loose.opus"), QStringLiteral("Other/a.opus")}) {
        Touch(target + "/" + out);
        records.insert(out, Done(out));
    }
    // A failed record in the album folder, never created on disk, must stay out of the album's
    // playlist.
    TMirrorRecord failed = Done("Band/Album/failed.opus");
    failed.outcome = TMirrorOutcome::Failed;
    records.insert(failed.source, failed);
    // Its content does not start with the mirror's playlist head.
    Touch(target + "/Other/Other.m3u8", "#EXTM3U\nmine.mp3\n"); // the user's own

    // Two written: the album folder and the target folder; "Other" is reported as a problem, and
    // "Band" gets none because no output lies directly in it.
    TMirrorPlaylists lists = WriteMirrorPlaylists(target, records);
    EXPECT_EQ(lists.written, 2);
    ASSERT_EQ(lists.problems.size(), 1);
    EXPECT_TRUE(lists.problems[0].contains("Other.m3u8"));
    // Compared as std::string so that a mismatch prints readable text; entries are relative to the
    // playlist's folder, one per line ending in "\n".
    EXPECT_EQ(QString::fromUtf8(Read(target + "/Band/Album/Album.m3u8")).toStdString(),
              QString::fromUtf8(QByteArray(kMirrorPlaylistHead) + "2 Two.opus\n10 Ten.opus\nZoë.opus\n")
                  .toStdString());
    // Outputs at the top level go into a playlist named after the target folder itself.
    EXPECT_EQ(Read(target + "/Phone.m3u8"), QByteArray(kMirrorPlaylistHead) + "loose.opus\n");
    EXPECT_EQ(Read(target + "/Other/Other.m3u8"), "#EXTM3U\nmine.mp3\n");
    EXPECT_FALSE(QFileInfo::exists(target + "/Band/Band.m3u8"));

    // Unchanged: nothing rewritten. The album's outputs gone: its playlist goes with them.
    EXPECT_EQ(WriteMirrorPlaylists(target, records).written, 0);
    // Once the album's three records are gone its folder has no outputs left, so its playlist
    // counts as removed while the user's file stays.
    for (const QString& out :
         {QStringLiteral("Band/Album/10 Ten.opus"), QStringLiteral("Band/Album/2 Two.opus"),
          QStringLiteral("Band/Album/Zoë.opus")})
        records.remove(out);
    lists = WriteMirrorPlaylists(target, records);
    EXPECT_EQ(lists.removed, 1);
    EXPECT_FALSE(QFileInfo::exists(target + "/Band/Album/Album.m3u8"));
    EXPECT_TRUE(QFileInfo::exists(target + "/Other/Other.m3u8"));
}
