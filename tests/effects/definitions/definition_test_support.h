/*
 * Stands in for the services that definition loading reaches through globals: image and font
 * lookup, the effects host, and the folders data is read from. FakeResources and FakeHost put
 * themselves in their global slot when constructed and set it to null when destroyed, without
 * restoring an earlier object, so at most one of each may live at a time. DefinitionFolders points
 * the folder globals at temporary folders. Tests set the public members to steer a load and read
 * them afterwards to see what was asked for.
 */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "effects/core/effects_host.h"
#include "effects/definitions/definition_resources.h"
#include "framework/graphics/font.h"
#include "framework/graphics/image.h"
#include "framework/util/paths.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace DefinitionTest
{

// Measures all text as zero wide and draws nothing, so tests can tell fonts apart only by address.
// Duplicate returns a new heap object that the caller must free.
class FakeFont : public Tavo::_Font
{
public:
    int StringWidth(std::string_view) override { return 0; }
    int CharWidth(int) override { return 0; }
    int CharWidthKern(int, int) override { return 0; }
    void DrawString(Tavo::Graphics*, int, int, std::string_view, const Tavo::Color&) override {}
    Tavo::_Font* Duplicate() const override { return new FakeFont; }
};

// Image and font resources for definitions, installed for the object's lifetime: images by id,
// files that load (a file asked for is recorded, and one that loads is registered under the id),
// and fonts by id.
class FakeResources : public DefinitionResources
{
public:
    FakeResources() { SetDefinitionResources(this); }
    ~FakeResources() override { SetDefinitionResources(nullptr); }
    FakeResources(const FakeResources&) = delete;
    FakeResources& operator=(const FakeResources&) = delete;

    Tavo::Image* AddImage(const std::string& id)
    {
        // A deque keeps its elements in place when it grows at the end, so the pointers handed out
        // and held in mImageIds stay valid. Adding an id twice repoints the id; the earlier image
        // stays alive but is no longer found.
        Tavo::Image* image = &mImages.emplace_back();
        mImageIds[id] = image;
        return image;
    }
    void AddImageFile(const std::string& fileName) { mFiles.insert(fileName); }
    Tavo::_Font* AddFont(const std::string& id)
    {
        Tavo::_Font* font = &mFonts.emplace_back();
        mFontIds[id] = font;
        return font;
    }

    Tavo::Image* FindImage(const std::string& id) override
    {
        auto found = mImageIds.find(id);
        return found == mImageIds.end() ? nullptr : found->second;
    }
    Tavo::Image* LoadImageFile(const std::string& id, const std::string& fileName) override
    {
        // Recorded before the check, so names that fail to load appear in mTriedFiles too, in the
        // order they were asked for.
        mTriedFiles.push_back(fileName);
        if (mFiles.count(fileName) == 0)
            return nullptr;
        // An id that is already registered keeps its image and is not added to mSanded; only an
        // image created here is.
        if (Tavo::Image* registered = FindImage(id))
            return registered;
        Tavo::Image* image = AddImage(id);
        mSanded.insert(image);
        return image;
    }
    Tavo::_Font* FindFont(const std::string& id) override
    {
        auto found = mFontIds.find(id);
        return found == mFontIds.end() ? nullptr : found->second;
    }
    bool FindImageId(const Tavo::Image* image, std::string& id) override
    {
        // Searches by address, and writes id only on a match.
        for (const auto& [name, registered] : mImageIds)
            if (registered == image)
                return (id = name, true);
        return false;
    }
    bool FindFontId(const Tavo::_Font* font, std::string& id) override
    {
        for (const auto& [name, registered] : mFontIds)
            if (registered == font)
                return (id = name, true);
        return false;
    }

    std::vector<std::string> mTriedFiles;
    std::set<const Tavo::Image*> mSanded;

private:
    std::deque<Tavo::Image> mImages;
    std::deque<FakeFont> mFonts;
    std::map<std::string, Tavo::Image*> mImageIds;
    std::map<std::string, Tavo::_Font*> mFontIds;
    std::set<std::string> mFiles;
};

// An effects host installed for the object's lifetime whose counter (1000 ticks a second) gives
// the queued values one per reading, then keeps the last.
class FakeHost : public EffectsHost
{
public:
    FakeHost() { SetEffectsHost(this); }
    ~FakeHost() override { SetEffectsHost(nullptr); }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::string GetAppStateString() const override { return "SCENE_TEST"; }
    bool HasUsedCheats() const override { return mCheats; }
    bool IsLoadingStopped() const override { return mStopped; }
    bool IsShuttingDown() const override { return mShuttingDown; }
    uint64_t GetCounter() const override
    {
        // With {5000, 5100} the first reading pops 5000, and the second and later ones return 5100
        // because the last value is not popped. An empty queue reads 0. The queue is mutable since
        // this const method consumes it.
        if (mCounter.size() > 1)
        {
            const uint64_t now = mCounter.front();
            mCounter.pop_front();
            return now;
        }
        return mCounter.empty() ? 0 : mCounter.front();
    }
    uint64_t GetCounterFrequency() const override { return 1000; }

    bool mCheats = false;
    bool mStopped = false;
    bool mShuttingDown = false;
    mutable std::deque<uint64_t> mCounter;
};

// Fresh resource and per-user data folders and an empty data file system for the object's
// lifetime; data files are written into the resource folder.
class DefinitionFolders
{
public:
    DefinitionFolders()
    {
        gResourceFolder = mResources.Path() + "/";
        gUserDataFolder = mUser.Path() + "/";
    }

    bool WriteData(const std::string& name, const std::string& bytes) const { return mResources.Write(name, bytes); }
    std::string DataPath(const std::string& name) const { return mResources.Join(name); }
    std::string UserPath(const std::string& name) const { return mUser.Join(name); }
    TestSupport::ScopedPakInterface& Pak() { return mPak; }

private:
    // Declared first, so it is constructed before the constructor body overwrites the folder
    // globals and destroyed after the temporary folders are.
    TestSupport::ScopedAppFolders mSavedFolders;
    TestSupport::ScopedPakInterface mPak;
    TestSupport::TempFolder mResources;
    TestSupport::TempFolder mUser;
};

} // namespace DefinitionTest
