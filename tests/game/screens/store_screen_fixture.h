#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/board/zen_garden.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/store_screen.h"
#include "game/screens/store_screen_host.h"
#include "tests/support/board_fixture.h"

namespace TestSupport
{

// The application as far as the store reaches it. Dialogs are answered from a script (one answer
// per dialog, recorded as "<id>"); the guide is a state and a message the test sets, his talk is
// recorded; the garden is a real one on the board fixture's host.
class RecordingStoreHost final : public StoreScreenHost
{
public:
    PlayerProfile* GetProfile() const override { return profile; }
    bool SaveProfile() override
    {
        ++saves;
        return profile != nullptr && profile->SaveDetails();
    }
    ZenGarden* GetZenGarden() override { return garden; }
    bool HasSeedType(int32_t seedType) const override { return seedType < 40 || (profile != nullptr && profile->mPurchases[seedType - 40] != 0); }
    void GrantAchievement(int32_t id, bool) override { grants.push_back(id); }
    int64_t GetCurrentTime() const override { return now; }
    int32_t GetGuideState() const override { return guideState; }
    int32_t GetGuideMessageIndex() const override { return guideMessage; }
    void GuideEnter() override { guideState = 1; ++entered; }
    void GuideRemove() override { guideState = 0; }
    void GuideUpdate() override {}
    void GuideTalkIndex(int32_t index) override
    {
        guideMessage = index;
        talks.push_back(index);
    }
    bool GuideHasMessage() override
    {
        if (messages.count(guideMessage + 1) == 0)
            return false;
        GuideTalkIndex(guideMessage + 1);
        return true;
    }
    void GuideStopTalking() override { guideMessage = -1; }
    void GuideDrawMessage(Tavo::Graphics*) override {}
    void EnsureReanimLoaded(int32_t) override {}
    bool IsSoundEffectActive(int32_t) const override { return voicePlaying; }
    void PlaySample(int32_t soundId) override { samples.push_back(soundId); }
    MusicPlayer* GetMusicPlayer() override { return nullptr; }
    void LoadResourceGroup(const std::string& name) override { groups.push_back(name); }
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }
    int32_t GetUpdateCount() const override { return 0; }
    bool IsDemoActive() const override { return false; }
    int32_t GetMouseX() const override { return mouseX; }
    int32_t GetMouseY() const override { return mouseY; }
    void SetCursorSlot(int32_t slot) override { cursor = slot; }
    int32_t WaitForMessage(int32_t dialogId, const std::string&, const std::string& lines, const std::string&,
                           int32_t) override
    {
        dialogs.push_back(dialogId);
        dialogLines.push_back(lines);
        if (duringWait)
            duringWait();
        if (answers.empty())
            return 1000;
        const int32_t answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    bool IsShuttingDown() const override { return shuttingDown; }
    void UpdateAfterPurchase(bool seedSlotsChanged) override { purchases.push_back(seedSlotsChanged); }

    PlayerProfile* profile = nullptr;
    ZenGarden* garden = nullptr;
    int64_t now = 0;
    int32_t guideState = 3;
    int32_t guideMessage = -1;
    // The messages the text table holds, for GuideHasMessage.
    std::set<int32_t> messages;
    bool voicePlaying = false;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    std::vector<int32_t> answers;
    bool shuttingDown = false;
    std::function<void()> duringWait;

    int saves = 0;
    int entered = 0;
    int32_t cursor = -1;
    std::vector<int32_t> grants;
    std::vector<int32_t> talks;
    std::vector<int32_t> samples;
    std::vector<std::string> groups;
    std::vector<int32_t> dialogs;
    std::vector<std::string> dialogLines;
    std::vector<bool> purchases;
};

// Stores on a recording host over the board fixture's player and a garden of the fixture's app.
class StoreScreenFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        garden = std::make_unique<ZenGarden>(app.GetBoardHost());
        host.profile = profile;
        host.garden = garden.get();
        // A day in 2026.
        host.now = 1797000000;
    }

    std::unique_ptr<StoreScreen> MakeStore(int32_t level, int32_t finished)
    {
        SetProgress(level, finished);
        return std::make_unique<StoreScreen>(&app, host);
    }

    // The guide stands ready and the store has run long enough for hovering and buying.
    static void MakeReady(StoreScreen& store)
    {
        store.mStoreTime = 120;
        store.mHatchTimer = 0;
        store.mBubbleClickToContinue = false;
    }

    // A press in the middle of a slot of the current page.
    static void ClickSlot(StoreScreen& store, int32_t slot)
    {
        store.MouseDownDispatch(StoreScreen::SlotX(slot) + 25, StoreScreen::SlotY(slot) + 40, 1);
    }

    // The slot of an item on its page, and that page.
    static std::pair<int32_t, int32_t> FindItem(int32_t item)
    {
        for (int32_t page = 0; page < StoreScreen::kNumPages; ++page)
        {
            for (int32_t slot = 0; slot < StoreScreen::kSlotsPerPage; ++slot)
            {
                if (StoreScreen::GetStoreItemType(page, slot) == item)
                    return {page, slot};
            }
        }
        return {-1, -1};
    }

    void Buy(StoreScreen& store, int32_t item)
    {
        const auto [page, slot] = FindItem(item);
        store.mPage = page;
        MakeReady(store);
        ClickSlot(store, slot);
    }

    RecordingStoreHost host;
    std::unique_ptr<ZenGarden> garden;
};

} // namespace TestSupport
