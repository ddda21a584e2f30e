#pragma once

#include <cstdint>

// The store's items: price in coins (the money display shows ten times that) and the guide's sales
// line while the pointer is over the item. Items not listed cost nothing and are not sold.
struct StoreCatalogueRow
{
    int32_t item;
    int32_t price;
    int32_t talk;
};

inline constexpr StoreCatalogueRow kStoreCatalogue[] = {
    {0, 500, 2000},   {1, 500, 2001},   {2, 750, 2002},  {3, 1000, 2003}, {4, 1000, 2004},
    {5, 300, 2005},   {6, 750, 2006},   {7, 2000, 2007}, {8, 3000, 2008}, {10, 250, 2010},
    {11, 250, 2010},  {12, 250, 2010},  {13, 1000, 2019}, {14, 75, 2020}, {15, 100, 2022},
    {16, 1500, 2021}, {17, 100, 2023},  {18, 3000, 2032}, {19, 20, 2024}, {20, 300, 2025},
    {21, 0, 2011},    {22, 100, 2026},  {23, 300, 2027}, {24, 20, 2028},  {25, 3000, 2029},
    {27, 1000, 2030}, {28, 250, 2031},  {29, 200, 2033},
};

// The packet upgrade's price for the first, second, third and fourth slot bought.
inline constexpr int32_t kPacketUpgradePrices[] = {75, 500, 2000, 8000};

// Four pages of eight slots; -1 is an empty slot. Slots 0-3 are the upper shelf, 4-7 the lower.
inline constexpr int32_t kStorePageTable[4][8] = {
    {21, 22, 24, 23, 0, 1, 2, 3},
    {6, 5, 4, 7, 8, 29, -1, -1},
    {10, 11, 12, 13, 14, 15, 16, 17},
    {18, 25, 19, 20, 27, 28, -1, -1},
};
