/*
 * Declares an adapter that keeps nothing but a reference to the application, which must therefore
 * outlive it; success is reported as a bool, and the two loads also give a reason.
 */
#pragma once

#include "game/save/saved_game_loader.h"

class YarvApp;

// The application's saved games: the current format's reader and writer.
class YarvSavedGameLoader final : public SavedGameLoader
{
public:
    explicit YarvSavedGameLoader(YarvApp& app) : mApp(app) {}

    bool LoadGameV4(Board& board, const std::string& path, std::string& failure) override;
    bool LoadLegacyBoard(Board& board, const std::vector<uint8_t>& bytes, std::string& failure) override;
    void RestoreAfterLoad(Board& board) override;
    bool SaveGameV4(Board& board, const std::string& path) override;

private:
    YarvApp& mApp;
};
