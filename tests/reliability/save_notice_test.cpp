// The in-game notice of a failed save: shown while saves fail, retried by itself, gone once a
// save gets through. The file-size limit of the process stands in for a full disk.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>

#include "app/save_notice.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/temp_folder.h"

namespace app {
namespace {

// While alive, no file of this process may grow: every write fails with EFBIG.
class FullDisk {
  public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
};

TEST(SaveFailureNoticeTest, ShownWhileSavesFailAndGoneOnceOneGetsThrough) {
    test_support::TempFolder folder("sd-reliability");
    engine::Engine engine;
    auto store = engine::PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store);
    engine::Preferences::Install(engine, std::move(*store));
    engine::UiSystem::Install(engine);
    SaveFailureNotice& notice = InstallSaveFailureNotice(engine);
    const auto frames = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 90.0)
            engine.Frame(1.0 / 90.0);
    };
    frames(0.1);
    ASSERT_TRUE(notice.strip);
    EXPECT_FALSE(notice.strip->activeSelf()) << "hidden while saves work";

    {
        FullDisk full;
        engine::PlayerPrefs::SetInt("gold", 7);
        EXPECT_FALSE(engine::PlayerPrefs::Save());
        frames(0.1);
        EXPECT_TRUE(notice.strip->activeSelf());
        const auto* text = notice.strip->transform().Find("SaveNoticeText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->gameObject().GetComponent<engine::Text>()->text, kSaveFailedText);
        frames(SaveFailureNotice::kRetrySeconds * 2);
        EXPECT_TRUE(notice.strip->activeSelf()) << "retries fail while the disk is full";
    }
    frames(SaveFailureNotice::kRetrySeconds + 0.5);
    EXPECT_FALSE(notice.strip->activeSelf()) << "a retry got through";
    EXPECT_FALSE(engine::PlayerPrefs::LastSaveFailed());
    EXPECT_NE(test_support::ReadFile(folder / "prefs.json").find("\"gold\": 7"), std::string::npos);
}

}  // namespace
}  // namespace app
