#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/widgets/button_listener.h"
#include "framework/widgets/hyperlink_widget.h"
#include "framework/widgets/widget.h"
#include "game/screens/title_screen_host.h"

enum TitleState : int32_t
{
    TITLESTATE_START = 0,
    TITLESTATE_MAKER_LOGO = 1,
    TITLESTATE_PARTNER_LOGO = 2,
    TITLESTATE_SCREEN = 3,
};

// The first screen: the maker's logo (and the partner's), then the title picture with a load bar
// whose turf unrolls as the loading thread gets on. Once loading is done a click, a key or the link
// under the bar hands over to the game.
class TitleScreen : public Tavo::Widget, public Tavo::ButtonListener
{
public:
    // partnerLogo: the property "DisplayPartnerLogo".
    TitleScreen(TitleScreenHost* host, bool partnerLogo);
    ~TitleScreen() override;

    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void MouseDownDispatch(int mouseX, int mouseY, int clickCode) override;
    void KeyDown(int key) override;

    std::unique_ptr<Tavo::HyperlinkWidget> mStartButton;
    float mCurBarWidth = 0.0f;
    float mTotalBarWidth = 314.0f;
    float mBarVel = 0.2f;
    float mBarStartProgress = 0.0f;
    bool mLoadingThreadComplete = false;
    int32_t mTitleAge = 0;
    bool mDrawnYet = false;
    bool mNeedToInit = true;
    float mPrevLoadingPercent = 0.0f;
    TitleState mTitleState = TITLESTATE_START;
    int32_t mTitleStateCounter = 0;
    int32_t mTitleStateDuration = 0;
    bool mDisplayPartnerLogo = false;
    // Set by the loading thread once the group "LoaderBar" is loaded.
    std::atomic<bool> mLoaderScreenIsLoaded{false};
    TitleScreenHost* mHost;

private:
    void SetState(TitleState state, int32_t duration);
    void UpdateLoadBar();
    void StartPopUps(float barBefore);
    void HandOver();
    void DrawLogo(Tavo::Graphics* g, Tavo::Image* image, int alpha);
    void DrawLoadBar(Tavo::Graphics* g);
};
