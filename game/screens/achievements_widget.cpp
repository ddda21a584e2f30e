#include "game/screens/achievements_widget.h"

#include <algorithm>
#include <utility>

#include "framework/graphics/memory_image.h"
#include "framework/graphics/screen_size.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/data/resource_globals.h"
#include "game/screens/achievements_home.h"
#include "game/screens/achievements_widget_host.h"
#include "game/services/image_size.h"

namespace
{
constexpr int kPageWidth = Tavo::kScreenWidth;
// The shaft between the first screen and the last picture.
constexpr int kShaftHeight = 15700;
constexpr int kMoreButtonX = 710;
constexpr int kMoreButtonY = 470;
constexpr int kMoreButtonTrimWidth = 25;
constexpr int kMoreButtonTrimHeight = 50;
constexpr int32_t kMoreButtonSpeed = 20;
// Leaving slides the menu back to the top of the screen over this many updates.
constexpr int32_t kSlideHomeUpdates = 75;
// The lowest page y is this much plus twice the screen height below the page's height.
constexpr int kLowestYMargin = 50;

using Tavo::kKeyEscape;
using Tavo::kKeyUp;
using Tavo::kKeyDown;
} // namespace

AchievementsWidget::AchievementsWidget(AchievementsWidgetHost* host, std::unique_ptr<AchievementsHome> home)
    : mHost(host), mHome(std::move(home))
{
    const Tavo::Image* rock = IMAGE_ACHEESEMENTS_MORE_ROCK;
    mMoreButtonRect = Tavo::Rect{kMoreButtonX, kMoreButtonY, ImageWidth(rock) - kMoreButtonTrimWidth,
                                 ImageHeight(rock) - kMoreButtonTrimHeight};
    width = kPageWidth;
    height = ImageHeight(IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG) + ImageHeight(IMAGE_ACHEESEMENTS_CHINA) + kShaftHeight;
}

AchievementsWidget::~AchievementsWidget() = default;

int32_t AchievementsWidget::GetLowestY() const
{
    return 2 * mHost->GetAppHeight() + kLowestYMargin - height;
}

void AchievementsWidget::Update()
{
    MarkDirty();
    if (mScrollSpeed <= 0)
        return;
    const int32_t speed = std::min(mScrollSpeed, mScrollSpeedMax) - mScrollDecay;
    int32_t newY = speed * mScrollDirection + y;
    if (newY > -1)
        newY = -1;
    // Checked second, so on a page shorter than the screen the lower bound wins.
    if (newY < GetLowestY())
        newY = GetLowestY();
    // Set directly: a move would mark the old and new areas and re-check the pointer every update.
    y = newY;
    mScrollSpeed = std::max(speed, 0);
}

void AchievementsWidget::StartScroll(int32_t speed, int32_t direction)
{
    // A new impulse replaces the running speed rather than adding to it.
    mScrollSpeed = speed;
    mScrollDirection = direction;
}

void AchievementsWidget::KeyDown(int key)
{
    switch (key)
    {
    case kKeyUp:
        StartScroll(mScrollSpeedMax, 1);
        break;
    case kKeyDown:
        StartScroll(mScrollSpeedMax, -1);
        break;
    case kKeyEscape:
        LeavePage();
        break;
    default:
        break;
    }
}

void AchievementsWidget::MouseWheel(int delta)
{
    // A delta of 0 restarts the scroll in the direction it last had.
    int32_t direction = mScrollDirection;
    if (delta > 0)
        direction = 1;
    else if (delta < 0)
        direction = -1;
    StartScroll(mScrollSpeedMax, direction);
}

// Any mouse button counts: the click code is not examined.
void AchievementsWidget::MouseDownDispatch(int mouseX, int mouseY, int)
{
    if (gAchievementsBackRect.Contains(mouseX, mouseY) || mMoreButtonRect.Contains(mouseX, mouseY))
        mHost->PlaySample(static_cast<int>(SOUND_GRAVEBUTTON));
}

void AchievementsWidget::MouseUpDispatch(int mouseX, int mouseY, int)
{
    if (gAchievementsBackRect.Contains(mouseX, mouseY))
    {
        LeavePage();
    }
    else if (mMoreButtonRect.Contains(mouseX, mouseY))
    {
        StartScroll(kMoreButtonSpeed, mShowTopButton ? 1 : -1);
        mShowTopButton = !mShowTopButton;
    }
}

void AchievementsWidget::GetClickAreas(std::vector<Tavo::ClickArea>& areas) const
{
    if (!visible || !mouseVisible)
        return;
    const Tavo::Point at = GetAbsPos();
    Tavo::ClickArea back;
    back.rect = Tavo::Rect{at.x + gAchievementsBackRect.x, at.y + gAchievementsBackRect.y, gAchievementsBackRect.width,
                           gAchievementsBackRect.height};
    back.paintedByBackground = true;
    areas.push_back(std::move(back));
    Tavo::ClickArea more;
    more.rect = Tavo::Rect{at.x + mMoreButtonRect.x, at.y + mMoreButtonRect.y, mMoreButtonRect.width,
                           mMoreButtonRect.height};
    more.faces = {IMAGE_ACHEESEMENTS_MORE_BUTTON, IMAGE_ACHEESEMENTS_MORE_BUTTON_HIGHLIGHT,
                  IMAGE_ACHEESEMENTS_TOP_BUTTON, IMAGE_ACHEESEMENTS_TOP_BUTTON_HIGHLIGHT};
    areas.push_back(std::move(more));
}

void AchievementsWidget::LeavePage()
{
    if (mHome == nullptr)
        return;
    // A slide already under way (the one that brought the page up, say) runs on to its end.
    if (mHome->GetSlideCounter() <= 0)
        mHome->StartSlide(kSlideHomeUpdates, 0, 0);
    mHost->SetFocus(mHome->GetHomeWidget());
}

Tavo::Point AchievementsWidget::PointerPosition() const
{
    const Tavo::Point origin = GetAbsPos();
    const Tavo::Point mouse = mHost->GetLastMousePosition();
    return Tavo::Point{mouse.x - origin.x, mouse.y - origin.y};
}
