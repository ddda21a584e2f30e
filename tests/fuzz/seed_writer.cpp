// Writes the seed corpus of every fuzz target into the folder given on the command line:
// <folder>/pak_mount, <folder>/xml_reader, <folder>/regemu_load, <folder>/float_track,
// <folder>/font_desc, <folder>/player_files, <folder>/demo_read, <folder>/text_table,
// <folder>/resource_manifest, <folder>/definition_xml, <folder>/definition_cache, <folder>/guide_talk
// and one folder per image decoder.
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <SDL3/SDL_log.h>

#include <zlib.h>

#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_resources.h"
#include "effects/definitions/definition_xml_reader.h"
#include "framework/app/app_settings.h"
#include "framework/files/xml_parser.h"
#include "framework/graphics/image.h"
#include "framework/app/demo_files.h"
#include "framework/app/demo_stream.h"
#include "framework/app/regemu.h"
#include "tests/support/byte_builder.h"
#include "tests/support/gif_writer.h"
#include "tests/support/jpeg_writer.h"
#include "game/player/data_sync.h"
#include "game/player/player_profile.h"
#include "game/player/profile_mgr.h"
#include "game/services/music_player.h"
#include "game/save/saved_game.h"
#include "tests/support/effect_fixtures.h"
#include "tests/support/headless_board_app.h"
#include "tests/support/pak_writer.h"
#include "tests/support/legacy_save_writer.h"
#include "tests/support/saved_game_bytes.h"
#include "tests/support/png_writer.h"
#include "tests/support/text_encodings.h"

using namespace TestSupport;
using Tavo::RegistryWriteValue;

namespace
{
// Replaces the file at path with the bytes, unchanged because the stream is binary. It makes no
// folders: opening fails when the parent is missing, and the result is then false.
bool Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush comes before the test because the stream buffers: without it a full disk would
    // only show in the destructor, after the result had been returned.
    return static_cast<bool>(out.flush());
}

// One archive that is complete and two that break off or promise too much, all scrambled after
// they are put together, so the damage lies in the layout and not in the scrambling.
bool WritePakSeeds(const std::filesystem::path& folder)
{
    // The entries cover a backslash in a path, two names that differ only in case, and an empty
    // file. The length 4 is given for two.bin because its first byte is zero and would otherwise
    // end the string at once.
    const std::string good = BuildPlainPak({{"a.txt", "line one\r\nline two\n"},
                                            {"data\\one.txt", "first"},
                                            {"two.bin", std::string("\0\1\2\3", 4)},
                                            {"dup", "old"},
                                            {"DUP", "new"},
                                            {"empty", ""}});
    // A header and one record, with no end flag after it.
    const std::string noEnd = PakHeaderBytes() + PakRecordBytes("empty", 0);
    // The records announce 2 and 50 bytes, but only the two bytes "ok" follow the end flag: the
    // first entry is filled and the second reaches past the end of the archive.
    const std::string pastEnd = PakHeaderBytes() + PakRecordBytes("a.txt", 2) + PakRecordBytes("two.bin", 50) +
                                PakEndFlagBytes() + "ok";
    return Write(folder / "good.pak", ScramblePak(good)) && Write(folder / "no_end.pak", ScramblePak(noEnd)) &&
           Write(folder / "past_end.pak", ScramblePak(pastEnd));
}

// Writes each text in each encoding, numbered through: 3 texts in 4 encodings give seed1.xml to
// seed12.xml, and seed5.xml is the second text in plain form.
bool WriteXmlSeeds(const std::filesystem::path& folder)
{
    const std::string properties = "<?xml version=\"1.0\"?>\n<Properties>\n <String id=\"a\">x &amp; y&cr;</String>\n"
                                   " <StringArray id=\"l\"><String>1</String></StringArray>\n"
                                   " <Integer id=\"i\">0x1F</Integer>\n</Properties>\n";
    // The first two are well formed; the third has a value without quotes, an attribute without a
    // value and a closing tag of another name. Its four-byte UTF-8 character lies above U+FFFF, so
    // in UTF-16 it takes a surrogate pair.
    const std::string texts[] = {
        properties,
        "<root><img src=\"a.png\"/><img src=\"b.png\" /><!-- c --><t>5\"tall</t></root>",
        "<a x=\"1\" y = 2 z>  Hello\n  World \xF0\x9F\x98\x80 </b>",
    };
    const TextEncoding encodings[] = {TextEncoding::Plain, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                                      TextEncoding::Utf16BeBom};
    int n = 0;
    for (const std::string& text : texts)
        for (TextEncoding encoding : encodings)
            if (!Write(folder / ("seed" + std::to_string(++n) + ".xml"), EncodeText(text, encoding)))
                return false;
    return true;
}

