// Doubts about a finished encoder run that do not make it a failure: damage the decoder met in the
// source, an output cut short. Read from what the encoder printed; nothing runs again for them.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TEncodingParams;
struct TVideoFileInfo;

/// Damage reports in an encoder's output: how many (repeats included) and the first one.
struct TDecodeProblems
{
    int count = 0;
    QString first;
};

TDecodeProblems FindDecodeProblems(const QStringList& lines);

/// The length of what the encoder wrote, from its last progress time; -1 when it printed none.
qint64 WrittenLengthMs(const QStringList& lines);

/// The length the output should have: the source's audio (the chosen track's, else the file's)
/// from the range or chapter start to its end or the file's end. 0 when the source's length is
/// unknown or only a guess from the bitrate (ffmpeg says so while reading it).
qint64 ExpectedLengthMs(const TEncodingParams& ep, const TVideoFileInfo& info, int audioTrackNo,
                        const QStringList& lines);

/// More than a second and more than a hundredth of the expected length is missing.
bool CutShort(qint64 expectedMs, qint64 writtenMs);

/// The warnings of a row's run, one log text each, empty for a clean run. readMs is the written
/// file's own length when it was read again (-1: not read): damage in the middle of a source leaves
/// gaps that the progress time runs over.
QStringList RunWarnings(const QStringList& lines, qint64 expectedMs, int rowNo, const QString& input,
                        qint64 readMs = -1);
