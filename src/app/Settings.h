// What the settings file holds besides the encoder panel: window, panels, output, tags, file list.
#pragma once

#include "filelist/ColumnLayout.h"
#include "job/OutputSettings.h"
#include "job/TagSettings.h"
#include "params/Types.h"

#include <QList>
#include <QString>
#include <optional>

/// Where the update check finds the version file unless the settings name another address: the
/// one the build names (an option of its own), empty when it names none.
QString DefaultVersionFileUrl();

/// Expanded state of the five collapsible panels.
struct PanelStates
{
    bool fpOutputExpanded = true;
    bool fpProfileExpanded = true;
    bool fpAudioExpanded = true;
    bool fpAdditionalExpanded = true;
    bool fpTagExpanded = true;
    bool operator==(const PanelStates&) const = default;
};

/// The main window's normal position and size.
struct MainWindowBounds
{
    int left = 0;
    int top = 0;
    int width = 1024;
    int height = 722;
    bool maximized = false;
    bool rightPanelCollapsed = false; // the settings area is folded to its thin bar
    bool operator==(const MainWindowBounds&) const = default;
};

inline constexpr int kMinRowHeight = 12;
inline constexpr int kMaxRowHeight = 50;
inline constexpr int kMinListFontSize = 6;
inline constexpr int kMaxListFontSize = 20;

/// How the file list looks, its column layout included.
struct FileListLayout
{
    bool gridLines = true;
    bool rowIndicator = true;
    bool gridFooter = true;
    int rowHeight = 22;
    bool allowRowMoving = true;
    bool allowColumnMoving = true;
    QString fontName = QStringLiteral("Segoe UI");
    int fontSize = 8;
    QList<TColumnInfo> columns = DefaultColumns(); // one per column, in column order

    static QList<TColumnInfo> DefaultColumns();
    bool operator==(const FileListLayout&) const;
};

/// Header height of the file list for a font size (22 below 14, else 34).
int HeaderHeightForFontSize(int fontSize);

/// The progress window's stored state ([PROGRESS]).
struct ProgressWindowSettings
{
    bool closeAfterConversion = false;
    int left = 0;
    int top = 0;
    int width = 640;
    int height = 480;
    bool operator==(const ProgressWindowSettings&) const = default;
};

/// Everything of the settings file that is not in TAppParams or in the encoder panel. Its defaults
/// are the state of the controls before the settings file is read.
struct AppSettings
{
    bool escExit = false; // read only: the Escape key closes the program
    /// Read only: the update check's version file (https, or http to this machine for tests).
    QString updateCheckUrl = DefaultVersionFileUrl();
    PanelStates panels;
    TagSettings tags; // tagMode, addEncoderInfo, autoNumbering, mp3TagsToWrite, aacTagsToWrite
    OutputSettings output;
    bool keepFileDates = false; // chKeepDates; a conversion takes it into its job
    int jobs = 0;               // rows converted at once; 0: one per processor core
    MainWindowBounds window;
    FileListLayout fileList;
    QString lastDir; // starting folder of the file dialogs
    /// Present when the program has a progress window; [PROGRESS] is written only then.
    std::optional<ProgressWindowSettings> progress;
    /// The style manager's current style when the program has one; StyleName is written only then.
    std::optional<QString> styleManagerStyle;
    bool operator==(const AppSettings&) const = default;
};

// Choice words of the settings file: written as shown, read upper-cased (and trimmed where said).
QString TagModeToIni(TTagMode tagMode);
TTagMode TagModeFromIni(const QString& value);
QString Mp3TagsToIni(TMP3TagsToWrite kinds);
TMP3TagsToWrite Mp3TagsFromIni(const QString& value);
QString AacTagsToIni(TAACTagsToWrite kinds);
TAACTagsToWrite AacTagsFromIni(const QString& value);
QString OutDirModeToIni(int mode);
int OutDirModeFromIni(const QString& value);
QString FileAnalysisToIni(TFileAnalysis analysis);
/// Upper-cased but not trimmed: " quick" is not "QUICK" and gives faFull.
TFileAnalysis FileAnalysisFromIni(const QString& value);
