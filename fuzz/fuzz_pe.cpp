// Fuzz target: the PE (Windows executable) header reader.
#include "FuzzInput.h"
#include "common/PeFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TPeFile file;
    file.ReadFrom(buffer);
    // The Valid verdict and IsValidPeFile must agree. On a valid file Bits may also be 0, and the
    // section count stays within kMaxSections.
    const bool valid = file.Verdict == TBinaryVerdict::Valid;
    FuzzCheck(valid == file.IsValidPeFile);
    FuzzCheck(!valid || file.Bits == 0 || file.Bits == 32 || file.Bits == 64);
    FuzzCheck(!valid || file.NumberOfSections <= TPeFile::kMaxSections);
    return 0;
}
