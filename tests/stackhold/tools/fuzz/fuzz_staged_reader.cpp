// libFuzzer entry: the staged import's block cutting, structure check,
// mapping and delimited items over arbitrary bytes.
#include "read_and_map.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const folivar::tools::MarcCodeMap codes(folivar::test::fuzzCodeTable());
    folivar::test::readAndMapStaged(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), codes);
    return 0;
}
