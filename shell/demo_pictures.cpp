/*
 * Fills the picture slots of the mini-games from PNG files, and makes missing ones by running the
 * game's own program for a screenshot. Start loads what is on disk and queues the rest, StartNext
 * launches one run, and Update watches for its file before moving on. An index into `kPictured` is
 * also the slot in DemoPictures, and `making_` holds the one in progress, or -1.
 */
#include "shell/demo_pictures.h"

#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/render/texture.h"
#include "platform/services/service_config.h"
#include "platform/services/url_opener.h"
#include "platform/storage/player_prefs.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_enums.h"
#include "shell/core/game_manager.h"
#include "shell/scene_variants.h"

namespace game {
namespace {

// The mini-game of each picture index, in DemoMinigame's order.
constexpr MiniGame kPictured[] = {MiniGame::RedLightGreenLight_reskin,
                                  MiniGame::TugOfWar_Reskin,
                                  MiniGame::Tachkeo_reskin,
                                  MiniGame::MoveStopMove_ios,
                                  MiniGame::MoveStopMove_dark_ios,
                                  MiniGame::MoveStopMove_End_ios,
                                  MiniGame::CraftRunner_ios,
                                  MiniGame::GlassGameAddAsset_reskin,
                                  MiniGame::SutDat_Reskin};

std::shared_ptr<engine::Texture> ReadPng(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, which the row size below relies
    // on.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) return nullptr;
    auto texture = std::make_shared<engine::Texture>(width, height);
    // The file's first row is the top one; textures keep the bottom row first.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Copies the rows in reverse: with a height of 3, row 0 of the texture comes from row 2 of
        // the file.
        std::copy_n(
            pixels + static_cast<std::size_t>(height - 1 - y) * stride, stride,
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride));
    }
    // The decoder owns this buffer; it can go now because the rows have been copied.
    stbi_image_free(pixels);
    texture->SetPixels(rows);
    return texture;
}

}  // namespace

GameSave DemoPictureMaker::PictureRecord(MiniGame game) {
    GameSave record;
    record.isNew = false;
    record.starRate = 0;  // asked once already: no rating request over the picture
    MiniGame placed = game;
    if (game == MiniGame::MoveStopMove_dark_ios) {
        placed = MiniGame::MoveStopMove_ios;  // the night variant is the second season's
        record.victoryAllCount = 1;
    }
    const std::vector<MiniGame>& order = GameManager::PlayOrder();
    const auto at = std::find(order.begin(), order.end(), placed);
    // The level is the position in the play order, so the third entry gives 2. A mini-game that is
    // not in the order falls back to level 0.
    record.level = at != order.end() ? static_cast<int>(at - order.begin()) : 0;
    return record;
}

std::span<const MiniGame> DemoPictureMaker::Pictured() {
    return kPictured;
}

// Loading, launching and watching all build the path here, so they agree on where a picture lies.
std::filesystem::path DemoPictureMaker::PictureFile(const std::filesystem::path& folder,
                                                    std::string_view scene) {
    return folder / (std::string(scene) + ".png");
}

int DemoPictureMaker::LoadPictures(const std::filesystem::path& folder) {
    auto& pictures = DemoPictures();
    int loaded = 0;
    for (std::size_t i = 0; i < std::size(kPictured); ++i) {
        const std::filesystem::path file = PictureFile(folder, NameOf(kPictured[i]));
        std::error_code error;
        // A missing or unreadable picture leaves its slot unchanged and is not counted.
        if (!std::filesystem::exists(file, error)) continue;
        if (auto texture = ReadPng(file)) {
            pictures[i] = std::move(texture);
            ++loaded;
        }
    }
    return loaded;
}