bool WriteManifestSeeds(const std::filesystem::path& folder)
{
    // The first manifest links its records (font G refers to F, image A to an alpha grid), leaves
    // a gap in the list "1,,3" and has two groups, Init and INIT, that differ only in case. The
    // second puts text inside an Image. The third never closes its group and gives a row count
    // that does not fit 32 bits.
    const std::string texts[] = {
        "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"Init\">\n"
        "<SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\n"
        "<Image id=\"A\" path=\"a.png\" alphacolor=\"ff00ff\" rows=\"3\" cols=\"2\" anim=\"pingpong\""
        " framedelay=\"2\" begindelay=\"5\" enddelay=\"7\" perframedelay=\"1,,3\" alphagrid=\"g.png\"/>\n"
        "<Image id=\"B\" path=\"!program\" framemap=\"0,1\" anim=\"once\" cols=\"2\"/>\n"
        "<Sound id=\"S\" path=\"s.wav\" volume=\"0.5\" pan=\"-10\"/>\n"
        "<Font id=\"F\" path=\"!sys:Sans\" size=\"12\" tags=\"a, b\"/>\n<Font id=\"G\" path=\"!ref:F\"/>\n"
        "</Resources>\n<Resources id=\"INIT\"><Font path=\"f.txt\" image=\"f.png\"/></Resources>\n"
        "</ResourceManifest>\n",
        "<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\">x</Image></Resources></ResourceManifest>",
        "<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\" anim=\"loop\" rows=\"99999999999\"/>",
    };
    int n = 0;
    for (const std::string& text : texts)
        if (!Write(folder / ("seed" + std::to_string(++n) + ".xml"), text))
            return false;
    return true;
}

// Builds the settings seed through the store itself instead of laying out bytes by hand, so the
// seed follows the format the program writes.
bool WriteRegEmuSeeds(const std::filesystem::path& folder)
{
    std::string path = (folder / "settings.regemu").string();
    // An older file goes first, so that Load finds nothing and no value from an earlier run ends
    // up in the seed.
    std::filesystem::remove(path);
    RegEmu store;
    // The path is handed over only here and no save is called below: the seed file comes from what
    // the store itself does with the values written to it.
    store.Load(path);
    bool ok = true;
    for (const char* name : {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX", "PreferredY",
                             "CustomCursors", "InProgress", "WaitForVSync"})
    {
        // The number 85 as four bytes, lowest first. Every name in the list gets it, also those
        // that sound like switches, since only the form matters to the reader.
        const uint8_t number[4] = {85, 0, 0, 0};
        ok = ok && RegistryWriteValue(store, "Game", name, kRegEmuTypeNumber, number, sizeof number);
    }
    // The text has no terminating zero; its length travels beside it, here 6.
    const uint8_t user[] = {'P', 'l', 'a', 'y', 'e', 'r'};
    ok = ok && RegistryWriteValue(store, "Game", "CurUser", kRegEmuTypeText, user, sizeof user);
    // A name with a backslash in it, which the fuzz target also asks for, and a type given as the
    // bare number 9. Only the first two bytes of user are stored.
    ok = ok && RegistryWriteValue(store, "Game", "Audio\\Level", 9, user, 2);
    return ok;
}
// The track texts of the unit tests: every node form, curve names, times and the failures.
bool WriteFloatTrackSeeds(const std::filesystem::path& folder)
{
    // Besides the valid forms there are doubled and trailing spaces, a range with its second
    // number left out, and "[1 2", which is never closed. The 13 texts become seed1.txt to
    // seed13.txt.
    const char* texts[] = {"5",           "0,20 100 0",      "[0 360]",          "[1 EaseIn 3]", "0 EaseOut 10",
                           "0  10",       "1 2,50 3 4 5,90", "[0 5],50 3",       "[2 ]",         "1 ",
                           "[1 2",        "-1.5 +2e1",       "1 EaseInOutWeak 2 BounceSlowMiddle 3,100"};
    int n = 0;
    for (const char* text : texts)
    {
        if (!Write(folder / ("seed" + std::to_string(++n) + ".txt"), text))
            return false;
    }
    return true;
}

