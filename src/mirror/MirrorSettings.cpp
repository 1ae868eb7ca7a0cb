// The fingerprint of what shapes a mirror's outputs: a change of it converts every file again.
#include "mirror/MirrorSettings.h"

#include "job/ConversionJob.h"
#include "profiles/Profile.h"

#include <QCryptographicHash>
#include <QStringList>

// The hash covers every setting listed here. A change to any of these values, or to their order,
// gives a new fingerprint and so converts every mirrored file again.
QString MirrorSettingsHash(const TConversionJob& job)
{
    const TagSettings& t = job.tags;
    QStringList parts;
    parts << ProfileKeys(job.encoder).ToText() << QString::number(job.encoder.audioTrackNo)
          << QString::number(t.tagMode) << t.artist << t.album << t.title << t.year << t.trackNo
          << t.trackCount << t.genre << t.comment << QString::number(t.autoNumbering)
          << QString::number(t.addEncoderInfo) << QString::number(t.mp3TagsToWrite)
          << QString::number(t.aacTagsToWrite) << t.coverFile << QString::number(t.overrides)
          << QString::number(job.keepFileDates) << job.output.namePattern;
    // The 0x1F unit separator goes between values, unlike a plain concatenation, so that "ab"
    // followed by "c" does not join into the same text as "a" followed by "bc".
    const QByteArray text = parts.join(QChar('\x1f')).toUtf8();
    // Only the first 32 hex digits of the SHA-256 are kept. That is 128 bits, a short string to
    // store in each record.
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(32));
}
