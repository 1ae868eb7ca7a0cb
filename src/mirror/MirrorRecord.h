// One source file of a mirror as the state database keeps it.
#pragma once

#include <QString>
#include <QtGlobal>

enum class TMirrorOutcome {
    Done,    ///< converted (or adopted): output holds the file made of this source
    Failed,  ///< the last attempt failed; the next run tries again
    Pending, ///< a conversion was under way; output is the name it claimed (may be empty)
};

struct TMirrorRecord
{
    QString source;   ///< path below the source folder
    qint64 size = 0;  ///< of the source, when it was converted
    qint64 mtime = 0; ///< of the source, ms since the epoch
    QString settings; ///< hash of the settings that shaped the output
    QString output;   ///< path below the target folder; empty: none
    TMirrorOutcome outcome = TMirrorOutcome::Pending;
    qint64 started = 0; ///< Pending: when the conversion began, ms since the epoch

    bool operator==(const TMirrorRecord&) const = default;
};