void DemoPictureMaker::Start() {
    // One maker a run: the start-up scene built again later makes another, which leaves.
    if (current && current.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    current = engine::Ref<DemoPictureMaker>(this);
    engine::Engine& e = world().engine();
    const auto* config = e.Get<engine::ServiceConfig>();
    // An explicit folder wins over the configured one; with neither there is nowhere to look, so
    // the component switches itself off.
    if (!folderOverride.empty()) {
        folder_ = folderOverride;
    } else if (config != nullptr) {
        folder_ = config->dataDir / "demo";
    } else {
        SetEnabled(false);
        return;
    }
    // Runs before the checks below, so pictures already on disk are shown even when none may be
    // made.
    LoadPictures(folder_);
    // Without a service config this is false, so an override folder alone allows loading but not
    // making.
    const bool windowed = config != nullptr && !config->headless;
    if (!makeMissing || !windowed) {
        SetEnabled(false);
        return;
    }
    for (int i = 0; i < static_cast<int>(std::size(kPictured)); ++i) {
        const std::string_view scene = NameOf(kPictured[static_cast<std::size_t>(i)]);
        // Skips filled slots and scenes the registry does not know, which a run could not open.
        if (DemoPictures()[static_cast<std::size_t>(i)] || !e.scenes().Contains(scene)) continue;
        missing_.push_back(i);
    }
    if (missing_.empty()) {
        SetEnabled(false);
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_ / "work", error);
    StartNext();
}

void DemoPictureMaker::StartNext() {
    // Reset before the empty check, so once the queue is done Update finds nothing to wait for.
    making_ = -1;
    waited_ = 0;
    nextLook_ = 0;
    if (missing_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(folder_ / "work", error);
        SetEnabled(false);
        return;
    }
    // Taken from the back, so pictures are made in reverse `kPictured` order.
    making_ = missing_.back();
    missing_.pop_back();
    const std::string scene(NameOf(kPictured[static_cast<std::size_t>(making_)]));
    std::error_code error;
    // On Linux this link points to the running program, so the picture comes from the same build.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        engine::Log::Warning("demo pictures: cannot find the game's program: {}", error.message());
        SetEnabled(false);
        return;
    }
    // The run's own data folder: a returning player's record and no ads.
    const std::filesystem::path work = folder_ / "work" / scene;
    std::filesystem::create_directories(work, error);
    std::ofstream(work / "services.json") << R"({"ads": {"fillRate": 0}})";
    if (auto store = engine::PreferenceStore::Open(work)) {
        store->SetString(DataManager::kSaveKey,
                         ToJson(PictureRecord(kPictured[static_cast<std::size_t>(making_)])));
        // Written out before the launch, because the new run reads its record from this folder.
        store->Flush();
    }
    const std::vector<std::string> argv = {self.string(),  "--autoplay",
                                           "--scene",      scene,
                                           "--screenshot", PictureFile(folder_, scene).string(),
                                           "--at",         std::to_string(kLeadIn + kShotAt),
                                           "--data-dir",   work.string()};
    if (!engine::SpawnDetached(argv)) {
        engine::Log::Warning("demo pictures: could not start the run for {}", scene);
        // Moves on to the next picture. Each call removes one queue entry, so the recursion ends
        // when the queue is empty.
        StartNext();
    }
}

void DemoPictureMaker::Update() {
    if (making_ < 0) return;
    // Unscaled time keeps the wait running even when the game's time scale is zero.
    waited_ += static_cast<float>(engine::Time::unscaledDeltaTime());
    const std::string_view scene = NameOf(kPictured[static_cast<std::size_t>(making_)]);
    const std::filesystem::path file = PictureFile(folder_, scene);
    std::error_code error;
    // Looked for twice a second: the picture is written once, at the end of its run.
    if (waited_ < nextLook_) return;
    // `nextLook_` starts at 0, so the first look comes on the first update and later ones at least
    // half a second apart.
    nextLook_ = waited_ + 0.5f;
    if (std::filesystem::exists(file, error)) {
        // A file that exists but cannot be decoded yet does not end the wait; it is tried again at
        // the next look until time runs out.
        if (auto texture = ReadPng(file)) {
            DemoPictures()[static_cast<std::size_t>(making_)] = std::move(texture);
            StartNext();
            return;
        }
    }
    if (waited_ >= kSecondsPerPicture) {
        engine::Log::Warning("demo pictures: no picture of {} after {} s", scene,
                             kSecondsPerPicture);
        // Gives up waiting without stopping the detached run. A picture that arrives later can
        // still be loaded by LoadPictures at another start.
        StartNext();
    }
}

}  // namespace game