// Small images of each form the decoders take, so that the fuzzer starts inside them.
bool WriteImageSeeds(const std::filesystem::path& root)
{
    std::vector<uint32_t> argb;
    std::vector<uint8_t> samples;
    // Fills both sample lists for one 8 x 6 picture: 48 pixels for the PNG encoder and 144 colour
    // samples for the JPEG encoder.
    for (uint32_t i = 0; i < 8 * 6; ++i)
    {
        // The multiplication binds before the or. For the last pixel, i = 47, it gives 0xEB8D2F,
        // which stays below the top byte, so the alpha is 0x80 throughout.
        argb.push_back(0x80000000u | i * 0x050301u);
        // The cast wraps on purpose of uint8_t arithmetic: the largest sum, 47 * 5 + 2 * 40 = 315,
        // is stored as 59.
        for (int c = 0; c < 3; ++c)
            samples.push_back(uint8_t(i * 5 + uint32_t(c) * 40));
    }
    PngDescription palette;
    palette.width = 4;
    palette.height = 3;
    palette.colourType = 3;
    palette.bitDepth = 4;
    palette.interlaced = true;
    // At 4 bits a byte holds two pixels, so a row of 4 pixels takes 2 bytes and the 6 bytes make
    // the 3 rows. Each index must stay below 4, the number of colours in the palette.
    palette.rows = {0x01, 0x23, 0x10, 0x32, 0x00, 0x11};
    palette.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    // Only the first two palette entries get an alpha here; in PNG the entries past the end of
    // this list are opaque.
    palette.transparency = {0, 128};
    PngDescription grey16;
    grey16.width = 2;
    grey16.height = 2;
    grey16.colourType = 0;
    grey16.bitDepth = 16;
    // Two rows of two 16-bit grey samples, 8 bytes in all.
    grey16.rows = {0, 1, 2, 3, 4, 5, 6, 7};

    GifDescription gif;
    gif.width = 8;
    gif.height = 6;
    gif.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    gif.transparentIndex = 2;
    // Runs of three equal indices, 0 0 0 1 1 1 2 2 2 3 3 3 and then from 0 again. A run can cross
    // from one 8-pixel row into the next, and index 2 is the transparent one.
    for (int i = 0; i < 48; ++i)
        gif.indices.push_back(uint8_t((i / 3) % 4));
    // Copied only after the indices are filled in, so both GIF seeds hold the same picture and
    // differ just in row order and in where the palette is stored.
    GifDescription interlaced = gif;
    interlaced.interlaced = true;
    interlaced.localPalette = true;

    ByteBuilder tga;
    // The 18-byte TGA header, field by field: no id text, no colour map, type 2 for uncompressed
    // true colour, 2 x 2 pixels of 32 bits. The last byte, 0x28, means 8 alpha bits and rows
    // stored from the top.
    tga.U8(0).U8(0).U8(2).U16Le(0).U16Le(0).U8(0).U16Le(0).U16Le(0).U16Le(2).U16Le(2).U8(32).U8(0x28);
    for (uint32_t i = 0; i < 4; ++i)
        tga.U32Le(0x80102030u + i);

    struct Seed
    {
        // Also the name of the folder under the corpus root, so it has to match the fuzz target's
        // corpus folder.
        const char* target;
        const char* name;
        std::string bytes;
    };
    // The grey JPEG takes the first 48 of the 144 samples, one for each of its 8 x 6 pixels.
    const Seed seeds[] = {
        {"png_decode", "rgba.png", EncodeArgbPng(8, 6, argb)},
        {"png_decode", "palette.png", EncodePng(palette)},
        {"png_decode", "grey16.png", EncodePng(grey16)},
        {"jpeg_decode", "colour.jpg", EncodeJpeg(8, 6, 3, samples)},
        {"jpeg_decode", "grey.jpg", EncodeJpeg(8, 6, 1, std::vector<uint8_t>(samples.begin(), samples.begin() + 48))},
        {"gif_decode", "plain.gif", EncodeGif(gif)},
        {"gif_decode", "interlaced.gif", EncodeGif(interlaced)},
        {"tga_decode", "top_down.tga", tga.AsString()},
    };
    for (const Seed& seed : seeds)
    {
        // The decoder folders are made here because main creates only the ones in its own list,
        // and Write fails without a folder.
        std::filesystem::create_directories(root / seed.target);
        // An encoder that returns nothing counts as a failure; otherwise an empty seed would be
        // written and pass unnoticed.
        if (seed.bytes.empty() || !Write(root / seed.target / seed.name, seed.bytes))
            return false;
    }
    return true;
}

bool WriteFontSeeds(const std::filesystem::path& folder)
{
    // Names must be defined before they are used: Widths serves both the rectangle list, where 10
    // + 6 + 8 fills the width of 24, and the characters A, B and c. The image glyphs.png is not
    // written beside the seed; it is named only in the last line, so the commands above come
    // before it.
    const std::string full =
        "# every command once\n"
        "Define Widths (10 6 8); Define Name 'Sans';\n"
        "CreateHorzSpanRectList Rects (0 0 24 10) Widths;\n"
        "SetDefaultPointSize 12; SetCharMap ('a' 'x') ('A' 'c');\n"
        "CreateLayer Main; LayerSetPointSize Main 12; LayerPointRange Main 6 -1;\n"
        "LayerSetCharWidths Main ('A' 'B' 'c') Widths; LayerSetKerningPairs Main ('AB' 'Vc') (-3 2);\n"
        "LayerSetCharOffsets Main ('A') ((1 -2)); LayerSetCharOrders Main ('c') (-4);\n"
        "LayerSetAscent Main 8; LayerSetAscentPadding Main 1; LayerSetLineSpacingOffset Main 2;\n"
        "LayerSetHeight Main 0; LayerSetSpacing Main 1; LayerSetBaseOrder Main 3; LayerSetOffset Main (2 -1);\n"
        "LayerSetColorMult Main 0x80102030; LayerSetColorAdd Main (1 0.5 0 2); LayerSetDrawMode Main 1;\n"
        "LayerRequireTags Main ('bold'); LayerExcludeTags Main ('small'); LayerSetExInfo Main 1 (2);\n"
        "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (3 3);\n"
        "LayerSetImage Main 'glyphs.png'; LayerSetImageMap Main ('A') ((0 0 1 1));\n";
    // Puts the characters that separate or quote in places where their meaning changes: a doubled
    // quote, a semicolon and a line break inside quotes, a number sign inside a word, nested lists
    // and backslashes before a space and a parenthesis.
    const std::string quoting = "A 'it''s' \"x;y\" w\\ z (1, (2 3)) 'x\n   y'; B x#y;\n# c\n  C \\(;";
    return Write(folder / "full.txt", full) && Write(folder / "quoting.txt", quoting);
}

