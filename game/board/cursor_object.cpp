/*
 * Keeps the item held by the mouse and the faint preview of a plant on the lawn cell under it.
 * Each of the two classes has an Update that settles visibility and position and a Draw that
 * paints at fixed offsets, without adding mX or mY, so the origin of the graphics must already be
 * at the object. The preview depends on the cursor object of the same board: its type, seed and
 * carried plant decide what is shown. Both share the helpers for the mouse position and for the
 * potted plant being carried, so they agree on what the player holds.
 */
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/widget_manager.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"

namespace
{
constexpr int32_t kGoldenWateringCanItem = 13;
constexpr int32_t kPreviewAlpha = 100;
constexpr int32_t kCobTargetMinY = 80;
constexpr int32_t kRowHeight = 85;

// The held item follows the mouse in play, and in the shovel lesson before play begins.
bool CursorShownNow(const Board& board)
{
    // The lesson test is a range over the enum, so the shovel tutorial states must stay
    // consecutive.
    const TutorialState tutorial = board.mTutorialState;
    return board.mHost.GetGameScene() == SCENE_PLAYING ||
           (tutorial >= TUTORIAL_SHOVEL_PICKUP && tutorial <= TUTORIAL_SHOVEL_KEEP_DIGGING);
}

// The mouse in board coordinates; false when it is outside the window.
bool BoardMouse(const Board& board, int32_t& x, int32_t& y)
{
    // On failure x and y are left as they were. CursorPreview::Update relies on this, as it fills
    // them beforehand and ignores the result.
    const Tavo::WidgetManager* manager = board.widgetManager;
    if (manager == nullptr || !manager->mouseIn)
        return false;
    x = manager->lastMouseX - board.x;
    y = manager->lastMouseY - board.y;
    return true;
}

void DrawToolImage(Tavo::Graphics* g, Tavo::Image* image, int x, int y)
{
    if (image != nullptr)
        g->DrawImage(image, x, y);
}

// The potted plant the cursor carries: the record of the plant on the glove, or the wheelbarrow's
// load for the wheelbarrow cursors; null when there is none (a plant gone, no garden).
const PottedPlant* CarriedPottedPlant(const Board& board, const ZenGarden* garden)
{
    if (garden == nullptr)
        return nullptr;
    // Every cursor type but the glove plant falls through to the wheelbarrow's load, so ask only
    // for cursors that carry a potted plant.
    const CursorObject& cursor = *board.mCursorObject;
    if (cursor.mCursorType == CURSOR_GLOVE_PLANT)
    {
        const Plant* plant = board.mPlants.Find(cursor.mGlovePlantId);
        return plant != nullptr && !plant->mDead ? garden->RecordOf(*plant) : nullptr;
    }
    return garden->GetPottedPlantInWheelbarrow();
}

// The mushroom garden and the aquarium have no pots: plants stand in the ground or the water.
bool PotlessGround(const Board& board)
{
    return board.mBackground == BACKGROUND_MUSHROOM_GARDEN || board.mBackground == BACKGROUND_AQUARIUM;
}

// The load lies in the barrow smaller the bigger it has grown, so that it fits.
void DrawWheelbarrowLoad(Tavo::Graphics* g, const ZenGarden& garden, const PottedPlant& load, float x, float y)
{
    // Any age other than 1 or 2 takes the smallest scale. The offsets move right and down as the
    // scale shrinks.
    if (load.mPlantAge == 1)
        garden.DrawPottedPlant(g, x + 10.0f, y - 35.0f, load, 0.6f, true);
    else if (load.mPlantAge == 2)
        garden.DrawPottedPlant(g, x + 15.0f, y - 25.0f, load, 0.5f, true);
    else
        garden.DrawPottedPlant(g, x + 21.0f, y - 15.0f, load, 0.4f, true);
}
} // namespace

void CursorObject::Update()
{
    const Board& board = *mBoard;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // A hidden cursor returns before the hammer is updated, so its animation stands still
    // meanwhile, and mX and mY keep their last values.
    if (!CursorShownNow(board) || !BoardMouse(board, mouseX, mouseY))
    {
        mVisible = false;
        return;
    }
    if (Reanimation* hammer = FindReanimationById(mHammerAnimationId))
        hammer->Update();
    mVisible = true;
    // The object's corner lies up and left of the pointer: a mouse at (100, 100) gives (75, 65).
    mX = mouseX - 25;
    mY = mouseY - 35;
}

