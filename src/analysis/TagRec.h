// The common audio tags of one file as plain text, and the tag kinds a file can carry.
#pragma once

#include <QByteArray>
#include <QString>

/// The ten common tags, all as text (also the year and the track numbers).
struct TTagRec
{
    QString Artist;
    QString Album;
    QString Title;
    QString Genre;
    QString Year;
    QString Comment;
    QString TrackNo;
    QString TrackCount;
    QString EncodedBy;
    QString EncoderSettings;
    /// Cover pictures held elsewhere (not owned, never read or written by the tag operations).
    const QByteArray* CoverJpg = nullptr;
    const QByteArray* CoverPng = nullptr;
};

/// Tag kinds. `ttAutomatic` means the kind (or kinds) that belong to the file's format.
enum TTagType { ttNone, ttAutomatic, ttAPEv2, ttFlac, ttID3v1, ttID3v2, ttMP4, ttOpusVorbis, ttWAV, ttWMA };

/// Empties the ten text fields and drops both picture references.
void ClearTagRec(TTagRec& tags);
