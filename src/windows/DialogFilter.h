// File dialog filters from the language texts ("File list (*.LST)") in the form Qt matches.
#pragma once

#include <QString>

/// The caption with its patterns lower-cased and blank-separated: "File list (*.lst)".
QString DialogFilter(const QString& caption);
