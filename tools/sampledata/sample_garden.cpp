#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "effects/definitions/particle_definitions.h"
#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/pixel_font.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
// The snail's clips, each a range of one frame list at 12 frames a second.
constexpr FrameRange kCrawl = {0, 11};
constexpr FrameRange kIdle = {12, 19};
constexpr FrameRange kTurn = {20, 27};
constexpr FrameRange kIn = {28, 35};
constexpr FrameRange kOut = {36, 43};
constexpr int kSnailFrames = 44;
// Half a pixel a frame: at the crawl's rate of 6 the garden moves the snail 0.45 pixels an update.
constexpr double kCrawlStep = 0.5;

constexpr int kZFrames = 24;
constexpr int kToolFrames = 12;

struct Picture
{
    const char* id;
    int width;
    int height;
};

constexpr Picture kSnailShell = {"IMAGE_REANIM_SNORVEL_SHELL", 48, 44};
constexpr Picture kSnailBody = {"IMAGE_REANIM_SNORVEL_BODY", 72, 24};
constexpr Picture kZ = {"IMAGE_REANIM_Z_LETTER", 16, 16};
constexpr Picture kCan = {"IMAGE_REANIM_ZENGARDEN_WATERINGCAN", 64, 40};
constexpr Picture kDrops = {"IMAGE_REANIM_ZENGARDEN_WATERDROPS", 30, 40};
constexpr Picture kSpray = {"IMAGE_REANIM_ZENGARDEN_BUGSPRAY_MIST", 40, 30};
constexpr Picture kPhonograph = {"IMAGE_REANIM_ZENGARDEN_PHONOGRAPH", 60, 64};
constexpr Picture kNote = {"IMAGE_REANIM_ZENGARDEN_NOTE", 16, 20};
constexpr Picture kPotTop = {"IMAGE_REANIM_POT_TOP", 70, 14};
constexpr Picture kPotBody = {"IMAGE_REANIM_POT_BODY", 74, 46};
// Placeholder colours of their own, clear of the others of the set.
constexpr int kFirstPictureColour = 2300;
constexpr Picture kPlaceholders[] = {kCan, kDrops, kSpray, kPhonograph, kNote};

constexpr uint32_t kClear = 0x00000000u;
// An amber shell: no pot, soil, floor or placeholder of the garden comes near it, so a grab finds
// the snail by the middle of its shell and nowhere else.
constexpr uint32_t kShellAmber = 0xFFE07800u;
constexpr uint32_t kShellLine = 0xFF5A3414u;
constexpr uint32_t kSnailSkin = 0xFFC8D26Eu;
constexpr uint32_t kSnailEye = 0xFF202020u;
constexpr uint32_t kZInk = 0xFF3050D0u;
constexpr uint32_t kSoil = 0xFF4A2E18u;
constexpr uint32_t kWetSoil = 0xFF22140Au;
constexpr uint32_t kWetSheen = 0xFF56606Au;
// Terracotta, far enough from the shell's amber that a grab tells a pot from the snail.
constexpr uint32_t kClay = 0xFFC8643Au;
constexpr uint32_t kClayRim = 0xFF96502Cu;

bool In(int frame, FrameRange range)
{
    return frame >= range.first && frame <= range.last;
}

double Along(int frame, FrameRange range, double a, double b)
{
    return a + (b - a) * (frame - range.first) / std::max(1, range.last - range.first);
}

void Disc(Canvas& canvas, double cx, double cy, double rx, double ry, uint32_t colour)
{
    for (int y = 0; y < canvas.height; ++y)
    {
        for (int x = 0; x < canvas.width; ++x)
        {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                canvas.Plot(x, y, colour);
        }
    }
}

std::string Png(const Canvas& canvas)
{
    return Writers::EncodeArgbPng(canvas.width, canvas.height, canvas.pixels);
}