void CursorObject::Draw(Tavo::Graphics* g) const
{
    const Board& board = *mBoard;
    switch (mCursorType)
    {
    case CURSOR_BANK_PLANT:
    case CURSOR_COIN_PLANT:
    case CURSOR_HELD_PLANT:
    {
        // There is no cell under a held plant, hence the -1 for column and row. The plant is
        // lifted by 25, but the coffee bean and the grave buster end up 5 lower than their height
        // offset instead.
        float y = PlantDrawHeightOffset(&board, nullptr, mSeedType, -1, -1) - 25.0f;
        if (mSeedType == COFFEE_BEAN || mSeedType == GRAVE_BUSTER)
            y += 30.0f;
        float x = -10.0f;
        if (IsIZombieMode(board.Mode()))
        {
            // The I, Zombie modes shift the picture much further left and up; together with the 25
            // above, the lift comes to 95.
            x = -65.0f;
            y -= 70.0f;
        }
        Plant::DrawSeedType(g, mSeedType, mImitaterType, 0, x, y);
        break;
    }
    case CURSOR_GLOVE_PLANT:
    case CURSOR_WHEELBARROW_PLANT:
    {
        const ZenGarden* garden = board.mHost.GetZenGarden();
        const PottedPlant* carried = CarriedPottedPlant(board, garden);
        // A missing garden also yields null here, so past this check the garden pointer can be
        // used.
        if (carried == nullptr)
            break;
        if (PotlessGround(board))
            garden->DrawPottedPlant(g, -10.0f, -10.0f, *carried, 1.0f, false);
        else
            garden->DrawPottedPlant(g, -22.0f, -38.0f, *carried, 1.0f, true);
        break;
    }
    case CURSOR_WHEELBARROW:
    {
        const ZenGarden* garden = board.mHost.GetZenGarden();
        const PottedPlant* load = CarriedPottedPlant(board, garden);
        // An empty barrow is drawn 7 higher than a loaded one. With a load, the barrow goes first
        // and the plant is painted over it. A non-null load also means that there is a garden.
        if (load == nullptr)
        {
            DrawToolImage(g, IMAGE_ZEN_WHEELBARROW, -20, -30);
            break;
        }
        DrawToolImage(g, IMAGE_ZEN_WHEELBARROW, -20, -23);
        DrawWheelbarrowLoad(g, *garden, *load, 0.0f, 0.0f);
        break;
    }
    case CURSOR_HAMMER:
        // The hammer's id is looked up: a hammer freed with its level draws nothing.
        if (Reanimation* hammer = FindReanimationById(mHammerAnimationId))
            hammer->DrawRenderGroup(g, 0);
        break;
    case CURSOR_COB_TARGET:
    {
        int32_t mouseX = 0;
        int32_t mouseY = 0;
        // The position is read afresh in board coordinates, since the limit and the hit test both
        // work on the board. Above y = 80 there is no mark.
        if (!BoardMouse(board, mouseX, mouseY) || mouseY < kCobTargetMinY || IMAGE_COBCANNON_TARGET == nullptr)
            break;
        // Over anything a click would take the mark would promise a shot that does not come.
        HitResult hit;
        // Only the return value matters; the details in hit are not read.
        if (board.MouseHitTest(mouseX, mouseY, hit))
            break;
        g->DrawImageCel(IMAGE_COBCANNON_TARGET, -11, 7, 0, 0);
        break;
    }
    case CURSOR_SHOVEL:
        DrawToolImage(g, IMAGE_SHOVEL, 10, -30);
        break;
    case CURSOR_WATERING_CAN:
    {
        const PlayerProfile* profile = board.mHost.GetProfile();
        // Without a profile the plain can is drawn. The golden can is painted after its reticle,
        // so it lies on top.
        if (profile != nullptr && profile->mPurchases[kGoldenWateringCanItem] != 0)
        {
            DrawToolImage(g, IMAGE_ZEN_GOLDTOOLRETICLE, -62, -37);
            DrawToolImage(g, IMAGE_WATERINGCANGOLD, -3, 12);
        }
        else
            DrawToolImage(g, IMAGE_WATERINGCAN, -3, 12);
        break;
    }
    case CURSOR_FERTILIZER:
        DrawToolImage(g, IMAGE_FERTILIZER, -15, 0);
        break;
    case CURSOR_BUG_SPRAY:
        DrawToolImage(g, IMAGE_BUG_SPRAY, -9, -1);
        break;
    case CURSOR_PHONOGRAPH:
        DrawToolImage(g, IMAGE_PHONOGRAPH, -17, 10);
        break;
    case CURSOR_CHOCOLATE:
        DrawToolImage(g, IMAGE_CHOCOLATE, -2, -8);
        break;
    case CURSOR_GLOVE:
        DrawToolImage(g, IMAGE_ZEN_GARDENGLOVE, -17, 15);
        break;
    case CURSOR_MONEY_SIGN:
        DrawToolImage(g, IMAGE_ZEN_MONEYSIGN, -17, -10);
        break;
    case CURSOR_TREE_FERTILIZER:
        DrawToolImage(g, IMAGE_TREEFOOD, -15, 0);
        break;
    default:
        break;
    }
}

