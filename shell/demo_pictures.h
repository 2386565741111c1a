#pragma once
// The pictures of the mini-games shown by DemoMinigame and the level map's cards: real pictures
// of each mini-game's scene, rendered offscreen by the game itself. At the first start with a
// window the maker renders the missing ones, one at a time, each by a run of the game's own
// program that plays that mini-game (`--autoplay --scene NAME --screenshot FILE --at T`), into
// the data folder's "demo" folder; each picture is taken into DemoPictures() as soon as it is
// there. Runs without a window only read the pictures already made.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "shell/core/game_enums.h"
#include "shell/core/game_save.h"

namespace game {

class DemoPictureMaker : public engine::Behaviour {
  public:
    // On only in the game's own program with a window (its main turns it on): the pictures
    // are made by starting that program again, which tests and tools must never do.
    static inline bool makeMissing = false;
    // Where the pictures are; the data folder's "demo" folder when empty.
    static inline std::filesystem::path folderOverride;
    static constexpr float kSecondsPerPicture = 90.0f;  // a run that takes longer is given up
    static constexpr float kShotAt = 3.0f;              // seconds into the mini-game
    static constexpr float kLeadIn = 6.0f;              // seconds of start-up before it

    // The file of a scene's picture in `folder`.
    static std::filesystem::path PictureFile(const std::filesystem::path& folder,
                                             std::string_view scene);
    // Reads every picture of `folder` that exists into DemoPictures(); returns how many.
    static int LoadPictures(const std::filesystem::path& folder);

    // The stored record a picture's run starts from: a returning player (no character choice)
    // on the level of `game` (in its season for the night variant), with nothing to ask.
    static GameSave PictureRecord(MiniGame game);

    // The mini-game of each picture, in DemoMinigame's order.
    static std::span<const MiniGame> Pictured();

    void Start() override;
    void Update() override;

  private:
    static inline engine::Ref<DemoPictureMaker> current;
    void StartNext();
    std::filesystem::path folder_;
    std::vector<int> missing_;  // DemoMinigame indices still to make
    int making_ = -1;
    float waited_ = 0;
    float nextLook_ = 0;
};

}  // namespace game