// The shell: an amber disc with a spiral of darker rings, whose end lies beside the shell's middle.
Canvas Shell()
{
    Canvas canvas(kSnailShell.width, kSnailShell.height, kClear);
    const double cx = kSnailShell.width / 2.0;
    const double cy = kSnailShell.height / 2.0;
    Disc(canvas, cx, cy, cx, cy, kShellLine);
    Disc(canvas, cx, cy, cx - 2, cy - 2, kShellAmber);
    Disc(canvas, cx + 2, cy + 1, cx * 0.6, cy * 0.6, kShellLine);
    Disc(canvas, cx + 2, cy + 1, cx * 0.6 - 2, cy * 0.6 - 2, kShellAmber);
    Disc(canvas, cx + 5, cy + 3, 4, 4, kShellLine);
    return canvas;
}

// The body: a long pale foot with a head and one eye on a stalk at its left end.
Canvas Body()
{
    Canvas canvas(kSnailBody.width, kSnailBody.height, kClear);
    Disc(canvas, 36, 17, 35, 7, kSnailSkin);
    Disc(canvas, 8, 12, 8, 8, kSnailSkin);
    canvas.FillRect(5, 0, 2, 8, kSnailSkin);
    Disc(canvas, 6, 2, 2.5, 2.5, kSnailEye);
    Disc(canvas, 6, 12, 1.5, 1.5, kSnailEye);
    return canvas;
}

// A blue letter Z for the sleeping snail.
Canvas Letter()
{
    Canvas canvas(kZ.width, kZ.height, kClear);
    canvas.FillRect(1, 1, 14, 3, kZInk);
    canvas.FillRect(1, 12, 14, 3, kZInk);
    for (int i = 0; i < 9; ++i)
        canvas.FillRect(11 - i, 4 + i, 3, 1, kZInk);
    return canvas;
}

// The dry soil of a pot seen from above.
Canvas PotTop()
{
    Canvas canvas(kPotTop.width, kPotTop.height, kClear);
    Disc(canvas, kPotTop.width / 2.0, kPotTop.height / 2.0, kPotTop.width / 2.0, kPotTop.height / 2.0, kSoil);
    return canvas;
}

// A clay pot: a rim, then a body narrowing to its foot; the soil lies on the rim.
Canvas PotBody()
{
    Canvas canvas(kPotBody.width, kPotBody.height, kClear);
    canvas.FillRect(0, 0, kPotBody.width, 10, kClayRim);
    for (int y = 10; y < kPotBody.height; ++y)
    {
        const int inset = 4 + (y - 10) * 8 / (kPotBody.height - 10);
        canvas.FillRect(inset, y, kPotBody.width - 2 * inset, 1, kClay);
    }
    return canvas;
}

// The same soil watered: darker, with two glints of standing water, so a watered pot reads apart
// from a thirsty one at a glance.
Canvas WetPotTop(int width, int height)
{
    Canvas canvas(width, height, kClear);
    Disc(canvas, width / 2.0, height / 2.0, width / 2.0, height / 2.0, kWetSoil);
    Disc(canvas, width * 0.35, height * 0.4, width * 0.08, height * 0.15, kWetSheen);
    Disc(canvas, width * 0.62, height * 0.6, width * 0.05, height * 0.12, kWetSheen);
    return canvas;
}

SampleTrack StillTrack(const std::string& name, const char* image, int frames, double x, double y)
{
    SampleTrack track = ShownTrack(name, frames, {{0, frames - 1}});
    track.frames[0].Text("i", image).Set("x", x).Set("y", y);
    return track;
}

