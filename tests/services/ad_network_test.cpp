/*
 * Drives the simulated ad network frame by frame and checks which callbacks arrive, in what order
 * and on which frame. A rig joins an engine harness to a recorder that fills the callback slots of
 * each ad format and appends what it hears to one list. The usual path is to initialise, load a
 * unit, wait for the answer, clear the list and show the ad. Answers come on later frames and not
 * inside the call, so tests check that nothing has happened yet, step some frames and look again.
 * Tests that put their own function into a slot take that event away from the recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ad_network.h"
#include "services_test_support.h"

namespace engine {
namespace {

using services_test::Harness;
using services_test::kFrame;

// Every callback of the ad network, in the order it came, with the frame it came on.
struct Recorder {
    // Only the fields that belong to the callback are filled; the others keep their defaults, so
    // error means something only for the failures and reward only for a reward.
    struct Event {
        std::string what;
        std::string unit;
        std::uint64_t frame = 0;
        AdInfo info;
        AdError error;
        AdReward reward;
    };
    // The callbacks capture this recorder's address, so it must stay where it was built and must
    // not be copied or moved. The clock is kept by pointer and has to outlive it.
    Recorder(AdNetwork& ads, Clock& clock) : clock(&clock) {
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
            Attach(ads.CallbacksFor(format));
        }
    }
    // Fills every slot used here for one format. A test that later assigns its own function
    // replaces the recorder in that slot alone; the same event of the other formats is still
    // recorded.
    void Attach(AdCallbacks& c) {
        c.onLoaded = [this](const std::string& u, const AdInfo& i) { Add("loaded", u, i); };
        // A failed load brings no ad info, so an empty one is passed to reach the error parameter.
        c.onLoadFailed = [this](const std::string& u, const AdError& e) {
            Add("load_failed", u, {}, e);
        };
        c.onDisplayed = [this](const std::string& u, const AdInfo& i) { Add("displayed", u, i); };
        c.onDisplayFailed = [this](const std::string& u, const AdError& e, const AdInfo& i) {
            Add("display_failed", u, i, e);
        };
        c.onClicked = [this](const std::string& u, const AdInfo& i) { Add("clicked", u, i); };
        c.onHidden = [this](const std::string& u, const AdInfo& i) { Add("hidden", u, i); };
        c.onRevenuePaid = [this](const std::string& u, const AdInfo& i) { Add("revenue", u, i); };
        c.onRewardReceived = [this](const std::string& u, const AdReward& r, const AdInfo& i) {
            Add("reward", u, i, {}, r);
        };
    }
    void Add(std::string what, const std::string& unit, AdInfo info = {}, AdError error = {},
             AdReward reward = {}) {
        // The frame is stamped at the moment of the callback, which lets tests tell the next frame
        // from the same one.
        events.push_back({std::move(what), unit, clock->frameCount(), std::move(info),
                          std::move(error), std::move(reward)});
    }
    // Comparing this whole list checks order and count at once, and also that nothing unexpected
    // came in between.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& e : events)
            names.push_back(e.what);
        return names;
    }
    // Gives the first event of that name, or null. The pointer leads into the vector, so use it
    // before more events arrive or the list is cleared.
    const Event* Find(std::string_view what) const {
        for (const Event& e : events) {
            if (e.what == what) return &e;
        }
        return nullptr;
    }

    Clock* clock;
    std::vector<Event> events;
};

// An engine with the services, a recorder on the ad network, and the usual steps.
class AdRig {
  public:
    explicit AdRig(bool headless = true) : harness(Settings(), headless) {}
    // The three revenues differ, so an amount shows which format paid. The times are short but
    // many frames long, which lets tests look just before and just after each one.
    static ServiceSettings Settings() {
        ServiceSettings s;
        s.ads.initSeconds = 0.25;
        s.ads.loadSeconds = 1.5;
        s.ads.showSeconds = 5.0;
        s.ads.revenueInterstitial = 0.011;
        s.ads.revenueRewarded = 0.022;
        s.ads.revenueBanner = 0.0005;
        s.ads.networkName = "TestNet";
        s.ads.countryCode = "VN";
        s.ads.rewardLabel = "coins";
        s.ads.rewardAmount = 3;
        return s;
    }
    // Loads made before this has finished are refused. It returns void because ASSERT needs that;
    // a failed ASSERT leaves only this helper, not the test that called it.
    void Init() {
        bool done = false;
        ads().Initialize("key", [&](const AdSdkConfiguration&) { done = true; });
        ASSERT_TRUE(harness.FramesUntil([&] { return done; }));
    }
    // Loads and waits for the answer.
    void LoadAndWait(AdFormat format, const std::string& unit) {
        // Any new event ends the wait, a failed load as well as a good one. It relies on the
        // recorder still holding the load callbacks of this format; a test that replaced them has
        // to wait in another way.
        const std::size_t before = recorder.events.size();
        ads().Load(format, unit);
        ASSERT_TRUE(harness.FramesUntil([&] { return recorder.events.size() > before; }));
    }
    AdNetwork& ads() { return harness.services().ads; }

    // Must stay declared before the recorder, whose initialiser takes the network and the clock
    // from it.
    Harness harness;
    Recorder recorder{harness.services().ads, harness.engine().clock()};
};

// GoogleTest makes a new fixture object for each test, so each starts with a network that is not
// initialised and an empty list.
class AdNetworkTest : public testing::Test, public AdRig {};

TEST_F(AdNetworkTest, InitialisationComesLaterWithTheCountry) {
    EXPECT_EQ(ads().CountryCode(), "");
    std::optional<AdSdkConfiguration> configuration;
    ads().Initialize("key", [&](const AdSdkConfiguration& c) { configuration = c; });
    EXPECT_FALSE(configuration.has_value());
    // Stops two frames before the 0.25 s are up; the three frames below then end one frame past
    // it. The load and show tests use the same way of closing in on a moment.
    harness.Seconds(0.25 - 2 * kFrame);
    EXPECT_FALSE(configuration.has_value());
    harness.Frames(3);
    ASSERT_TRUE(configuration.has_value());
    EXPECT_EQ(configuration->countryCode, "VN");
    EXPECT_EQ(ads().CountryCode(), "VN");
    EXPECT_TRUE(ads().IsInitialized());
}

TEST_F(AdNetworkTest, LoadFinishesAfterItsTimeAndNotBefore) {
    Init();
    const double start = harness.Now();
    ads().LoadInterstitial("inter");
    EXPECT_TRUE(recorder.events.empty());  // never inside the call
    harness.Seconds(1.5 - 2 * kFrame);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(ads().IsReady("inter"));
    harness.Frames(3);
    ASSERT_EQ(recorder.Names(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(recorder.events[0].unit, "inter");
    EXPECT_EQ(recorder.events[0].info.networkName, "TestNet");
    // The waits add up to 1.5 s and one frame, so three frames of tolerance are enough.
    EXPECT_NEAR(harness.Now() - start, 1.5, 3 * kFrame);
    EXPECT_TRUE(ads().IsReady("inter"));
    EXPECT_FALSE(ads().IsReady("other"));
}

TEST_F(AdNetworkTest, LoadsRunOnRealTimeWhileTheGameIsPaused) {
    Init();
    // A time scale of zero stops game time, so the load can only finish if it counts unscaled
    // time.
    harness.engine().clock().SetTimeScale(0.0);
    ads().LoadRewarded("rw");
    harness.Seconds(1.5 + 2 * kFrame);
    EXPECT_TRUE(ads().IsReady("rw"));
}

TEST_F(AdNetworkTest, FailedLoadsCarryTheirCause) {
    struct Case {
        const char* name;
        // Takes the rig as an argument because each case builds its own, after this table exists.
        std::function<void(AdRig&)> arrange;
        AdErrorCode code;
    };
    const Case cases[] = {
        {"fill rate 0", [](AdRig& t) { t.harness.settings().ads.fillRate = 0.0; },
         AdErrorCode::NoFill},
        {"no network", [](AdRig& t) { t.harness.settings().device.networkReachable = false; },
         AdErrorCode::NoNetwork},
        {"injected first failure", [](AdRig& t) { t.harness.settings().ads.failFirstLoads = 1; },
         AdErrorCode::NetworkError},
        {"scripted error",
         [](AdRig& t) {
             t.ads().script().FailNextLoad({AdErrorCode::NetworkTimeout, "slow"});
         },
         AdErrorCode::NetworkTimeout},
        {"scripted no fill", [](AdRig& t) { t.ads().script().NoFillNextLoad(); },
         AdErrorCode::NoFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so a changed setting or a scripted failure cannot reach the
        // next one.
        AdRig t;
        t.Init();
        // Runs after Init so that the change bears on the load alone. It also shows that settings
        // are read when the load happens and not just at initialisation.
        c.arrange(t);
        t.ads().LoadInterstitial("inter");
        t.harness.Seconds(1.5 + 2 * kFrame);
        ASSERT_EQ(t.recorder.Names(), std::vector<std::string>{"load_failed"});
        EXPECT_EQ(t.recorder.events[0].error.code, c.code);
        EXPECT_FALSE(t.recorder.events[0].error.message.empty());
        EXPECT_FALSE(t.ads().IsReady("inter"));
    }
}

TEST_F(AdNetworkTest, RequestsBeforeInitialisationOrWithoutAUnitAreRefusedNextFrame) {
    ads().LoadInterstitial("inter");
    ads().LoadRewarded("");
    EXPECT_TRUE(recorder.events.empty());
    // One frame is enough: a refusal does not wait out the load time. The second request also
    // comes before initialisation yet reports InvalidAdUnit, so the unit is checked first.
    harness.Frames(1);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].error.code, AdErrorCode::NotInitialized);
    EXPECT_EQ(recorder.events[1].error.code, AdErrorCode::InvalidAdUnit);
}

// Two failures and then a success need three loads of 1.5 s, so the wait lasts about 4.5 s. The
// new callback takes the place of the recorder's, which is why only the final load is in its list.
TEST_F(AdNetworkTest, CallerRetryAfterFailuresSucceedsLater) {
    harness.settings().ads.failFirstLoads = 2;
    Init();
    int failures = 0;
    ads().interstitial.onLoadFailed = [&](const std::string& unit, const AdError&) {
        ++failures;
        ads().LoadInterstitial(unit);  // retry from inside the callback, as an ad manager does
    };
    ads().LoadInterstitial("inter");
    ASSERT_TRUE(harness.FramesUntil([&] { return ads().IsReady("inter"); }));
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"loaded"});
}

// Uses the deciding object directly, without an engine. Both seeds are fixed, so the outcome is
// the same on every run.
TEST_F(AdNetworkTest, FillRateDrawsRepeatUnderTheSameSeed) {
    const auto outcomes = [](std::uint64_t seed) {
        ServiceSettings settings;
        settings.ads.fillRate = 0.5;
        settings.ads.seed = seed;
        ScriptedAdBehaviour script;
        LoadOutcomes decider(seed);
        std::string pattern;
        // Next gives something that tests true when the load is to fail, so a '1' in the pattern
        // is a filled load.
        for (int i = 0; i < 64; ++i)
            pattern += decider.Next(settings, script) ? '0' : '1';
        return pattern;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(first, outcomes(7));
    EXPECT_NE(first, outcomes(8));
    const auto fills = std::count(first.begin(), first.end(), '1');
    // Of 64 draws at one half, 32 fills are expected with a standard deviation of 4, so the bounds
    // lie four deviations away on either side.
    EXPECT_GT(fills, 16);  // a fair coin lands within these bounds for any sane generator
    EXPECT_LT(fills, 48);
}

TEST_F(AdNetworkTest, ShownInterstitialDisplaysPaysAndHidesOnLaterFrames) {
    Init();
    LoadAndWait(AdFormat::Interstitial, "inter");
    recorder.events.clear();
    // Taken before the call, so the events can be required on exactly the next frame.
    const std::uint64_t showFrame = harness.engine().clock().frameCount();
    ads().Show("inter", "WinAll");
    EXPECT_TRUE(recorder.events.empty());
    // The ad counts as showing, and its unit as used, from the call itself, although the callbacks
    // are still to come.
    EXPECT_TRUE(ads().IsShowing());
    EXPECT_EQ(ads().ShowingFormat(), AdFormat::Interstitial);
    EXPECT_FALSE(ads().IsReady("inter"));
    harness.Frames(1);
    ASSERT_EQ(recorder.Names(), (std::vector<std::string>{"displayed", "revenue"}));
    for (const auto& e : recorder.events) {
        EXPECT_EQ(e.frame, showFrame + 1);
        EXPECT_EQ(e.info.adUnitId, "inter");
        EXPECT_EQ(e.info.placement, "WinAll");
        EXPECT_EQ(e.info.format, AdFormat::Interstitial);
    }
    EXPECT_DOUBLE_EQ(recorder.Find("revenue")->info.revenue, 0.011);
    // With the frame already run this ends two frames before the 5 s are over, and the three
    // frames below pass the end by one. The ad then closes by itself because the rig is headless.
    harness.Seconds(5.0 - 3 * kFrame);
    EXPECT_TRUE(ads().IsShowing());
    EXPECT_GT(ads().SecondsLeft(), 0.0);
    harness.Frames(3);
    EXPECT_FALSE(ads().IsShowing());
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"displayed", "revenue", "hidden"}));
    // The unit is free to load again.
    LoadAndWait(AdFormat::Interstitial, "inter");
    EXPECT_TRUE(ads().IsReady("inter"));
}

// A reward depends on two things, how the ad ended and the rule in force. Always pays even for an
// early close, and Never pays nothing even for a full view; OnCompletion needs the end to be
// reached, by waiting or by skipping to it.
TEST_F(AdNetworkTest, RewardedOutcomeFollowsHowTheAdEndsAndTheRewardRule) {
    enum class End { Watched, ClosedEarly, FinishedByUser };
    struct Case {
        const char* name;
        RewardRule rule;
        End end;
        bool rewarded;
    };
    const Case cases[] = {
        {"watched to the end", RewardRule::OnCompletion, End::Watched, true},
        {"closed early", RewardRule::OnCompletion, End::ClosedEarly, false},
        {"skipped to the end", RewardRule::OnCompletion, End::FinishedByUser, true},
        {"always, closed early", RewardRule::Always, End::ClosedEarly, true},
        {"never, watched", RewardRule::Never, End::Watched, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdRig t;
        t.harness.settings().ads.reward = c.rule;
        t.Init();
        t.LoadAndWait(AdFormat::Rewarded, "rw");
        t.recorder.events.clear();
        t.ads().Show("rw", "Revive");
        // Lets the display and its revenue be reported before the ad is ended. Watched does
        // nothing further, and the wait for the hidden event runs through the whole ad.
        t.harness.Frames(2);
        if (c.end == End::ClosedEarly) t.ads().CloseShowingAd();
        if (c.end == End::FinishedByUser) t.ads().FinishShowingAd();
        EXPECT_TRUE(t.harness.FramesUntil([&] { return t.recorder.Find("hidden") != nullptr; }));
        std::vector<std::string> expected{"displayed", "revenue"};
        // The reward has to come before the hidden event, so a game can rely on knowing it when
        // the ad goes away.
        if (c.rewarded) expected.push_back("reward");
        expected.push_back("hidden");
        EXPECT_EQ(t.recorder.Names(), expected);
        if (const auto* reward = t.recorder.Find("reward")) {
            EXPECT_EQ(reward->reward.label, "coins");
            EXPECT_EQ(reward->reward.amount, 3);
            EXPECT_EQ(reward->info.placement, "Revive");
        }
        // Revenue is for the display, so it is the same whether or not a reward was given.
        EXPECT_DOUBLE_EQ(t.recorder.Find("revenue")->info.revenue, 0.022);
    }
}

// Two ways to fail: a unit that was never loaded, and a loaded one whose display breaks. The
// second spends the ad, so the unit has to be loaded again.
TEST_F(AdNetworkTest, ShowFailuresAreReportedLaterAndUseTheAdUp) {
    Init();
    ads().Show("never-loaded", "Revive");
    EXPECT_TRUE(recorder.events.empty());
    harness.Frames(1);
    ASSERT_EQ(recorder.Names(), std::vector<std::string>{"display_failed"});
    EXPECT_EQ(recorder.events[0].error.code, AdErrorCode::AdNotReady);
    EXPECT_EQ(recorder.events[0].info.placement, "Revive");

    LoadAndWait(AdFormat::Rewarded, "rw");
    recorder.events.clear();
    ads().script().FailNextShow({AdErrorCode::DisplayFailed, "renderer lost"});
    ads().Show("rw", "Revive");
    // An ad that fails to display does not count as showing at any point, so it cannot block
    // another one.
    EXPECT_FALSE(ads().IsShowing());
    harness.Frames(1);
    ASSERT_EQ(recorder.Names(), std::vector<std::string>{"display_failed"});
    EXPECT_EQ(recorder.events[0].error.code, AdErrorCode::DisplayFailed);
    EXPECT_EQ(recorder.events[0].info.format, AdFormat::Rewarded);
    EXPECT_FALSE(ads().IsReady("rw"));
}

TEST_F(AdNetworkTest, FormatSpecificShowAnswersToThatFormat) {
    Init();
    int rewardedFailures = 0;
    // Only the rewarded slot is replaced. A failure sent to another format would still reach the
    // recorder, and the check below for no recorded failure depends on that.
    ads().rewarded.onDisplayFailed = [&](const std::string&, const AdError& e, const AdInfo&) {
        EXPECT_EQ(e.code, AdErrorCode::AdNotReady);
        ++rewardedFailures;
    };
    ads().ShowRewarded("never-loaded", "Revive");
    harness.Frames(1);
    EXPECT_EQ(rewardedFailures, 1);
    EXPECT_EQ(recorder.Find("display_failed"), nullptr);  // not the interstitial group

    LoadAndWait(AdFormat::Interstitial, "inter");
    ads().ShowRewarded("inter", "Revive");  // loaded as another format
    harness.Frames(1);
    EXPECT_EQ(rewardedFailures, 2);
    // Being refused for the wrong format leaves the ad loaded, and the matching call below can
    // still show it.
    EXPECT_TRUE(ads().IsReady("inter"));
    ads().ShowInterstitial("inter", "WinAll");
    harness.Frames(1);
    ASSERT_NE(recorder.Find("displayed"), nullptr);
    EXPECT_EQ(recorder.Find("displayed")->info.placement, "WinAll");
}

TEST_F(AdNetworkTest, SecondShowWhileOneIsOnScreenFails) {
    Init();
    LoadAndWait(AdFormat::Interstitial, "a");
    LoadAndWait(AdFormat::Rewarded, "b");
    recorder.events.clear();
    ads().Show("a");
    // No frame runs between the two calls, so the first ad must block the second even before its
    // own display has been reported.
    ads().Show("b");
    harness.Frames(1);
    // Find is used and not the whole list, since the display and revenue of the first ad are
    // recorded as well.
    ASSERT_NE(recorder.Find("display_failed"), nullptr);
    EXPECT_EQ(recorder.Find("display_failed")->error.code, AdErrorCode::AlreadyShowing);
    EXPECT_EQ(recorder.Find("display_failed")->unit, "b");
    EXPECT_TRUE(ads().IsReady("b"));  // still loaded for later
}

TEST_F(AdNetworkTest, ClickIsReportedOnTheNextFrame) {
    Init();
    LoadAndWait(AdFormat::Interstitial, "inter");
    ads().Show("inter", "p");
    harness.Frames(1);
    // Drops the display and revenue events, so the list holds the click alone.
    recorder.events.clear();
    ads().ClickShowingAd();
    EXPECT_TRUE(recorder.events.empty());
    harness.Frames(1);
    ASSERT_EQ(recorder.Names(), std::vector<std::string>{"clicked"});
    EXPECT_EQ(recorder.events[0].info.placement, "p");
}

TEST_F(AdNetworkTest, ShowFromInsideTheLoadedCallbackAnswersOnALaterFrame) {
    Init();
    std::uint64_t loadedFrame = 0;
    // The unit must already be ready when this runs, or the Show inside it would fail. As the
    // recorder no longer hears the load, the test waits for the display.
    ads().interstitial.onLoaded = [&](const std::string& unit, const AdInfo&) {
        loadedFrame = harness.engine().clock().frameCount();
        ads().Show(unit, "chained");
    };
    ads().LoadInterstitial("inter");
    ASSERT_TRUE(harness.FramesUntil([&] { return recorder.Find("displayed") != nullptr; }));
    EXPECT_GT(recorder.Find("displayed")->frame, loadedFrame);
}

class WindowedAdNetworkTest : public testing::Test, public AdRig {
  public:
    WindowedAdNetworkTest() : AdRig(/*headless=*/false) {}
};

