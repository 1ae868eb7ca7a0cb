// The text of the command-line view: the encoder and its arguments for the selected file.
#pragma once

#include "job/CommandLine.h"

#include <QString>

struct EncoderSettings;
struct TEncodingParams;
struct TFileRow;
struct TVideoFileInfo;
class ToolLocator;

inline constexpr const char* kInputFilePlaceholder = "<input_file>";
inline constexpr const char* kOutputFilePlaceholder = "<output_file>";

/// The view text for a finished build whose fOut is the output placeholder: the encoder in quotes,
/// a blank, the arguments (extract fallback applied, runs of three blanks made one) and the output
/// placeholder turned into "output_file" with the extension of the analysed file.
QString CmdLineViewText(const TEncodingParams& ep, const EncoderSettings& settings,
                        const TVideoFileInfo& currentFileInfo, TQuoting quoting = NativeDisplayQuoting());

/// The command the conversion runs for a row: the same builds in the same order (no row, then the
/// row) with the row's input and the output path the conversion chose, the extract fallback applied.
/// A chapter row yields its own range of the file.
QString RowCommandText(const EncoderSettings& settings, const TFileRow& row, const TVideoFileInfo& rowInfo,
                       const QString& outputPath, const ToolLocator& tools,
                       TQuoting quoting = NativeDisplayQuoting());

/// The whole refresh: a build with both placeholders and no row, then, when a row is selected (its
/// file analysed into selectedInfo by the caller), a build for that row's file. Returns the text.
QString BuildCmdLineView(const EncoderSettings& settings, const TFileRow* selectedRow,
                         const TVideoFileInfo& selectedInfo, const ToolLocator& tools,
                         TQuoting quoting = NativeDisplayQuoting());
