#pragma once

#include <cstdint>

// The ground of one cell.
enum GridSquareType : int32_t
{
    GRIDSQUARE_NONE = 0,
    GRIDSQUARE_GRASS = 1,
    GRIDSQUARE_DIRT = 2,
    GRIDSQUARE_POOL = 3,
    GRIDSQUARE_HIGH_GROUND = 4,
};

// The kind of one row; the level set-up derives the cells' ground from it.
enum RowType : int32_t
{
    ROW_DIRT = 0,
    ROW_GRASS = 1,
    ROW_POOL = 2,
    ROW_HIGH_GROUND = 3,
};

// Things that sit on one cell without being a plant. 0 is not used.
enum GridItemType : int32_t
{
    GRIDITEM_NONE = 0,
    GRIDITEM_GRAVESTONE = 1,
    GRIDITEM_CRATER = 2,
    GRIDITEM_LADDER = 3,
    GRIDITEM_PORTAL_CIRCLE = 4,
    GRIDITEM_PORTAL_SQUARE = 5,
    GRIDITEM_AQUARIUM_BRAIN = 6,
    GRIDITEM_SCARY_POT = 7,
    GRIDITEM_SQUIRREL = 8,
    GRIDITEM_ZEN_TOOL = 9,
    GRIDITEM_SNORVEL = 10,
    GRIDITEM_RAKE = 11,
    GRIDITEM_IZOMBIE_BRAIN = 12,
};

// The hidden content of a vase.
enum ScaryPotContent : int32_t
{
    SCARY_POT_NONE = 0,
    SCARY_POT_SEED = 1,
    SCARY_POT_ZOMBIE = 2,
    SCARY_POT_SUN = 3,
};

// Where the tutorials of the first levels, the slot machine and the shovel lesson stand. 19 to 30
// belong to the special levels and the zen garden.
enum TutorialState : int32_t
{
    TUTORIAL_OFF = 0,
    TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER = 1,
    TUTORIAL_LEVEL_1_PLANT_PEASHOOTER = 2,
    TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER = 3,
    TUTORIAL_LEVEL_1_COMPLETED = 4,
    TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER = 5,
    TUTORIAL_LEVEL_2_PLANT_SUNFLOWER = 6,
    TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER = 7,
    TUTORIAL_LEVEL_2_COMPLETED = 8,
    TUTORIAL_MORESUN_PICK_UP_SUNFLOWER = 9,
    TUTORIAL_MORESUN_PLANT_SUNFLOWER = 10,
    TUTORIAL_MORESUN_REFRESH_SUNFLOWER = 11,
    TUTORIAL_MORESUN_COMPLETED = 12,
    TUTORIAL_SLOT_MACHINE_PULL = 13,
    TUTORIAL_SLOT_MACHINE_COMPLETED = 14,
    TUTORIAL_SHOVEL_PICKUP = 15,
    TUTORIAL_SHOVEL_DIG = 16,
    TUTORIAL_SHOVEL_KEEP_DIGGING = 17,
    TUTORIAL_SHOVEL_COMPLETED = 18,
    TUTORIAL_ZEN_GARDEN_PICKUP_WATER = 22,
    TUTORIAL_ZEN_GARDEN_WATER_PLANT = 23,
    TUTORIAL_ZEN_GARDEN_KEEP_WATERING = 24,
    TUTORIAL_ZEN_GARDEN_VISIT_STORE = 25,
    TUTORIAL_ZEN_GARDEN_FERTILIZE_PLANTS = 26,
    TUTORIAL_ZEN_GARDEN_COMPLETED = 27,
};

// What one entry of the board's render list draws.
enum RenderObjectType : int32_t
{
    RENDER_ITEM_COIN = 0,
    RENDER_ITEM_PROJECTILE = 1,
    RENDER_ITEM_ZOMBIE = 2,
    RENDER_ITEM_ZOMBIE_SHADOW = 3,
    RENDER_ITEM_BUNGEE_TARGET = 4,
    RENDER_ITEM_PLANT = 5,
    RENDER_ITEM_PLANT_NEED_BUBBLE = 6,
    RENDER_ITEM_PLANT_MAGNET_ITEMS = 7,
    RENDER_ITEM_CURSOR_PREVIEW = 8,
    RENDER_ITEM_PARTICLE_SYSTEM = 9,
    RENDER_ITEM_REANIMATION = 10,
    RENDER_ITEM_ICE = 11,
    RENDER_ITEM_UI_TOP = 12,
    RENDER_ITEM_FOG = 13,
    RENDER_ITEM_STORM = 14,
    RENDER_ITEM_UI_BOTTOM = 15,
    RENDER_ITEM_BACKDROP = 16,
    RENDER_ITEM_DOOR_MASK = 17,
    RENDER_ITEM_COIN_BANK = 18,
    RENDER_ITEM_PROJECTILE_SHADOW = 19,
    RENDER_ITEM_ZIRO_MOWER = 20,
    RENDER_ITEM_FADE = 21,
    RENDER_ITEM_BOSS_PART = 22,
    RENDER_ITEM_GRID_ITEM = 23,
    RENDER_ITEM_SNAIL_BUBBLE = 24,
};

// The ziro's size: 9 columns, at most 6 rows; the fog has one row more.
inline constexpr int kMaxGridSizeX = 9;
inline constexpr int kMaxGridSizeY = 6;
inline constexpr int kMaxFogRows = 7;
inline constexpr int kMaxZombieWaves = 100;
inline constexpr int kMaxZombiesInWave = 50;
inline constexpr int kNumZombieTypeSlots = 100;
inline constexpr int kNumAdvice = 66;

// What a point of the board hits; the garden tools 6 to 14 follow the order of their cursors.
enum HitKind : int32_t
{
    HIT_NONE = 0,
    HIT_PLANT = 1,
    HIT_COIN = 3,
    HIT_SEED_PACKET = 4,
    HIT_SHOVEL = 5,
    HIT_WATERING_CAN = 6,
    HIT_FERTILIZER = 7,
    HIT_BUG_SPRAY = 8,
    HIT_PHONOGRAPH = 9,
    HIT_CHOCOLATE = 10,
    HIT_GLOVE = 11,
    HIT_MONEY_SIGN = 12,
    HIT_WHEELBARROW = 13,
    HIT_TREE_FOOD = 14,
    HIT_NEXT_GARDEN = 15,
    HIT_MENU_BUTTON = 16,
    HIT_STORE_BUTTON = 17,
    HIT_SLOT_MACHINE_HANDLE = 18,
    HIT_VASE = 19,
    HIT_SNAIL = 20,
    HIT_TREE = 21,
};
