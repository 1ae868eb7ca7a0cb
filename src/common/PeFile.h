// Reads the headers of a Windows executable or library (PE): its bit width, kind and machine.
#pragma once

#include <QIODevice>
#include <QString>

/// What the headers of a file say about it as a Windows program.
enum class TBinaryVerdict {
    NotBinary, ///< not this kind of executable at all (no "Binary type" line)
    Valid,     ///< headers complete and consistent
    Damaged,   ///< claims to be one but its headers are cut or point past the end ("unknown")
};

/// The PE header reader. Set FileName and call ReadFileInfo, or hand it any readable device.
class TPeFile
{
  public:
    /// The Windows loader takes no more sections than this; a larger count is a lie.
    static constexpr int kMaxSections = 96;

    QString FileName;

    TBinaryVerdict Verdict = TBinaryVerdict::NotBinary;
    bool IsValidPeFile = false;
    int Bits = 0;                   ///< 16, 32, 64, or 0 when the optional header's magic is unknown
    QString InfoStr;                ///< "Executable / Win PE32+ / AMD64"
    QString OptionalHeaderMagicStr; ///< "PE32", "PE32+" or empty
    quint16 Machine = 0;
    quint16 NumberOfSections = 0;
    quint16 Characteristics = 0;

    /// Reads FileName; a missing or unreadable file is not valid.
    void ReadFileInfo();
    /// Reads the headers from an open device (a file, or bytes in a QBuffer).
    void ReadFrom(QIODevice& device);

  private:
    void Reset();
};

/// The name of a COFF Machine value ("AMD64", "Intel 386", "UNKNOWN (4660)").
QString PeMachineName(quint16 machine);
