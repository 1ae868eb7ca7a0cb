// The keys of the settings file "Vorcasta.ini" as one table: each row reads and writes one key.
#pragma once

#include "app/SettingsFile.h"
#include "common/IniFile.h"

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

/// What the keys of [MAIN] are read into.
struct MainKeysInto
{
    TAppParams& params;
    AppSettings& settings;
    EncoderSettings& encoder;
    SettingsFollowUp& next; ///< what start-up applies once the whole file is read
    QString iniName;        ///< a relative output folder is taken from the file's own folder
    QRect screen;           ///< the window's bounds are kept on it
};

/// What the keys of [MAIN] are written from.
struct MainKeysFrom
{
    const TAppParams& params;
    const AppSettings& settings;
    const EncoderSettings& encoder;
};

/// What the keys of [PROGRESS] are read into.
struct ProgressKeysInto
{
    ProgressWindowSettings& progress;
    QRect screen; ///< the window's width is kept on it
};

/// What the keys of [PROGRESS] are written from.
struct ProgressKeysFrom
{
    const ProgressWindowSettings& progress;
};

/// One key of the file: how it is read and how it is written, side by side. A missing or malformed
/// value leaves the field as it was, unless the row says otherwise.
template <typename Into, typename From> struct SettingsKey
{
    QString section;
    QString name;
    std::function<void(const IniFile&, const SettingsKey&, const Into&)> read; ///< empty: never read
    std::function<void(IniFile&, const SettingsKey&, const From&)> write;      ///< empty: never written
};

using MainSettingsKey = SettingsKey<MainKeysInto, MainKeysFrom>;
using ProgressSettingsKey = SettingsKey<ProgressKeysInto, ProgressKeysFrom>;

/// [MAIN]: the keys that are only read (hand-edited ones and the tool paths) first, then the
/// written ones in the order a new file holds them, the file list's columns last.
const std::vector<MainSettingsKey>& MainSettingsKeys();
/// [PROGRESS]: the progress window's keys in the order a new file holds them.
const std::vector<ProgressSettingsKey>& ProgressSettingsKeys();

/// Reads the keys of the table that are read, in the table's order.
template <typename Into, typename From>
void ReadSettingsKeys(const std::vector<SettingsKey<Into, From>>& keys, const IniFile& ini, const Into& into)
{
    for (const SettingsKey<Into, From>& key : keys)
        if (key.read)
            key.read(ini, key, into);
}

/// Writes the keys of the table that are written, in the table's order.
template <typename Into, typename From>
void WriteSettingsKeys(const std::vector<SettingsKey<Into, From>>& keys, IniFile& ini, const From& from)
{
    for (const SettingsKey<Into, From>& key : keys)
        if (key.write)
            key.write(ini, key, from);
}
