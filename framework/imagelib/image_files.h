#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/util/pixel_array.h"

// Every image the program shows starts here: a file decoded into plain 32-bit pixels, which the
// caller copies into a drawable image. Files are found through gPakInterface, so an image in the
// data archive wins over one on disk.
namespace ImageLib
{

// A decoded image file: width * height pixels 0xAARRGGBB, rows top to bottom, without gaps.
class Image
{
public:
    // The pixels start transparent black.
    Image(int imageWidth, int imageHeight);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    int width = 0;
    int height = 0;
    // With the guard word after the last pixel, so that a drawable image can take the block.
    Tavo::PixelArray pixels;
};

// Loads name, with or without its extension (".png", ".jpg", ".gif" and ".tga" are tried in that
// order when it has none). With lookForAlpha the alpha channel comes from a companion "_name" or
// "name_" when one exists; a companion alone gives an image of gImageAlphaColour. Null when no
// file loads.
std::unique_ptr<Image> GetImage(const std::string& name, bool lookForAlpha);

// The loaders behind GetImage, each for a full file name; null when the file is missing or does
// not decode.
std::unique_ptr<Image> GetPNGImage(const std::string& fileName);
std::unique_ptr<Image> GetJPEGImage(const std::string& fileName);
std::unique_ptr<Image> GetGIFImage(const std::string& fileName);
std::unique_ptr<Image> GetTGAImage(const std::string& fileName);

// Whether GetImage could find a file for name.
bool ImageFileExists(const std::string& name);
// Whether the file opens through gPakInterface: an archive entry, or a file on disk, found as the
// open finds it (relative names under the resource folder, letter case retried). Folders found
// missing are remembered, so later names in them cost no file-system query.
bool FileExists(const std::string& fileName);

// The colour (0x00RRGGBB) of an image that exists only as an alpha companion. The resource manager
// sets it around one load and puts back 0xFFFFFF. Per thread: the main thread and the loading
// thread load images at the same time, each for its own resource.
extern thread_local uint32_t gImageAlphaColour;

// gImageAlphaColour holds a colour for exactly one load, whatever leaves it.
class ScopedAlphaColour
{
public:
    explicit ScopedAlphaColour(uint32_t colour) : mPrevious(gImageAlphaColour) { gImageAlphaColour = colour; }
    ~ScopedAlphaColour() { gImageAlphaColour = mPrevious; }
    ScopedAlphaColour(const ScopedAlphaColour&) = delete;
    ScopedAlphaColour& operator=(const ScopedAlphaColour&) = delete;

private:
    uint32_t mPrevious;
};

} // namespace ImageLib
