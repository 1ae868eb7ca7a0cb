// The conversion job saved as a script: a Windows batch file or a POSIX shell script.
#pragma once

#include "job/CommandLine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TBatchScriptKind {
    Bat, ///< cmd.exe batch file: UTF-8 without BOM, CR LF, code page 65001
    Sh,  ///< POSIX shell script: UTF-8, LF, every path single-quoted
};

/// ".bat" and ".cmd" (any case) give a batch file; anything else a shell script.
TBatchScriptKind BatchScriptKindForFile(const QString& path);

/// The script lines of one conversion run, in the order the driver produces them. Every command is
/// rendered from its argument list, quoted for the script's interpreter, so no file name can run
/// code or split into other arguments.
class BatchScript
{
  public:
    explicit BatchScript(TBatchScriptKind kind = TBatchScriptKind::Sh);

    /// The opening lines ("@echo off", "chcp 65001", "rem UTF-8 encoding", empty).
    void AddHeader();
    /// The line that names the encoder (set ffmpeg="FF").
    void AddEncoderLine(const QString& ffmpegPath);
    /// "rem //////// file N " and 93 slashes.
    void AddFileComment(int fileNo);
    /// A comment line of its own ("rem text" / "# text"); the text is fixed, never a file name.
    void AddComment(const QString& text);
    /// The encoder run with these arguments. A batch file cannot hold a line break inside an
    /// argument: such a command is refused (false) and the script can no longer be saved.
    bool AddCommand(const CommandLine& args);
    /// Creates the folder when it is missing (a kept sub-folder of the output folder), so the
    /// script still runs where the folder was never made. A batch file refuses a line break in it.
    void AddMakeFolder(const QString& folder);
    /// An empty line and the pause at the end.
    void AddPause();

    TBatchScriptKind Kind() const { return m_kind; }
    const QStringList& Lines() const { return m_lines; }
    /// The file contents: UTF-8 without byte-order mark, each line ended by CR LF (batch) or LF.
    QByteArray ToBytes() const;
    /// Writes the file (a shell script also becomes executable). False with the reason in *error
    /// when the file cannot be written or a command was refused.
    bool SaveToFile(const QString& path, QString* error = nullptr) const;

  private:
    TBatchScriptKind m_kind;
    QStringList m_lines;
    QString m_refused; // why a command could not become a line
};
