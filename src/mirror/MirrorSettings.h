// The fingerprint of what shapes a mirror's outputs: a change of it converts every file again.
#pragma once

#include <QString>

struct TConversionJob;

/// A short hash over the encoder settings, the tags written, the kept file times and the name
/// pattern; nothing that only decides how the run goes (jobs, checks, where tools are).
QString MirrorSettingsHash(const TConversionJob& job);