// The first byte picks the reader: 0 the player list, 1 a progress file, 2 the saved-game
// primitives.
bool WriteSeed(const std::filesystem::path& path, uint8_t reader, const std::vector<uint8_t>& bytes)
{
    // The target takes this byte modulo 3 and treats what is neither 0 nor 1 as the primitives, so
    // it must stay in front of the data.
    std::string seed(1, static_cast<char>(reader));
    seed.append(bytes.begin(), bytes.end());
    return Write(path, seed);
}

// Fills real objects and lets their own sync methods write the bytes. The same methods read in the
// fuzz target, so these seeds follow a change of format without an edit here.
bool WritePlayerFileSeeds(const std::filesystem::path& folder)
{
    ProfileMgr list;
    list.AddProfile("Ann");
    list.AddProfile("bob");
    DataWriter listBytes;
    // A DataSync made over a writer saves; made over a reader, as in the fuzz target, the same
    // Sync call loads.
    DataSync listSync(listBytes);
    list.Sync(listSync);

    PlayerProfile profile;
    profile.mLevel = 12;
    profile.mMoney = 300;
    profile.mChallengeRecords[20] = 1;
    profile.mNumPottedPlants = 2;
    // The count has to cover index 1, the plant that is filled in just below.
    profile.mPottedPlants[1].mSeedType = 7;
    profile.mAchievements[4] = true;
    profile.mMorbexTermsAccepted = true;
    profile.mMorbexRecords.resize(2);
    DataWriter withTail;
    DataSync withTailSync(withTail);
    profile.SyncDetails(withTailSync);
    std::vector<uint8_t> noTail = withTail.Bytes();
    // Cuts the saved profile to its first 820 + 176 + 40 = 1036 bytes. The sum is tied to the
    // layout SyncDetails writes and to the values set above, so a change to either moves the place
    // of the cut.
    noTail.resize(820 + 88 * 2 + 40);

    // Hand-written bytes that need no terminator: the target goes on reading values in a loop
    // until its context reports a failure.
    const std::vector<uint8_t> primitives = {1, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0x80, 0x3F, 0x6F, 0x03, 0, 0};
    return WriteSeed(folder / "list", 0, listBytes.Bytes()) && WriteSeed(folder / "profile", 1, withTail.Bytes()) &&
           WriteSeed(folder / "profile_no_tail", 1, noTail) && WriteSeed(folder / "primitives", 2, primitives);
}

// Records a short session with fixed values for the seed, the base time and the events, so that a
// run of this tool does not depend on the clock.
bool WriteDemoSeeds(const std::filesystem::path& folder)
{
    Tavo::DemoRecording recording;
    recording.randomSeed = 12345;
    recording.baseTime = 1772600767;
    recording.versionTag = "1";
    recording.markers = {{"m", 3}};
    // The writer appends to the recording's own stream, so EncodeDemoFile may only be called after
    // the last event.
    Tavo::DemoStreamWriter writer(recording.stream);
    const uint8_t file[] = {'<', 'a', '/', '>'};
    const uint8_t number[4] = {85, 0, 0, 0};
    // The first argument never falls from one call to the next: 0 for the reads, results and
    // window mode, then 3, 20, 40, 41, 60 and 61. Keep that order when adding an event.
    writer.FileRead(0, true, file, sizeof file);
    writer.RegistryRead(0, true, 4, number, sizeof number);
    writer.Result(0, Tavo::DemoKind::kFileExists, true);
    writer.Result(0, Tavo::DemoKind::kWriteFile, false);
    writer.WindowMode(0, true, 60);
    writer.PointerMoved(3, 200, 100);
    writer.PointerMoved(3, 210, 90);
    writer.Button(3, true, -2);
    writer.KeyDown(20, 65);
    writer.KeyChar(20, 'a');
    writer.TextInput(40, "text");
    writer.Wheel(41, -2);
    writer.Event(60, Tavo::DemoKind::kLoadingCompleted);
    writer.Event(61, Tavo::DemoKind::kShutdown);
    const std::vector<uint8_t> bytes = Tavo::EncodeDemoFile(recording);
    return Write(folder / "run.dmo", std::string(bytes.begin(), bytes.end()));
}

