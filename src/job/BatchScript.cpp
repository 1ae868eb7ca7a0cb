// The conversion job saved as a script: a Windows batch file or a POSIX shell script.
#include "job/BatchScript.h"

#include "common/FileReplace.h"

#include <QFile>

namespace {

// The file-number label is followed by this many slashes to make a ruled comment line.
constexpr int kCommentSlashes = 93;

// Batch files use the cmd rules; shell scripts single-quote, which leaves every character inside
// literal.
TQuoting QuotingOf(TBatchScriptKind kind)
{
    return kind == TBatchScriptKind::Bat ? TQuoting::Cmd : TQuoting::PosixSingle;
}

} // namespace

TBatchScriptKind BatchScriptKindForFile(const QString& path)
{
    // Trimmed and lower-cased first, so "Run.CMD " still counts as a batch file.
    const QString lower = path.trimmed().toLower();
    if (lower.endsWith(QStringLiteral(".bat")) || lower.endsWith(QStringLiteral(".cmd")))
        return TBatchScriptKind::Bat;
    return TBatchScriptKind::Sh;
}

BatchScript::BatchScript(TBatchScriptKind kind) : m_kind(kind) {}

void BatchScript::AddHeader()
{
    if (m_kind == TBatchScriptKind::Bat) {
        // chcp 65001 switches the console to UTF-8, matching the UTF-8 bytes ToBytes writes for
        // file names.
        m_lines << QStringLiteral("@echo off") << QStringLiteral("chcp 65001")
                << QStringLiteral("rem UTF-8 encoding") << QString();
        return;
    }
    m_lines << QStringLiteral("#!/bin/sh") << QStringLiteral("# UTF-8 encoding") << QString();
}

void BatchScript::AddEncoderLine(const QString& ffmpegPath)
{
    // The line is still added when the path holds a line break; the set m_refused is what stops
    // SaveToFile from writing such a script.
    const QString quoted = QuoteArgument(ffmpegPath, QuotingOf(m_kind));
    if (m_kind == TBatchScriptKind::Bat &&
        (ffmpegPath.contains(QChar('\n')) || ffmpegPath.contains(QChar('\r'))))
        m_refused = QStringLiteral("The encoder path holds a line break, which a batch file cannot hold.");
    // Commands refer to this variable (%ffmpeg% or "$ffmpeg"), so this line must come before any
    // AddCommand line.
    m_lines << (m_kind == TBatchScriptKind::Bat ? QStringLiteral("set ffmpeg=") : QStringLiteral("ffmpeg=")) +
                   quoted;
}

void BatchScript::AddFileComment(int fileNo)
{
    AddComment(QStringLiteral("//////// file ") + QString::number(fileNo) + QChar(' ') +
               QString(kCommentSlashes, QChar('/')));
}

void BatchScript::AddComment(const QString& text)
{
    m_lines << (m_kind == TBatchScriptKind::Bat ? QStringLiteral("rem ") : QStringLiteral("# ")) + text;
}

bool BatchScript::AddCommand(const CommandLine& args)
{
    if (m_kind == TBatchScriptKind::Bat) {
        // The refused command adds no line, and each refusal overwrites m_refused, so only the
        // latest reason reaches SaveToFile.
        if (args.HasLineBreakInValues()) {
            m_refused = QStringLiteral("A file name holds a line break, which a batch file cannot hold.");
            return false;
        }
        m_lines << QStringLiteral("%ffmpeg% ") + args.Render(TQuoting::Cmd);
        return true;
    }
    // $ffmpeg is expanded inside double quotes, so an encoder path with blanks stays one word.
    m_lines << QStringLiteral("\"$ffmpeg\" ") + args.Render(TQuoting::PosixSingle);
    return true;
}

void BatchScript::AddMakeFolder(const QString& folder)
{
    if (m_kind == TBatchScriptKind::Sh) {
        // "--" ends mkdir's options, so a folder whose name starts with "-" is not read as one.
        m_lines << QStringLiteral("mkdir -p -- ") + QuoteArgument(folder, TQuoting::PosixSingle);
        return;
    }
    if (folder.contains(QChar('\n')) || folder.contains(QChar('\r'))) {
        m_refused = QStringLiteral("A folder name holds a line break, which a batch file cannot hold.");
        return;
    }
    const QString quoted = QuoteArgument(folder, TQuoting::Cmd);
    // The "if not exist" guard keeps md from failing on a folder that is already there when the
    // script runs.
    m_lines << QStringLiteral("if not exist ") + quoted + QStringLiteral(" md ") + quoted;
}

void BatchScript::AddPause()
{
    m_lines << QString();
    if (m_kind == TBatchScriptKind::Bat)
        m_lines << QStringLiteral("pause");
    else
        m_lines << QStringLiteral("printf 'Press Enter to continue . . . '; read -r answer || true");
}

QByteArray BatchScript::ToBytes() const
{
    // CR LF for batch files, LF for shell scripts, added after every line including the last.
    const QByteArray eol = m_kind == TBatchScriptKind::Bat ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray bytes;
    for (const QString& line : m_lines)
        bytes += line.toUtf8() + eol;
    return bytes;
}

bool BatchScript::SaveToFile(const QString& path, QString* error) const
{
    // A refusal is checked before anything is written, so no partial script reaches the disk.
    if (!m_refused.isEmpty()) {
        if (error)
            *error = m_refused;
        return false;
    }
    if (!WriteFileReplacing(path, ToBytes(), error))
        return false;
    // Execute bits are added to the existing permissions only after a successful write; a failure
    // to set them is not reported.
    if (m_kind == TBatchScriptKind::Sh)
        QFile::setPermissions(path,
                              QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}