TEST_F(WindowedAdNetworkTest, WithAWindowTheAdWaitsForTheCloseButton) {
    EXPECT_FALSE(ads().AutoClose());
    Init();
    LoadAndWait(AdFormat::Rewarded, "rw");
    ads().Show("rw", "Revive");
    harness.Frames(1);
    EXPECT_FALSE(ads().CanClose());
    // One second more than the ad lasts. The remaining time stops at exactly zero, and the ad
    // stays up until it is closed.
    harness.Seconds(6.0);
    EXPECT_TRUE(ads().IsShowing());
    EXPECT_TRUE(ads().CanClose());
    EXPECT_DOUBLE_EQ(ads().SecondsLeft(), 0.0);
    EXPECT_NE(recorder.Find("reward"), nullptr);  // earned at the end, before the close
    EXPECT_EQ(recorder.Find("hidden"), nullptr);
    ads().CloseShowingAd();
    // Closing takes effect inside the call, while the hidden event follows on the next frame.
    EXPECT_FALSE(ads().IsShowing());
    harness.Frames(1);
    EXPECT_NE(recorder.Find("hidden"), nullptr);
}

TEST_F(AdNetworkTest, HeadlessAdsCloseByThemselvesUnlessAskedNotTo) {
    EXPECT_TRUE(ads().AutoClose());
    Init();
    // Makes a headless ad behave as one in a window does: it stays after its 5 s until something
    // closes it.
    ads().SetAutoClose(false);
    LoadAndWait(AdFormat::Interstitial, "inter");
    ads().Show("inter");
    harness.Seconds(6.0);
    EXPECT_TRUE(ads().IsShowing());
    ads().SetAutoClose(true);
    ads().CloseShowingAd();
    harness.Frames(1);
    EXPECT_NE(recorder.Find("hidden"), nullptr);
}

