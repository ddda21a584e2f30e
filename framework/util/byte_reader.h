#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Tavo
{

// Reads little-endian values from a span of bytes that came from outside (a file, an archive, a
// recording). Every read says whether it fitted; a read that does not fit returns false and leaves
// both the value and the position untouched, so a reader can stop at the first short read and log
// one line. Lengths and counts are checked against the bytes left before anything is allocated, and
// all position arithmetic is done in 64 bits, so a hostile length can neither wrap nor ask for
// gigabytes.
class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(data == nullptr ? 0 : size) {}
    explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

    size_t Size() const { return mSize; }
    size_t Position() const { return mPosition; }
    size_t Left() const { return mSize - mPosition; }
    bool AtEnd() const { return mPosition >= mSize; }
    // The bytes from the position on; valid while the underlying bytes live.
    const uint8_t* Here() const { return mData + mPosition; }

    // Moves to an absolute position; false (position unchanged) past the end.
    bool Seek(uint64_t position);
    bool Skip(uint64_t count);
    // True when count items of itemSize bytes each still fit (64-bit product, no overflow).
    bool Fits(uint64_t count, uint64_t itemSize = 1) const;

    bool U8(uint8_t& value);
    bool U16(uint16_t& value);
    bool U32(uint32_t& value);
    bool U64(uint64_t& value);
    bool I8(int8_t& value);
    bool I16(int16_t& value);
    bool I32(int32_t& value);
    bool I64(int64_t& value);
    bool F32(float& value);
    bool F64(double& value);

    // count bytes as a view into the input (no copy).
    bool View(uint64_t count, std::span<const uint8_t>& out);
    // count bytes copied out; nothing is allocated when they do not fit.
    bool Bytes(uint64_t count, std::vector<uint8_t>& out);
    bool Bytes(uint64_t count, void* out);
    // length bytes as text, taken as they stand (embedded zeros kept).
    bool String(uint64_t length, std::string& out);
    // A length of 1, 2 or 4 bytes (unsigned), then that many bytes of text. A failed read leaves the
    // position before the length.
    bool String8(std::string& out);
    bool String16(std::string& out);
    bool String32(std::string& out);
    // A 32-bit count of items that each take at least minItemBytes: false when the count is negative
    // as a signed value or the items cannot fit in what is left, so a loop over it cannot run away.
    bool Count32(uint32_t& count, uint64_t minItemBytes);

private:
    template <typename T>
    bool ReadLittle(T& value);
    bool LengthPrefixed(int prefixBytes, std::string& out);

    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
};

} // namespace Tavo
