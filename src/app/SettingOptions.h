// Settings given on the command line for one run: each "-name=value" parameter mapped onto a field
// of the encoder, output and metadata settings, over what the settings file and a profile said.
#pragma once

#include "job/EncoderSettings.h"
#include "job/OutputSettings.h"
#include "job/TagSettings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

/// The settings a run's parameters can change.
struct RunSettings
{
    EncoderSettings encoder;
    OutputSettings output;
    TagSettings tags;
    bool splitChapters = true;
    QString cueEncoding; // CUE sheets not in UTF-8 (empty: the system's code page)
};

/// One setting option as -help shows it.
struct SettingOptionHelp
{
    QString name;    ///< "-format"
    QString values;  ///< "mp3|wav|copy"
    QString meaning; ///< one line
};

/// The setting options of one command line, in their order; a later one of the same name wins.
class SettingOptions
{
  public:
    /// Takes one parameter when it is a setting option ("-name=value", the name in any letter
    /// case) and returns true; a value the option does not accept adds one line to Errors(), naming
    /// the parameter and what it accepts. False for every other parameter.
    bool Take(const QString& param);
    const QStringList& Errors() const { return m_errors; }
    bool IsEmpty() const { return m_setters.empty(); }

    /// Puts the taken values into the settings. Besides the named fields: a preset without a
    /// bitrate mode selects the VBR mode, a bitrate without one leaves the VBR mode for CBR; each
    /// tag field and the cover given is marked to go over the tags of the tag mode; a track number or
    /// count turns auto numbering off unless that was given too. Applying twice gives the same result.
    void ApplyTo(RunSettings& settings) const;
    /// The option (its name without "-") was taken.
    bool Given(const char* name) const { return m_given.contains(QString::fromLatin1(name)); }

    /// Every setting option, in the order -help lists them.
    static QList<SettingOptionHelp> Help();

  private:
    std::vector<std::function<void(RunSettings&)>> m_setters;
    QSet<QString> m_given; // lower-case names of the options taken without error
    QStringList m_errors;
};

/// A time of the range as given on the command line: seconds ("90", "12.5"), "M:SS" or
/// "H:MM:SS", with up to three decimals, at most 10:59:59.999. False for anything else.
bool ParseRangeTime(const QString& text, TimeRangePoint& point);
