/*
 * Passes the widget's update and draw calls on to one held animation and gives its record back to
 * the pool on release.
 */
#include "game/screens/reanimation_widget.h"

#include "effects/core/reanimation.h"

ReanimationWidget::ReanimationWidget(GameDialogHost* host, Reanimation* reanimation, YarvDialog* ownerDialog)
    : mDialogHost(host), mReanimation(reanimation), mOwnerDialog(ownerDialog)
{
    clip = false;
    hasAlpha = true;
    hasTransparencies = true;
    mouseVisible = false;
}

ReanimationWidget::~ReanimationWidget()
{
    FreeReanimation();
}

void ReanimationWidget::FreeReanimation()
{
    if (mReanimation == nullptr)
        return;
    // The member is cleared before the record is released, so a second call, such as the
    // destructor's after an earlier release, finds null and returns.
    Reanimation* reanimation = mReanimation;
    mReanimation = nullptr;
    reanimation->FreeTrackStates();
    // A record made outside any pool only dies.
    if (reanimation->mPool != nullptr)
        reanimation->mPool->Free(reanimation);
}

void ReanimationWidget::Update()
{
    Widget::Update();
    if (mReanimation == nullptr)
        return;
    mReanimation->Update();
    MarkDirty();
}

void ReanimationWidget::Draw(Tavo::Graphics* g)
{
    if (mReanimation != nullptr)
        mReanimation->DrawRenderGroup(g, 0);
}
