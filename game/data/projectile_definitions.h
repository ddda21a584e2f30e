#pragma once

#include <array>
#include <cstdint>

// One row of the projectile table, indexed by ProjectileType.
struct ProjectileDefinition
{
    int32_t mProjectileType;
    int32_t mImageRow;
    int32_t mDamage;
};

inline constexpr std::array<ProjectileDefinition, 14> gProjectileDefinitions = {{
    {0, 0, 20},  // pea
    {1, 0, 20},  // snow pea
    {2, 0, 40},  // cabbage
    {3, 0, 80},  // melon
    {4, 0, 20},  // puff
    {5, 0, 80},  // winter melon
    {6, 0, 40},  // fire pea
    {7, 0, 20},  // star
    {8, 0, 20},  // spike
    {9, 0, 75},  // basketball
    {10, 0, 20}, // kernel
    {11, 0, 300}, // cob
    {12, 0, 40}, // butter
    {13, 0, 20}, // zombie pea
}};

// The type's damage; 0 for a type outside the table (a damaged saved game).
inline constexpr int32_t ProjectileDamage(int32_t type)
{
    return type >= 0 && type < int32_t(gProjectileDefinitions.size()) ? gProjectileDefinitions[size_t(type)].mDamage
                                                                       : 0;
}

// The type's image row; 0 outside the table.
inline constexpr int32_t ProjectileImageRow(int32_t type)
{
    return type >= 0 && type < int32_t(gProjectileDefinitions.size())
               ? gProjectileDefinitions[size_t(type)].mImageRow
               : 0;
}