// Text-table files in two encodings and styled texts with line feeds, marks and kana; the first
// byte sets the layout width.
bool WriteTextTableSeeds(const std::filesystem::path& folder)
{
    // The target turns the first byte into a width by taking 16 off: 'F' is 70 and gives 54, '2'
    // is 50 and gives 34, which is room for four of its 7-wide characters. The tokens FLAVOR,
    // SHORT and STAT are the styles it installs. Some table texts have a blank or an unclosed
    // name.
    const std::string texts[] = {
        "[  hello ]\r\n  Hi there \r\n\r\n[BYE]x",
        "[A]one\n[EMPTY]",
        "[A]one\n[B",
        "[ ]y",
        "F{FLAVOR}one\ntwo {STAT}10{SHORT} sun\n\nend",
        "2\xE3\x81\x82\xE3\x81\x84\xE3\x80\x8C\xE3\x81\x86\xE3\x80\x82\xE3\x81\x88",
        "<unbreakable{STAT}wordswithoutanyspace{",
    };
    int n = 0;
    for (const std::string& text : texts)
    {
        // In UTF-16 the file starts with the byte order mark, whose first byte is 0xFF, so the
        // target lays these seeds out at 255 - 16 = 239, whatever the text starts with.
        for (TextEncoding encoding : {TextEncoding::Plain, TextEncoding::Utf16LeBom})
        {
            if (!Write(folder / ("seed" + std::to_string(++n) + ".txt"), EncodeText(text, encoding)))
                return false;
        }
    }
    return true;
}
} // namespace

// Definition files of the three root schemas (the first byte chooses: 0 animation, 1 particle,
// 2 trail), and the caches compiled from them, whole and as bodies.
const std::pair<uint8_t, std::string> kDefinitionSeeds[] = {
    {0, "<fps>12</fps><track><name>anim_idle</name><t><x>1</x><i>IMAGE_OK</i></t><t><f>-1</f><text>a</text></t>"
        "</track><track><name>_ground</name><t/><t><kx>5</kx><ky>5</ky></t></track>"},
    {1, "<Emitter><Name>Dirt</Name><Image>IMAGE_OK_DIRT</Image><ImageFrames>4</ImageFrames><Additive>1</Additive>"
        "<EmitterType>BoxPath</EmitterType><SpawnRate>0 EaseOut [5 10],50 7</SpawnRate>"
        "<Field><FieldType>Acceleration</FieldType><x>0 3</x><y>[-1 1]</y></Field>"
        "<SystemField><FieldType>Shake</FieldType></SystemField></Emitter><Emitter><OnDuration>x</OnDuration></Emitter>"},
    {2, "<Image>IMAGE_OK</Image><MaxPoints>20</MaxPoints><MinPointDistance>3</MinPointDistance><Loops>1</Loops>"
        "<WidthOverLength>1 0</WidthOverLength><TrailDuration>100</TrailDuration>"},
};

// Particle definitions that start, spawn, move, cross-fade and draw.
const char* const kParticleSystemSeeds[] = {
    "<Emitter><Name>Main</Name><Image>IMAGE_OK</Image><ImageFrames>4</ImageFrames><SpawnRate>500</SpawnRate>"
    "<SystemLoops>1</SystemLoops><ParticleDuration>20</ParticleDuration><OnDuration>FadeOut</OnDuration>"
    "<LaunchSpeed>[50 200]</LaunchSpeed><ParticleSpinSpeed>90</ParticleSpinSpeed><ParticleAlpha>1,50 0</ParticleAlpha>"
    "<Field><FieldType>Shake</FieldType><x>2</x><y>2</y></Field>"
    "<Field><FieldType>GroundConstraint</FieldType><y>10</y></Field></Emitter>"
    "<Emitter><Name>FadeOut</Name><CrossFadeDuration>5</CrossFadeDuration><ParticleScale>2</ParticleScale></Emitter>",
    "<Emitter><Image>IMAGE_OK</Image><EmitterType>CircleEvenSpacing</EmitterType><SpawnMinActive>8</SpawnMinActive>"
    "<EmitterRadius>10</EmitterRadius><Animated>1</Animated><ImageFrames>3</ImageFrames><Additive>1</Additive>"
    "<ClipLeft>0.25</ClipLeft><AnimationRate>30</AnimationRate>"
    "<SystemField><FieldType>SystemPosition</FieldType><x>0 20</x></SystemField></Emitter>",
    "<Emitter><Image>IMAGE_OK</Image><EmitterType>BoxPath</EmitterType><EmitterBoxX>[0 30]</EmitterBoxX>"
    "<EmitterBoxY>[0 20]</EmitterBoxY><EmitterPath>0 1</EmitterPath><SpawnRate>300</SpawnRate>"
    "<RandomStartTime>1</RandomStartTime><FullScreen>1</FullScreen><SpawnMaxActive>2</SpawnMaxActive></Emitter>",
};

