// Mounts arbitrary archive bytes and reads back entries with every operation.
#include <cstring>

#include "framework/files/pak_interface.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PakInterface pak;
    pak.MountPakBytes(std::vector<uint8_t>(data, data + size), "main.pak");

    // Names the seed archives use, in other spellings. Names missing from the archive fall through
    // to the disk, where none of them exists.
    static const char* const kNames[] = {"a.txt", "DATA/ONE.TXT", "data\\one.txt", "two.bin", "x/../dup", "empty", ""};
    for (const char* name : kNames)
    {
        PakFileHandle* handle = pak.FOpen(name, "rb");
        if (handle == nullptr)
            continue;
        char buffer[64];
        pak.FSeek(handle, 0, SEEK_END);
        int32_t length = pak.FTell(handle);
        pak.FSeek(handle, -3, SEEK_CUR);
        pak.FRead(buffer, 2, 3, handle);
        pak.FSeek(handle, length / 2, SEEK_SET);
        pak.UnGetC('x', handle);
        while (pak.FGets(buffer, sizeof buffer, handle) != nullptr)
        {
        }
        pak.FSeek(handle, 0, SEEK_SET);
        while (pak.FGetC(handle) != -1)
        {
        }
        pak.FEof(handle);
        pak.FClose(handle);
    }
    return 0;
}