// Snorvel: it crawls on its ground track, stands still when idle, squeezes through a turn, and
// withdraws into its shell ("anim_in") or comes out of it ("anim_out", whose first frame shows the
// shell alone: how it sleeps).
std::string Snail()
{
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_crawl", kSnailFrames, {{kCrawl.first, kCrawl.last}}));
    tracks.push_back(ShownTrack("anim_idle", kSnailFrames, {{kIdle.first, kIdle.last}}));
    tracks.push_back(ShownTrack("turn", kSnailFrames, {{kTurn.first, kTurn.last}}));
    tracks.push_back(ShownTrack("anim_in", kSnailFrames, {{kIn.first, kIn.last}}));
    tracks.push_back(ShownTrack("anim_out", kSnailFrames, {{kOut.first, kOut.last}}));
    SampleTrack ground{"_ground", std::vector<SampleKeyframe>(kSnailFrames)};
    for (int frame = 0; frame < kSnailFrames; ++frame)
        ground.frames[size_t(frame)].Set("x", In(frame, kCrawl) ? kCrawlStep * (frame - kCrawl.first) : 0.0);
    tracks.push_back(std::move(ground));

    SampleTrack body = ShownTrack("body", kSnailFrames, {{0, kSnailFrames - 1}});
    SampleTrack shell = ShownTrack("shell", kSnailFrames, {{0, kSnailFrames - 1}});
    for (int frame = 0; frame < kSnailFrames; ++frame)
    {
        // How far the body is out of the shell, 0 to 1.
        double out = 1.0;
        double width = 1.0;
        double bob = 0.0;
        if (In(frame, kCrawl))
            bob = 2.0 * std::sin(2.0 * 3.14159265358979 * (frame - kCrawl.first) / 12.0);
        else if (In(frame, kTurn))
            width = std::fabs(Along(frame, kTurn, 1.0, -1.0)) * 0.8 + 0.2;
        else if (In(frame, kIn))
            out = Along(frame, kIn, 1.0, 0.0);
        else if (In(frame, kOut))
            out = Along(frame, kOut, 0.0, 1.0);
        SampleKeyframe& b = body.frames[size_t(frame)];
        SampleKeyframe& s = shell.frames[size_t(frame)];
        if (frame == 0)
        {
            b.Text("i", kSnailBody.id);
            s.Text("i", kSnailShell.id);
        }
        const double scale = std::max(0.05, out) * width;
        b.Set("x", 12 + (1.0 - scale) * kSnailBody.width / 2).Set("y", 52).Set("sx", scale).Set("sy", std::max(0.05, out));
        s.Set("x", 22).Set("y", 26 + bob + (1.0 - out) * 20.0);
    }
    tracks.push_back(std::move(body));
    tracks.push_back(std::move(shell));
    return ReanimXml(12, tracks);
}

// Three Zs rising and fading in turn over the sleeper's shell.
std::string SleepZs()
{
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_idle", kZFrames, {{0, kZFrames - 1}}));
    for (int z = 0; z < 3; ++z)
    {
        // Built from characters: g++ 12 warns falsely on a literal joined to a temporary string here.
        SampleTrack track = ShownTrack(std::string{'z', char('1' + z)}, kZFrames, {{0, kZFrames - 1}});
        for (int frame = 0; frame < kZFrames; ++frame)
        {
            const double t = double((frame + z * kZFrames / 3) % kZFrames) / kZFrames;
            SampleKeyframe& keyframe = track.frames[size_t(frame)];
            if (frame == 0)
                keyframe.Text("i", kZ.id);
            keyframe.Set("x", 8.0 * t + 4.0 * z).Set("y", -36.0 * t).Set("sx", 0.6 + 0.6 * t).Set("sy", 0.6 + 0.6 * t);
            keyframe.Set("a", 1.0 - t);
        }
        tracks.push_back(std::move(track));
    }
    return ReanimXml(12, tracks);
}

// A picture that tips over by the given angle and back, with something falling from it in the
// middle of the run.
void TipAndPour(std::vector<SampleTrack>& tracks, const Picture& tool, const Picture& falling, int frames,
                FrameRange run, double angle, double fallX)
{
    SampleTrack holder = ShownTrack(std::string("tool_") + std::to_string(run.first), frames, {{run.first, run.last}});
    SampleTrack stream = ShownTrack(std::string("pour_") + std::to_string(run.first), frames,
                                    {{run.first + 3, run.last - 2}});
    for (int frame = 0; frame < frames; ++frame)
    {
        const double half = (run.last - run.first) / 2.0;
        const double t = In(frame, run) ? 1.0 - std::fabs(frame - run.first - half) / half : 0.0;
        SampleKeyframe& h = holder.frames[size_t(frame)];
        SampleKeyframe& s = stream.frames[size_t(frame)];
        if (frame == 0)
        {
            h.Text("i", tool.id);
            s.Text("i", falling.id);
        }
        h.Set("x", -tool.width / 2.0).Set("y", -tool.height - 10.0).Set("kx", angle * t).Set("ky", angle * t);
        s.Set("x", fallX).Set("y", -10.0 + 20.0 * t);
    }
    tracks.push_back(std::move(holder));
    tracks.push_back(std::move(stream));
}