// Writes the texts as they are: unlike the definition seeds they carry no selector byte, since
// they are all of one kind.
bool WriteParticleSystemSeeds(const std::filesystem::path& folder)
{
    int n = 0;
    for (const char* text : kParticleSystemSeeds)
        if (!Write(folder / ("seed" + std::to_string(++n) + ".xml"), text))
            return false;
    return true;
}

// The selector indexes the array directly and must be 0, 1 or 2. The order has to agree with the
// numbers in kDefinitionSeeds, which are also written into the seeds as their first byte.
const DefinitionSchema* DefinitionSeedSchema(uint8_t selector)
{
    const DefinitionSchema* roots[] = {&ReanimDefinitionSchema, &ParticleDefinitionSchema, &TrailDefinitionSchema};
    return roots[selector];
}

// Every image name is found, so that the seeds read whole without the game's resources.
class SeedResources : public DefinitionResources
{
public:
    // Every name leads to the same image, which belongs to this object; a record that holds the
    // pointer must be done with before the object goes.
    Tavo::Image* FindImage(const std::string&) override { return &mImage; }
    Tavo::Image* LoadImageFile(const std::string&, const std::string&) override { return &mImage; }
    // No font is found, which is enough here because the definition seeds name none.
    Tavo::_Font* FindFont(const std::string&) override { return nullptr; }
    // The comma expression sets id and then yields true. Any image is reported as IMAGE_OK, also
    // one that the text called IMAGE_OK_DIRT.
    bool FindImageId(const Tavo::Image*, std::string& id) override { return (id = "IMAGE_OK", true); }
    bool FindFontId(const Tavo::_Font*, std::string&) override { return false; }

private:
    Tavo::Image mImage;
};

// Turns each definition text into three seeds: the XML itself, the compiled cache as a file, and
// the cache's unpacked body. A failure is remembered in written and the loop goes on, so that the
// shared resources are always taken down at the end.
bool WriteDefinitionSeeds(const std::filesystem::path& xmlFolder, const std::filesystem::path& cacheFolder)
{
    SeedResources resources;
    // Set before the first text is read, because image names are looked up through these resources
    // while a definition is read.
    SetDefinitionResources(&resources);
    bool written = true;
    int n = 0;
    for (const auto& [selector, text] : kDefinitionSeeds)
    {
        const std::string name = "seed" + std::to_string(++n);
        written = written && Write(xmlFolder / name, std::string(1, static_cast<char>(selector)) + text);
        const DefinitionSchema& schema = *DefinitionSeedSchema(selector);
        // A zeroed block of the size the schema asks for stands in for the definition struct, so
        // one loop serves all three types.
        std::vector<uint8_t> record(schema.mRecordSize);
        Tavo::XMLParser parser;
        parser.SetSourceText(text);
        if (!ReadDefinitionRecord(parser, schema, record.data()))
            written = false;
        // Compiled while the record still holds its contents; the next call releases what reading
        // allocated for it. That call is also made when reading failed.
        const std::vector<uint8_t> cache = CompileDefinitionBytes(schema, record.data());
        FreeDefinition(schema, record.data());
        // The code below reads a size at offset 4 and compressed data from offset 8, so anything
        // shorter than 8 bytes cannot be taken apart.
        if (cache.size() < 8)
        {
            written = false;
            continue;
        }
        uint32_t bodySize = 0;
        // Bytes 4 to 7 hold the size of the unpacked body. They are copied out because a byte
        // buffer need not be aligned for a uint32_t.
        std::memcpy(&bodySize, cache.data() + 4, 4);
        std::string body(bodySize, '\0');
        // In and out for zlib: the room in body on the way in, the number of bytes unpacked on the
        // way out.
        uLongf length = bodySize;
        if (uncompress(reinterpret_cast<Bytef*>(body.data()), &length, cache.data() + 8, cache.size() - 8) != Z_OK)
            written = false;
        // A second byte tells the two cache forms apart, 0 for the whole file and 1 for the body:
        // the particle seeds start with 1 0 and 1 1. The braces matter, since
        // std::string(selector, 0) would mean that many zero characters instead of two given ones.
        written = written &&
                  Write(cacheFolder / (name + "_file"),
                        std::string{static_cast<char>(selector), 0} + std::string(cache.begin(), cache.end())) &&
                  Write(cacheFolder / (name + "_body"), std::string{static_cast<char>(selector), 1} + body);
    }
    // The resources are a local object, so the global pointer to them must be cleared before this
    // function returns.
    SetDefinitionResources(nullptr);
    return written;
}

