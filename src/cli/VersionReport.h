// What -version prints: the program, the tools it would use and their versions, where settings live.
#pragma once

#include <QString>

struct AppSession;

/// The version report of a started session (its settings read, its parameters applied).
QString VersionReport(const AppSession& session);