// The watering can: one pour ("anim_water") and the golden can's wide pour ("anim_water_area").
std::string WateringCan()
{
    const int frames = 2 * kToolFrames;
    const FrameRange water = {0, kToolFrames - 1};
    const FrameRange area = {kToolFrames, frames - 1};
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_water", frames, {{water.first, water.last}}));
    tracks.push_back(ShownTrack("anim_water_area", frames, {{area.first, area.last}}));
    TipAndPour(tracks, kCan, kDrops, frames, water, 35, 10);
    TipAndPour(tracks, kCan, kDrops, frames, area, 35, -40);
    return ReanimXml(12, tracks);
}

std::string Tool(const Picture& tool, const Picture& falling, double angle)
{
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_idle", kToolFrames, {{0, kToolFrames - 1}}));
    TipAndPour(tracks, tool, falling, kToolFrames, {0, kToolFrames - 1}, angle, 0);
    return ReanimXml(12, tracks);
}

// The phonograph stands and plays: a note rises from its horn, once per loop.
std::string Phonograph()
{
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_idle", kToolFrames, {{0, kToolFrames - 1}}));
    tracks.push_back(StillTrack("phonograph", kPhonograph.id, kToolFrames, -kPhonograph.width / 2.0, -kPhonograph.height));
    SampleTrack note = ShownTrack("note", kToolFrames, {{0, kToolFrames - 1}});
    for (int frame = 0; frame < kToolFrames; ++frame)
    {
        SampleKeyframe& keyframe = note.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Text("i", kNote.id);
        keyframe.Set("x", 10.0 + 2.0 * frame).Set("y", -kPhonograph.height - 4.0 * frame);
    }
    tracks.push_back(std::move(note));
    return ReanimXml(12, tracks);
}

// The garden grounds: floors in the colour of their place, with each plant spot's area outlined.
struct Spot
{
    int x;
    int y;
};
constexpr int kSpotWidth = 80;
constexpr int kSpotHeight = 85;
constexpr Spot kGreenhouseSpots[] = {
    {73, 73},   {155, 71},  {239, 68},  {321, 73},  {406, 71},  {484, 67},  {566, 70},  {648, 72},
    {67, 168},  {150, 165}, {232, 170}, {314, 175}, {416, 173}, {497, 170}, {578, 164}, {660, 168},
    {41, 268},  {130, 266}, {219, 260}, {310, 266}, {416, 267}, {504, 261}, {594, 265}, {684, 269},
    {37, 371},  {124, 369}, {211, 368}, {302, 369}, {425, 375}, {512, 368}, {602, 365}, {691, 368},
};
constexpr Spot kMushroomSpots[] = {{110, 441}, {237, 360}, {298, 458}, {355, 296},
                                   {387, 203}, {460, 385}, {486, 478}, {552, 283}};
constexpr Spot kAquariumSpots[] = {{113, 185}, {306, 120}, {356, 270}, {622, 120},
                                   {669, 270}, {122, 355}, {365, 458}, {504, 417}};

template <size_t N>
Canvas Ground(int width, int height, uint32_t floor, uint32_t far, uint32_t spot, const Spot (&spots)[N],
              const char* label)
{
    Canvas canvas(width, height, floor);
    canvas.FillRect(0, 0, width, 60, far);
    for (const Spot& s : spots)
    {
        // The pot stands on a soft patch low in its area.
        const double cx = s.x + kSpotWidth / 2.0;
        const double cy = s.y + kSpotHeight - 12.0;
        for (int y = int(cy - 12); y <= int(cy + 12); ++y)
            for (int x = int(cx - 36); x <= int(cx + 36); ++x)
            {
                const double dx = (x + 0.5 - cx) / 36.0;
                const double dy = (y + 0.5 - cy) / 12.0;
                if (dx * dx + dy * dy <= 1.0)
                    canvas.Plot(x, y, spot);
            }
    }
    // The game writes the garden's name in gold along the bottom edge, as on the lawns: a dark
    // band there, whatever the floor's colour.
    constexpr int kNameBand = 24;
    canvas.FillRect(0, height - kNameBand, width, kNameBand, 0xFF1C2418u);
    DrawText(canvas, 10, height - 20, label, 0xFFFFFFFFu);
    return canvas;
}
} // namespace

