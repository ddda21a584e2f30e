/*
 * Checks the sample songs both from their bytes and through the game's music player. libopenmpt
 * opens the main song directly to count its channels and orders and to play across the end of each
 * tune, while the fixture loads songs from memory into SDLMusicInterface under a song id. The
 * credits song's length is worked out from its Ogg headers without decoding it. The fixture's
 * tests need an audio device, for which the dummy driver will do.
 */
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/sdl_music_interface.h"
#include "framework/audio/sdl_sound_manager.h"
#include "tests/support/fake_sound_host.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{

struct ModuleDeleter
{
    // unique_ptr calls this only for a non-null handle, so a module that failed to load needs no
    // case of its own.
    void operator()(openmpt_module* module) const { openmpt_module_destroy(module); }
};
using ModulePtr = std::unique_ptr<openmpt_module, ModuleDeleter>;

// Gives an empty pointer both when the set has no such file and when libopenmpt refuses it, so
// callers assert on the result before using it.
ModulePtr OpenMainSong()
{
    const SampleFile* song = FindSampleFile(kMainSongPath);
    if (song == nullptr)
        return nullptr;
    return ModulePtr(openmpt_module_create_from_memory2(song->data.data(), song->data.size(), nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr, nullptr));
}

struct SampleSongTest : ::testing::Test
{
    void SetUp() override
    {
        manager = std::make_unique<Tavo::SDLSoundManager>(host);
        ASSERT_TRUE(manager->Initialized()) << "no audio device; run with SDL_AUDIO_DRIVER=dummy";
        music = std::make_unique<Tavo::SDLMusicInterface>(manager->GetMixer());
    }
    void TearDown() override
    {
        // The music was built on the manager's mixer, so it has to go before the manager does.
        music.reset();
        manager.reset();
    }
    bool Load(int songId, const char* path, const char* extension)
    {
        const SampleFile* file = FindSampleFile(path);
        return file != nullptr && music->LoadMusicFromMemory(songId, file->data.data(), file->data.size(), extension);
    }

    // Declared ahead of the manager that is built on it, so it is destroyed last.
    FakeSoundHost host;
    std::unique_ptr<Tavo::SDLSoundManager> manager;
    std::unique_ptr<Tavo::SDLMusicInterface> music;
};

TEST_F(SampleSongTest, MainSongIsAThirtyChannelModuleWhoseTunesStartWhereAsked)
{
    ModulePtr module = OpenMainSong();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(openmpt_module_get_num_channels(module.get()), kSongChannels);
    EXPECT_EQ(openmpt_module_get_num_orders(module.get()), kSongOrderCount);

    ASSERT_TRUE(Load(1, kMainSongPath, "mo3"));
    EXPECT_TRUE(music->GetSongState(1)->isModule);
    // Channels count from zero, so this is the highest one the song has.
    EXPECT_TRUE(music->SetChannelVolume(1, kSongChannels - 1, 0.5));
    for (int start : kTuneStartOrders)
    {
        SCOPED_TRACE(start);
        ASSERT_TRUE(music->SetMusicOrder(1, uint32_t(start)));
        // Only the low 16 bits are compared with the order; whatever the call returns above them
        // is masked off.
        EXPECT_EQ(music->GetMusicOrder(1) & 0xFFFF, start);
    }
}

// Played from the last row of a tune's last order, the module goes on at the tune's first order.
TEST(SampleSong, EachTuneLoopsOnItself)
{
    ModulePtr module = OpenMainSong();
    ASSERT_NE(module, nullptr);
    const int starts = int(std::size(kTuneStartOrders));
    std::vector<float> frames(8820);
    for (int tune = 0; tune < starts; ++tune)
    {
        const int start = kTuneStartOrders[tune];
        // A tune ends just before the next one starts, and the last tune ends with the song:
        // starts of 0 and 8, say, would make 7 the first tune's last order. This needs
        // kTuneStartOrders to be ascending.
        const int last = tune + 1 < starts ? kTuneStartOrders[tune + 1] - 1 : kSongOrderCount - 1;
        SCOPED_TRACE(start);
        const int rows = openmpt_module_get_pattern_num_rows(module.get(), openmpt_module_get_order_pattern(module.get(), last));
        openmpt_module_set_position_order_row(module.get(), last, rows - 1);
        // A fifth of a second ends the last row (0.12 s at the song's speed) and stays in the next one.
        ASSERT_GT(openmpt_module_read_float_mono(module.get(), 44100, frames.size(), frames.data()), 0u);
        EXPECT_EQ(openmpt_module_get_current_order(module.get()), start);
    }
}

TEST_F(SampleSongTest, CreditsSongDecodes)
{
    EXPECT_TRUE(Load(4, kCreditsSongPath, "ogg"));
    const SampleFile* file = FindSampleFile(kCreditsSongPath);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->data.substr(0, 4), "OggS");
}

// The credits follow their song for some 160 seconds: the song lasts that long, and a jump moves it
// to a time, which a module song refuses.
TEST_F(SampleSongTest, CreditsSongLastsAsLongAsTheMovieAndMovesToATime)
{
    const SampleFile* file = FindSampleFile(kCreditsSongPath);
    ASSERT_NE(file, nullptr);
    const std::string& bytes = file->data;
    // The identification header's sample rate, and the last page's granule position: the samples.
    const size_t header = bytes.find("\x01vorbis");
    ASSERT_NE(header, std::string::npos);
    // Reads a little-endian number from its highest byte down: the bytes 44 AC 00 00 give 0xAC44,
    // which is 44100.
    auto le = [&](size_t at, int count) {
        uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[at + size_t(i)]);
        return value;
    };
    // The rate follows the packet type (1 byte), "vorbis" (6), the version (4) and the channel
    // count (1), hence 12.
    const uint64_t rate = le(header + 12, 4);
    const size_t lastPage = bytes.rfind("OggS");
    ASSERT_NE(lastPage, std::string::npos);
    // In an Ogg page the granule position follows "OggS" (4 bytes), a version byte and a flags
    // byte, hence 6. At 44100 Hz a position of 7276500 would be 165 seconds.
    const double seconds = double(le(lastPage + 6, 8)) / double(rate);
    EXPECT_GT(seconds, 160.0);
    EXPECT_LT(seconds, 170.0);

    ASSERT_TRUE(Load(4, kCreditsSongPath, "ogg"));
    ASSERT_TRUE(Load(1, kMainSongPath, "mo3"));
    music->PlayMusic(4, 0, true);
    EXPECT_TRUE(music->SetMusicTimeMs(4, 57142));
    EXPECT_FALSE(music->SetMusicTimeMs(1, 1000));
    // No song was loaded under 9, and a jump on it has to be refused too.
    EXPECT_FALSE(music->SetMusicTimeMs(9, 1000));
}

} // namespace
