// Running processes: executable path, direct children, forced end (used to stop encoder children).
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/// Full path of the process's executable, empty when it cannot be determined.
QString GetProcessFileName(qint64 pid);
/// Ids of the direct children of the process.
QList<qint64> ChildProcessIds(qint64 parentPid);
/// Ends the process at once (SIGKILL). Refuses ids <= 0 and this process itself.
bool KillProcess(qint64 pid);