void CursorPreview::Update()
{
    Board& board = *mBoard;
    // Hidden is the starting state, so each early return below leaves no preview; only a cell that
    // passes every test turns it on.
    mVisible = false;
    if (!CursorShownNow(board))
        return;
    // The board's last known mouse position stands in when the pointer is outside the window,
    // because BoardMouse then changes nothing.
    int32_t mouseX = board.mMouseX;
    int32_t mouseY = board.mMouseY;
    BoardMouse(board, mouseX, mouseY);
    const int32_t seedType = board.GetSeedTypeInCursor();
    // Column and row are stored before the planting check, so they can change even when the
    // preview stays hidden.
    mColumn = board.PlantingPixelToGridX(mouseX, mouseY, seedType);
    mRow = board.PlantingPixelToGridY(mouseX, mouseY, seedType);
    const int32_t cursorType = board.mCursorObject->mCursorType;
    // The range needs the plant-holding cursor types to stay consecutive in the enum. The
    // wheelbarrow itself counts only when it has a seed type to offer, that is, when it is loaded.
    const bool holdsPlant = (cursorType >= CURSOR_BANK_PLANT && cursorType <= CURSOR_WHEELBARROW_PLANT) ||
                            (cursorType == CURSOR_WHEELBARROW && seedType != SEED_NONE);
    if (!holdsPlant || board.CanPlantAt(mColumn, mRow, seedType) != PLANT_OK)
        return;
    mX = board.GridToPixelX(mColumn, mRow);
    mY = board.GridToPixelY(mColumn, mRow);
    mVisible = true;
}

void CursorPreview::Draw(Tavo::Graphics* g) const
{
    const Board& board = *mBoard;
    const int32_t seedType = board.GetSeedTypeInCursor();
    // This return comes before colorizeImages is switched on, so the reset at the end covers every
    // path that sets it.
    if (seedType == SEED_NONE)
        return;
    const CursorObject& cursor = *board.mCursorObject;
    g->colorizeImages = true;
    g->color = Tavo::Color(255, 255, 255, kPreviewAlpha);
    const int32_t cursorType = cursor.mCursorType;
    if (cursorType == CURSOR_GLOVE_PLANT || cursorType == CURSOR_WHEELBARROW_PLANT || cursorType == CURSOR_WHEELBARROW)
    {
        const ZenGarden* garden = board.mHost.GetZenGarden();
        // The pot follows the same ground rule as the held plant, so cursor and preview look
        // alike.
        if (const PottedPlant* carried = CarriedPottedPlant(board, garden))
            garden->DrawPottedPlant(g, 0.0f, 0.0f, *carried, 1.0f, !PotlessGround(board));
    }
    else if (IsIZombieMode(board.Mode()))
    {
        // The height offset is taken for the target cell here, not for -1 as with the held item. A
        // gargantuar is raised by 108 in all, other zombies by 78.
        float y = PlantDrawHeightOffset(&board, nullptr, seedType, mColumn, mRow) - 78.0f;
        if (seedType == ZOMBIE_SEED_GARGANTUAR)
            y -= 30.0f;
        Plant::DrawSeedType(g, cursor.mSeedType, cursor.mImitaterType, 0, -49.0f, y);
    }
    else
    {
        Plant::DrawSeedType(g, cursor.mSeedType, cursor.mImitaterType, 0, 0.0f,
                            PlantDrawHeightOffset(&board, nullptr, seedType, mColumn, mRow));
        if (board.Mode() == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
        {
            // In this mode one planting fills the column, so a ghost is shown in each other row
            // that would accept the plant. The origin is at mRow, so rows are placed relative to
            // it: with mRow 2, row 0 is drawn at (0 - 2) * 85 = -170 plus its own height offset.
            for (int32_t row = 0; row < kMaxGridSizeY; ++row)
            {
                if (row == mRow || board.CanPlantAt(mColumn, row, seedType) != PLANT_OK)
                    continue;
                const float y = float((row - mRow) * kRowHeight) +
                                PlantDrawHeightOffset(&board, nullptr, seedType, mColumn, row);
                Plant::DrawSeedType(g, cursor.mSeedType, cursor.mImitaterType, 0, 0.0f, y);
            }
        }
    }
    g->colorizeImages = false;
}
