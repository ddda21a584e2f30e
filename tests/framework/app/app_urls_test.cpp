/*
 * Checks how the application records a request to open a URL and how a success or failure report
 * ends it. A fake clock starting at tick 5000 lets the tests tell a repeated request from a new
 * one by its recorded tick.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/tavo_app_base.h"
#include "tests/support/app_fakes.h"

namespace
{

struct UrlRequests : ::testing::Test
{
    void SetUp() override
    {
        auto owned = std::make_unique<TestSupport::FakeClock>(5000);
        // The application takes ownership of the clock; this pointer stays behind so the tests can
        // advance it.
        clock = owned.get();
        app.clock = std::move(owned);
    }

    Tavo::TavoAppBase app;
    TestSupport::FakeClock* clock = nullptr;
};

TEST_F(UrlRequests, OpenURL_RecordsTheRequestAndARepeatKeepsItsTime)
{
    EXPECT_TRUE(app.OpenURL("https://example.org/a", false));
    EXPECT_TRUE(app.urlPending);
    EXPECT_EQ(app.pendingUrl, "https://example.org/a");
    EXPECT_EQ(app.urlRequestTick, 5000u);

    clock->Advance(300);
    EXPECT_TRUE(app.OpenURL("https://example.org/a", true));
    EXPECT_EQ(app.urlRequestTick, 5000u);
    // The repeat passed true, but a repeat of the pending URL changes neither the time nor the
    // shutdown choice.
    EXPECT_FALSE(app.shutdownAfterUrl);

    EXPECT_TRUE(app.OpenURL("https://example.org/b", true));
    EXPECT_EQ(app.pendingUrl, "https://example.org/b");
    // Another URL replaces the pending one and takes the current time, 5000 + 300.
    EXPECT_EQ(app.urlRequestTick, 5300u);
    EXPECT_TRUE(app.shutdownAfterUrl);
}

TEST_F(UrlRequests, Reports_ClearTheRequestAndShutDownOnlyWhenAsked)
{
    app.OpenURL("https://example.org/a", false);
    app.URLOpenFailed("https://example.org/a");
    EXPECT_FALSE(app.urlPending);
    // Once the request is answered, the same URL is a new request with a new time.
    clock->Advance(10);
    app.OpenURL("https://example.org/a", false);
    EXPECT_EQ(app.urlRequestTick, 5010u);
    app.URLOpenSucceeded("https://example.org/a");
    EXPECT_FALSE(app.urlPending);
    EXPECT_FALSE(app.shutdownFlag);

    app.OpenURL("https://example.org/a", true);
    app.URLOpenSucceeded("https://example.org/a");
    EXPECT_TRUE(app.shutdownFlag);
}

} // namespace
