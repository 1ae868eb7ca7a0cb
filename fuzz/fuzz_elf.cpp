// Fuzz target: the ELF (Linux executable) header reader and its list of needed libraries.
#include "FuzzInput.h"
#include "common/ElfFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TElfFile file;
    file.ReadFrom(buffer);
    const bool valid = file.Verdict == TBinaryVerdict::Valid;
    FuzzCheck(valid == file.IsValidElfFile);
    FuzzCheck(!valid || file.Bits == 32 || file.Bits == 64);
    FuzzCheck(valid || file.Needed.isEmpty());
    FuzzCheck(file.Needed.size() <= TElfFile::kMaxNeeded);
    return 0;
}