// Animations whose attacher tracks carry the kinds of texts the animation files use.
bool WriteReanimAttachSeeds(const std::filesystem::path& folder)
{
    // All tracks of one seed have the same number of frames, for example 4 and 4 in the second and
    // 2 and 2 in the last; the target does not play a definition whose tracks differ. The last
    // seed pairs a negative rate with bracketed values that are huge or not numbers.
    const char* const seeds[] = {
        "<fps>12</fps><track><name>attacher__hand</name><t><x>5</x><text>__Zombie_hand</text></t><t/>"
        "<t><x>-5</x></t></track>",
        "<fps>24</fps><track><name>attacher__a</name><t><text>__Zombie_hand[once]</text></t><t/><t><f>-1</f></t>"
        "<t><f>0</f><text>x__Rain_splash__anim_a[12.5][hold]</text></t></track>"
        "<track><name>body</name><t><i>IMAGE_A</i></t><t/><t/><t/></track>",
        "<track><name>Attacher__walk</name><t><text>__Zombie__anim_walk</text></t><t><x>-10</x></t>"
        "<t><x>-20</x></t></track><track><name>fullscreen</name><t><a>0.5</a></t><t/><t/></track>",
        "<fps>-12</fps><track><name>attacher__x</name><t><text>__SunFlower[1e12]</text></t><t/></track>"
        "<track><name>attacher__y</name><t><text>__Rain[x]__y</text></t><t><text>__morbex_zombie_head__[hold][2x]"
        "</text></t></track>",
    };
    int n = 0;
    bool written = true;
    for (const char* seed : seeds)
        written = written && Write(folder / ("seed" + std::to_string(++n)), seed);
    return written;
}

namespace
{
// A player's name, a line break, then the message: every control token, placeholders, handed items,
// an unclosed token, a name that looks like a key and a long text that wraps.
bool WriteGuideTalkSeeds(const std::filesystem::path& folder)
{
    // The first line break ends the name, so the last seed, which starts with one, has an empty
    // name.
    const char* seeds[] = {
        "Tess\nHello {PLAYER_NAME}, you have {MONEY}; more slots cost {UPGRADE_COST}.",
        "[KEY]{SHAKE}\n{PLAYER_NAME}{SHAKE} zizid {NO_CLICK}",
        "N\n{SHOW_WALLNUT}Take this{MOUTH_BIG_SMILE}",
        "N\n{HANDING}{SHORT_SOUND}{SCREAM} and {SHOW_HAMMER}",
        "N\n{SHOW_MONEYBAG}{SHOW_TREE_FOOD}{SHOW_FERTILIZER}{NO_SOUND}",
        "N\n{SCREAM2}{MOUTH_SMALL_OH} unclosed {TOKEN",
        "\nsome long text that goes on and on without any token at all, well past fifty-two characters",
    };
    int n = 0;
    bool written = true;
    for (const char* seed : seeds)
        written = written && Write(folder / ("seed" + std::to_string(++n)), seed);
    return written;
}

// Section 1 of a saved game cut to a few chunks, so that a seed stays within the fuzz run's input
// size and the mutations reach every section.
void CutBoardSection(std::vector<SavedSection>& sections)
{
    // The list must not be empty and section 1 must come first, since only the front section is
    // looked at. The kept chunks stay in their saved order, and the section's data becomes one
    // blob joined from them, under the current blob version.
    std::vector<BoardChunk> chunks;
    for (const BoardChunk& chunk : SplitBoardBlob(BlobOf(sections.front())))
        if (chunk.id == 1 || chunk.id == 2 || chunk.id == 30 || chunk.id == 31 || chunk.id == 37 || chunk.id == 85)
            chunks.push_back(chunk);
    sections.front().data = SectionData({{kSaveBlobVersion, JoinBoardBlob(chunks)}});
}

// The effect sections travel in a seed of their own: beside the rest they pass the input size.
bool IsEffectSeedSection(uint32_t id)
{
    // Takes the whole range of ids, both ends included, so a section id added between the two
    // counts as an effect section too.
    return id >= SAVE_SECTION_EMITTER_POOL && id <= SAVE_SECTION_ATTACHMENTS;
}

// The target reads the form from the low bits: 1 is odd and gets a header put in front, 2 is 2
// modulo 4 and gets the older header and board image, and 0 is neither, so the rest is taken as a
// complete file.
std::string SavedGameSeed(uint8_t form, const TestSupport::Bytes& bytes)
{
    std::string text(1, char(form));
    text.append(bytes.begin(), bytes.end());
    return text;
}

// Saved games of a new board with a plant and a zombie, section 1 cut and the effect sections left
// out: as a whole file (first byte even) and as a payload to be given a header (first byte odd); the
// older format after its board image (first byte 2); and a payload of section 1 and the effect
// sections holding an effect of every kind. The effects need the fuzz target's definitions.
bool WriteSavedGameSeeds(const std::filesystem::path& folder)
{
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    const std::filesystem::path definitions =
        std::filesystem::temp_directory_path() / ("tavo_seed_effects_" + std::to_string(getpid()));
    const bool installed = InstallEffectDefinitions(definitions);
    bool written = installed;
    if (installed)
    {
        // A new board is asked for before each of the three kinds of save below, so that the plant
        // and the zombie made here do not carry over into the others.
        Board& board = HeadlessNewBoard();
        board.NewPlant(2, 1, PEASHOOTER, SEED_NONE);
        board.AddZombieInRow(ZOMBIE, 3, 0);
        board.mSun = 125;
        MusicPlayer music(nullptr, nullptr);
        TestSupport::Bytes file;
        written = BuildSavedGame(board, &music, file);
        std::vector<SavedSection> sections;
        // When the save could not be built, the loop runs over an empty list and file is not
        // split. The sections keep their order, which leaves the board section in front for the
        // cut.
        for (const SavedSection& section : written ? SplitSavedGame(file) : std::vector<SavedSection>{})
            if (!IsEffectSeedSection(section.id))
                sections.push_back(section);
        if (written)
        {
            CutBoardSection(sections);
            // One payload serves two seeds: wrapped here it is a complete file, and bare it gets
            // its header from the target, so that mutations there do not fail on the checksum.
            const TestSupport::Bytes payload = JoinPayload(sections);
            written = Write(folder / "whole_file", SavedGameSeed(0, WrapPayload(payload))) &&
                      Write(folder / "payload", SavedGameSeed(1, payload)) &&
                      Write(folder / "board_only", SavedGameSeed(1, JoinPayload({sections.front()})));
        }
        if (written)
        {
            // The older format after its board image: a new board's pools, links and objects.
            Board& older = HeadlessNewBoard();
            older.mSun = 125;
            const TestSupport::LegacySaveFile legacy =
                TestSupport::WriteLegacySave(older, *HeadlessBoardApp().mEffectSystem, music);
            // Starts at the zombies, the first part after the board image. The target puts its own
            // header and image before these bytes, so including them here would shift everything
            // that follows.
            const TestSupport::Bytes afterBoard(legacy.bytes.begin() + ptrdiff_t(legacy.at.at("zombies")),
                                                legacy.bytes.end());
            // The writer collects its problems instead of returning them, so they are checked as
            // well: a seed that was written but has problems still counts as a failure.
            written = Write(folder / "older", SavedGameSeed(2, afterBoard)) &&
                      TestSupport::LegacyWriterProblems().empty();
        }

        Board& effectsBoard = HeadlessNewBoard();
        // The effects go into the effect system that the headless application keeps, not into
        // something local, which is why they are freed at the end of this block.
        MakeEveryEffect(*HeadlessBoardApp().mEffectSystem, nullptr);
        written = written && BuildSavedGame(effectsBoard, &music, file);
        if (written)
        {
            std::vector<SavedSection> effects;
            // The board section is kept beside the effects because CutBoardSection works on the
            // front section and would otherwise cut up an effect section.
            for (const SavedSection& section : SplitSavedGame(file))
                if (section.id == SAVE_SECTION_BOARD || IsEffectSeedSection(section.id))
                    effects.push_back(section);
            CutBoardSection(effects);
            written = Write(folder / "effects", SavedGameSeed(1, JoinPayload(effects)));
        }
        // Outside the test of written, so the effects are also freed after a failed save, and
        // before the folder with their definitions is deleted.
        HeadlessBoardApp().mEffectSystem->FreeAll();
    }
    std::error_code ignored;
    // The form with an error code does not throw, and its outcome is dropped: a folder left behind
    // does not make the seeds wrong.
    std::filesystem::remove_all(definitions, ignored);
    return written;
}
} // namespace