TEST_F(AdNetworkTest, BannerLoadsShowsAndPaysOncePerLoadedAd) {
    Init();
    // Creating the banner also starts its load; no separate load call is made. Showing it before
    // the load is done only marks it visible, and the display and revenue follow once the ad is
    // there.
    ads().CreateBanner("banner", BannerPosition::BottomCenter);
    ads().SetBannerBackground("banner", Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    ads().ShowBanner("banner");
    // The same pointer is read again after frames have run, so the test relies on the banner's
    // state staying at one address.
    const BannerState* state = ads().Banner("banner");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->visible);
    EXPECT_FALSE(state->loaded);
    EXPECT_EQ(state->position, BannerPosition::BottomCenter);
    harness.Seconds(1.5 + 2 * kFrame);
    EXPECT_TRUE(state->loaded);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"loaded", "displayed", "revenue"}));
    EXPECT_DOUBLE_EQ(recorder.Find("revenue")->info.revenue, 0.0005);
    EXPECT_EQ(recorder.Find("revenue")->info.format, AdFormat::Banner);
    ads().HideBanner("banner");
    EXPECT_FALSE(state->visible);
    ads().ShowBanner("banner");
    harness.Frames(2);
    EXPECT_EQ(recorder.events.size(), 3u);  // showing again pays nothing more
    EXPECT_FALSE(ads().IsReady("banner"));  // banners are not full-screen ads
}

}  // namespace
}  // namespace engine