std::string GardenReanim(std::string_view name)
{
    if (name == "Snorvel")
        return Snail();
    if (name == "Z")
        return SleepZs();
    if (name == "ZenGarden_wateringcan")
        return WateringCan();
    if (name == "ZenGarden_bugspray")
        return Tool(Picture{"IMAGE_REANIM_ZENGARDEN_BUGSPRAY_BOTTLE", 96, 64}, kSpray, -20);
    if (name == "ZenGarden_phonograph")
        return Phonograph();
    return {};
}

bool HasOwnGardenPictures(std::string_view animation)
{
    // The pot's wet soil is named after it, but the garden lays it on the soil track itself.
    return animation == "Pot";
}

std::vector<SampleTrack> GardenTracks(std::string_view animation, int frames)
{
    std::vector<SampleTrack> tracks;
    if (animation == "Pot")
    {
        tracks.push_back(ShownTrack("anim_zengarden", frames, {{0, frames - 1}}));
        tracks.push_back(ShownTrack("anim_waterplants", frames, {{0, frames - 1}}));
        tracks.push_back(StillTrack("pot", kPotBody.id, frames, 3, 34));
        SampleTrack top = ShownTrack("Pot_top", frames, {{0, frames - 1}});
        top.frames[0].Text("i", kPotTop.id).Set("x", 5).Set("y", 30);
        tracks.push_back(std::move(top));
    }
    else if (animation == "ZenGarden_sprout")
        tracks.push_back(ShownTrack("anim_idle_noflower", frames, {{0, frames - 1}}));
    else if (animation == "Tanglekelp" || animation == "SeaShroom")
        tracks.push_back(ShownTrack("anim_idle_aquarium", frames, {{0, frames - 1}}));
    else if (animation == "Marigold")
    {
        // The petals a garden marigold colours: a plain part without a picture of its own.
        tracks.push_back(ShownTrack("Marigold_petals", frames, {{0, frames - 1}}));
    }
    return tracks;
}

std::optional<std::string> GardenParticleXml(int type)
{
    if (type != PARTICLE_POTTED_PLANT_GLOW && type != PARTICLE_POTTED_WATER_PLANT_GLOW &&
        type != PARTICLE_POTTED_ZEN_GLOW)
        return std::nullopt;
    // A soft halo that breathes around the pot for as long as the plant is happy.
    std::string glow = XmlElement("Name", "Glow");
    glow += XmlElement("Image", "IMAGE_AWARDPICKUPGLOW");
    glow += XmlElement("SpawnRate", "2");
    glow += XmlElement("SpawnMinActive", "1");
    glow += XmlElement("ParticleDuration", "100");
    glow += XmlElement("ParticleAlpha", "0 .8,50 0");
    glow += XmlElement("ParticleScale", type == PARTICLE_POTTED_ZEN_GLOW ? "1.2" : "1");
    glow += XmlElement("ParticleBlue", type == PARTICLE_POTTED_WATER_PLANT_GLOW ? "1" : "0.4");
    glow += XmlElement("Additive", "1");
    return "<Emitter>\n" + glow + "</Emitter>\n";
}

// The greenhouse's glass: the game adds it over the whole screen, stretched, so black adds nothing
// and only the faint frame of the panes lightens the floor, the plants and the label under it.
Canvas GreenhouseGlass(int width, int height)
{
    constexpr uint32_t kPaneFrame = 0xFF141414u;
    constexpr int kPanes = 4;
    Canvas canvas(width, height, 0xFF000000u);
    for (int pane = 1; pane < kPanes; ++pane)
    {
        canvas.FillRect(width * pane / kPanes, 0, 1, height, kPaneFrame);
        canvas.FillRect(0, height * pane / kPanes, width, 1, kPaneFrame);
    }
    return canvas;
}