// Returns 0 when all seeds are written, 1 when a writer fails and 2 when the command line is
// wrong. Running it again over the same folder replaces the seeds of the same names and leaves
// other files alone.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    SDL_SetLogPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_CRITICAL);
    std::filesystem::path root(argv[1]);
    // A writer for a new target needs its folder in this list, as Write creates none. The image
    // decoders are missing here because WriteImageSeeds makes their folders itself.
    for (const char* target : {"pak_mount", "xml_reader", "regemu_load", "float_track", "font_desc", "player_files",
                               "demo_read", "text_table", "resource_manifest", "definition_xml",
                               "definition_cache", "reanim_attach", "particle_system", "guide_talk", "saved_game"})
        std::filesystem::create_directories(root / target);
    // The first writer that fails stops the chain; seeds written before it stay on disk.
    if (!WritePakSeeds(root / "pak_mount") || !WriteXmlSeeds(root / "xml_reader") ||
        !WriteRegEmuSeeds(root / "regemu_load") || !WriteFloatTrackSeeds(root / "float_track") ||
        !WriteImageSeeds(root) || !WriteFontSeeds(root / "font_desc") || !WritePlayerFileSeeds(root / "player_files") ||
        !WriteDemoSeeds(root / "demo_read") || !WriteTextTableSeeds(root / "text_table") ||
        !WriteManifestSeeds(root / "resource_manifest") ||
        !WriteDefinitionSeeds(root / "definition_xml", root / "definition_cache") ||
        !WriteReanimAttachSeeds(root / "reanim_attach") || !WriteParticleSystemSeeds(root / "particle_system") ||
        !WriteGuideTalkSeeds(root / "guide_talk") || !WriteSavedGameSeeds(root / "saved_game"))
    {
        std::fprintf(stderr, "seed writer: could not write the corpus under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
