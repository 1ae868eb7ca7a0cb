// The visual styles: the style sheets of the styles folder, applied to the whole program at once,
// and the platform's own look ("Windows") to fall back on.
#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

class VisualStyles
{
  public:
    /// The platform's own look: no sheet, the platform's palette.
    static const QString kWindowsStyle;

    /// Remembers the program's look as it is now (the platform's) and lists the folder's sheets.
    explicit VisualStyles(const QString& directory);
    /// Puts the platform's look back.
    ~VisualStyles();
    VisualStyles(const VisualStyles&) = delete;
    VisualStyles& operator=(const VisualStyles&) = delete;

    QString Directory() const { return m_directory; }
    /// "Windows" first, then each readable sheet of the folder (its base name), sorted without
    /// regard to case.
    QStringList Names() const { return m_names; }
    /// Lists the folder again.
    void GetStyles();
    /// The name as listed that equals name without regard to case; empty when none does.
    QString FindStyle(const QString& name) const;

    /// Applies the style to every window. A style that is not listed or whose sheet cannot be read
    /// or is broken leaves the platform's look, with one line in the log; false then.
    bool SetStyle(const QString& name);
    /// The style on screen ("Windows" after a fallback).
    QString ActiveStyle() const { return m_active; }

    /// Whether the text reads as a style sheet: UTF-8, rules of "selector { name: value; ... }".
    static bool IsValidSheet(const QByteArray& data);

  private:
    QString SheetPath(const QString& name) const;
    void ApplyPlatformLook();

    QString m_directory;
    QStringList m_names;
    QString m_active = kWindowsStyle;
    QString m_startStyle;
    QPalette m_startPalette;
    QString m_startSheet;
    bool m_sheetBase = false; // the program's base style for the sheets is in use
};
