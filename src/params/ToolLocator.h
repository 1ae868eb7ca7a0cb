// Where the four external tools are: looked up afresh at each use, without writing anything.
#pragma once

#include "params/Types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class VerFileListing;

enum class TTool { FFmpeg, FFplay, FFprobe, MediaInfo };

/// Looks a tool up through the program's chain: the configured path (relative to the current
/// directory), the default path under ToolsDir, the version files beside the program folder, and
/// only then the system's copy (PATH; for MediaInfo the system library folders). Every call looks
/// again, so a tool installed or removed while the program runs is seen at its next use.
///
/// The locator holds a snapshot of the record's tool settings and shares the record's listing of
/// version files; its calls are const and may run on several threads at once.
class ToolLocator
{
  public:
    explicit ToolLocator(const TAppParams& params);

    /// Full path of an existing file, or empty when the tool is nowhere.
    QString Locate(TTool tool) const;
    /// The program's own chain without the system's copy: the path the record keeps for the tool.
    QString LocateOwn(TTool tool) const;

    QString GetFFmpegExe() const { return Locate(TTool::FFmpeg); }
    QString GetFFplayExe() const { return Locate(TTool::FFplay); }
    QString GetFFprobeExe() const { return Locate(TTool::FFprobe); }
    QString GetMediaInfoDll() const { return Locate(TTool::MediaInfo); }

  private:
    std::array<QString, 4> m_configured;
    QString m_toolsDir;
    std::shared_ptr<const VerFileListing> m_verFiles;
};

/// Where the system keeps shared libraries, in the order they are looked at (empty on Windows).
QStringList SystemLibraryFolders();

/// The record's configured path of a tool (ffmpeg, ffplay, ffprobe, MediaInfoDll).
QString& ConfiguredToolPath(TAppParams& params, TTool tool);

/// Start-up and the settings file keep what the program's own chain finds in the record's fields.
void StoreOwnToolPath(TAppParams& params, TTool tool);