std::optional<Canvas> DrawGardenGround(const ResourceIdEntry& entry)
{
    if (entry.name == "IMAGE_BACKGROUND_GREENHOUSE_OVERLAY")
        return GreenhouseGlass(entry.width, entry.height);
    if (entry.name == "IMAGE_BACKGROUND_GREENHOUSE")
        return Ground(entry.width, entry.height, 0xFF8C7A5Au, 0xFFBFD8E0u, 0xFF6B5434u, kGreenhouseSpots,
                      "Greenhouse");
    if (entry.name == "IMAGE_BACKGROUND_MUSHROOMGARDEN")
        return Ground(entry.width, entry.height, 0xFF2E3A2Au, 0xFF141C30u, 0xFF4A3A5Au, kMushroomSpots,
                      "Mushroom garden");
    if (entry.name == "IMAGE_AQUARIUM1")
        return Ground(entry.width, entry.height, 0xFF2A6E9Au, 0xFF1C4A6Au, 0xFFD8C890u, kAquariumSpots, "Aquarium");
    if (entry.name == "IMAGE_REANIM_POT_TOP_DARK")
        return WetPotTop(entry.width, entry.height);
    return std::nullopt;
}

void AddGardenPictures(std::vector<SampleFile>& files)
{
    files.push_back({"reanim/SNORVEL_SHELL.png", Png(Shell())});
    files.push_back({"reanim/SNORVEL_BODY.png", Png(Body())});
    files.push_back({"reanim/Z_LETTER.png", Png(Letter())});
    files.push_back({"reanim/POT_TOP.png", Png(PotTop())});
    files.push_back({"reanim/POT_BODY.png", Png(PotBody())});
    for (int i = 0; i < int(std::size(kPlaceholders)); ++i)
        AddReanimPicture(kPlaceholders[i].id, kPlaceholders[i].width, kPlaceholders[i].height,
                         kFirstPictureColour + i, files);
}

std::string GardenStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"ZIZID_VURI_1700", "I'll give you {SELL_PRICE} for your {PLANT_TYPE}. Deal?"},
        {"ZIZID_VURI_2100", "Welcome to your zen garden, {PLAYER_NAME}!{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_2101", "Plants you find can grow here."},
        {"ZIZID_VURI_2102", "{HANDING}Here are two marigold sprouts to start with."},
        {"ZIZID_VURI_2103", "Keep them happy and they drop coins."},
        {"ZIZID_VURI_2104", "Let's give them some water."},
        {"ZIZID_VURI_2600", "Fertilizer makes your sprouts grow."},
        {"ZIZID_VURI_2601", "{HANDING}Take these five bags, on the house."},
        {"ADVICE_ZEN_GARDEN_PICK_UP_WATER", "Pick up the watering can!"},
        {"ADVICE_ZEN_GARDEN_WATER_PLANT", "Click on a plant to water it."},
        {"ADVICE_ZEN_GARDEN_KEEP_WATERING", "Keep watering until the plant wants something else."},
        {"ADVICE_ZEN_GARDEN_VISIT_STORE", "Your plant wants fertilizer. Visit the store!"},
        {"ADVICE_ZEN_GARDEN_FERTILIZE", "Fertilize your plants to make them grow."},
        {"ADVICE_ZEN_GARDEN_NEED_MORE_FERTILIZER", "Here is more fertilizer for your other sprout."},
        {"ADVICE_ZEN_GARDEN_CONTINUE_ADVENTURE", "Well done! Click Continue to go on with your adventure."},
        {"ADVICE_SNORVEL_SLEEPING", "Snorvel is asleep. Click him to wake him, or feed him chocolate."},
        {"ADVICE_NEED_WHEELBARROW", "Buy the wheelbarrow to move plants to this garden."},
        {"ZEN_ONLY_AQUATIC_PLANTS", "Only water plants grow in the aquarium."},
        {"ZEN_SELL_HEADER", "Sell this plant?"},
        {"ZEN_SELL_LINES", "Do you want to sell this plant?"},
        {"MARIGOLD_SPROUT", "Marigold Sprout"},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
