// Whether an encoder run gave a usable output, judged from what ffmpeg printed and the file's size.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

enum class TEncoderFailure {
    None,
    DiskFull,       ///< "No space left on device", a file-size limit or quota
    AccessDenied,   ///< permission denied or a read-only file system
    WriteFailed,    ///< another error while writing or closing the output
    NoAudioStream,  ///< the input has no audio stream to take
    NothingWritten, ///< the run ended without one audio frame in the output
    Damaged,        ///< a non-zero exit code with no better reason
    Undecodable,    ///< the written file did not decode cleanly when checked
};

struct TEncoderVerdict
{
    TEncoderFailure failure = TEncoderFailure::None;
    bool Ok() const { return failure == TEncoderFailure::None; }
};

/// What the run tells about its output. `lines` are the encoder's unfiltered output lines;
/// `outputSize` is the size of the file it wrote (0 when missing); `inputHasAudio` is false when the
/// row's analysis found streams but no audio among them (a failure is then put down to that). A run counts as
/// good only when it ended with code 0, reported no write error, closed with its statistics showing audio,
/// and left a non-empty file. A run whose logging was turned down by the user's own arguments (`quietLog`) is
/// judged by code and size alone.
TEncoderVerdict JudgeEncoderRun(quint32 exitCode, const QStringList& lines, qint64 outputSize,
                                bool inputHasAudio, bool quietLog = false);

/// The first line of the error log entry for a failed row ("File no 3 "…" is probably damaged!").
QString EncoderFailureText(TEncoderFailure failure, int rowNo, const QString& input);
