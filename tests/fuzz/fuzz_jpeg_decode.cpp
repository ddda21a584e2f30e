// Decodes arbitrary bytes as a JPEG file.
#include "tests/fuzz/fuzz_image.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDecodeImage(ImageLib::DecodeJPEGImage, data, size);
}
