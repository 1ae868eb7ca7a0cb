// The damage is written by hand so it is the same on every run: a cut where the header still
// promises the full length, and overwritten bytes the demuxer trips over.
#include "DamagedMedia.h"

#include "MediaFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives an empty array both when the file cannot be opened and when it is empty; Make treats an
// empty MP3 as failure.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte went out, so a short write counts as failure.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Fills in every path before ffmpeg runs, so after a failure m names files that may not exist; Get
// then swaps it for an empty set.
bool Make(DamagedMedia& m)
{
    const QString d = MediaFixtures::Get().dir + QStringLiteral("/damaged_");
    m.cleanMp3 = d + "clean.mp3";
    m.truncatedMp3 = d + "truncated.mp3";
    m.damagedFlv = d + "overwritten.flv";
    m.gappedFlv = d + "gapped.flv";
    const QString wholeFlv = d + "whole.flv";
    const QString longFlv = d + "long.flv";
    QString err;
    const bool made =
        RunFfmpegForTest({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=10", "-c:a",
                          "libmp3lame", "-b:a", "128k", m.cleanMp3},
                         &err) &&
        RunFfmpegForTest({"-f",   "lavfi", "-i",        "sine=frequency=440:sample_rate=44100:duration=8",
                          "-f",   "lavfi", "-i",        "testsrc=size=160x120:duration=8:rate=10",
                          "-map", "1:v",   "-map",      "0:a",
                          "-c:v", "flv1",  "-c:a",      "libmp3lame",
                          "-b:a", "128k",  "-shortest", wholeFlv},
                         &err) &&
        RunFfmpegForTest({"-f",   "lavfi", "-i",        "sine=frequency=440:sample_rate=44100:duration=30",
                          "-f",   "lavfi", "-i",        "testsrc=size=160x120:duration=30:rate=10",
                          "-map", "1:v",   "-map",      "0:a",
                          "-c:v", "flv1",  "-c:a",      "libmp3lame",
                          "-b:a", "128k",  "-shortest", longFlv},
                         &err);
    if (!made) {
        ADD_FAILURE() << "ffmpeg failed: " << err.toStdString();
        return false;
    }
    const QByteArray mp3 = ReadBytes(m.cleanMp3);
    QByteArray flv = ReadBytes(wholeFlv);
    // With at least 8192 bytes, the 2048 bytes from the middle onwards lie inside the file: at
    // 8192 bytes they are 4096 to 6143.
    if (mp3.isEmpty() || flv.size() < 8192)
        return false;
    for (int i = flv.size() / 2; i < flv.size() / 2 + 2048; ++i)
        flv[i] = char(0xFF);
    // The demuxer finds its way past the cut; the timestamps run on, the audio in between is gone.
    QByteArray gapped = ReadBytes(longFlv);
    // Cuts a sixteenth of the bytes starting at 40 %: a 160000-byte file loses bytes 64000 to
    // 73999.
    gapped.remove(gapped.size() * 4 / 10, gapped.size() / 16);
    // The truncated MP3 keeps the first 40 % of the clean one, e.g. 40000 of 100000 bytes; the &&
    // chain stops at the first write that fails.
    return WriteBytes(m.truncatedMp3, mp3.left(mp3.size() * 4 / 10)) && WriteBytes(m.damagedFlv, flv) &&
           WriteBytes(m.gappedFlv, gapped);
}

} // namespace

const DamagedMedia& DamagedMedia::Get()
{
    // The lambda runs once, on the first call; every later call gets the same object, which is
    // empty when making the files failed.
    static const DamagedMedia media = [] {
        DamagedMedia m;
        if (!Make(m))
            m = DamagedMedia{};
        return m;
    }();
    return media;
}
