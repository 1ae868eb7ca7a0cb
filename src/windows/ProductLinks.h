// The product's own web addresses as the build names them, shared by the main window and About.
#pragma once

#include <QString>

/// The addresses the links lead to; an empty one hides its link.
struct TProductLinks
{
    QString homePage;
    QString donation;
    QString facebook;
    QString twitter;
};

/// The addresses this build names (one build option each, see CMakeLists.txt).
TProductLinks BuiltProductLinks();
