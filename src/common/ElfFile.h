// Reads the headers of a Linux executable or library (ELF): its bit width, kind, machine and the
// shared libraries it asks the loader for.
#pragma once

#include "common/PeFile.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

/// The ELF header reader. Set FileName and call ReadFileInfo, or hand it any readable device.
class TElfFile
{
  public:
    /// Far above what real programs carry (a dozen program headers, a few dozen libraries); a larger
    /// count is a lie, and refusing it bounds the work a hostile file can cause.
    static constexpr int kMaxProgramHeaders = 1024;
    static constexpr int kMaxSections = 0xFF00; // counts from here on are stored elsewhere
    static constexpr int kMaxDynamicEntries = 65536;
    static constexpr int kMaxNeeded = 1024;
    static constexpr qint64 kMaxStringTable = 16 * 1024 * 1024;

    QString FileName;

    TBinaryVerdict Verdict = TBinaryVerdict::NotBinary;
    bool IsValidElfFile = false;
    int Bits = 0; ///< 32 or 64
    bool BigEndian = false;
    quint16 Type = 0;            ///< e_type: 1 object, 2 executable, 3 shared object, 4 core
    quint16 Machine = 0;         ///< e_machine
    bool HasInterpreter = false; ///< a program the loader starts (also a position-independent one)
    QString InfoStr;             ///< "Executable / ELF64 / AMD64"
    QStringList Needed;          ///< the DT_NEEDED library names, in the file's order

    /// Reads FileName; a missing or unreadable file is not valid.
    void ReadFileInfo();
    /// Reads the headers from an open device (a file, or bytes in a QBuffer).
    void ReadFrom(QIODevice& device);

  private:
    void Reset();
};

/// The name of an ELF e_machine value ("AMD64", "ARM64", "UNKNOWN (4660)").
QString ElfMachineName(quint16 machine);
