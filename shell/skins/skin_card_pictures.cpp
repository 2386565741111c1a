#include "shell/skins/skin_card_pictures.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>

#include "common/blob_shadow.h"
#include "platform/anim/humanoid_poses.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_context.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/snapshot_renderer.h"
#include "platform/ui/canvas.h"
#include "shell/core/data_manager.h"
#include "shell/core/data_skin.h"
#include "shell/core/game_manager.h"
#include "shell/skins/skin_looks.h"

namespace game {
namespace {

using engine::HumanBone;
using engine::Vec3;

struct Stored {
    std::shared_ptr<engine::Texture> picture;
    std::uint32_t generation = 0;  // the GL context it was drawn under
};

// Process-wide, so that a popup built again (the home scene loads anew after every game) finds
// the pictures of the one before.
std::map<std::string, Stored, std::less<>>& Store() {
    static std::map<std::string, Stored, std::less<>> store;
    return store;
}

int& Drawn() {
    static int drawn = 0;
    return drawn;
}

const Stored* Find(std::string_view key) {
    const auto& store = Store();
    const auto found = store.find(key);
    if (found == store.end() || !engine::GpuContext::Owns(found->second.generation)) {
        return nullptr;  // never drawn, or drawn under a context that is gone
    }
    return &found->second;
}

const std::vector<Data_Skin>& Catalogue(bool hair) {
    static const std::vector<Data_Skin> hairs = DefaultHairCatalogue();
    static const std::vector<Data_Skin> bodies = DefaultBodyCatalogue();
    if (GameManager::ins) {
        const auto& list =
            hair ? GameManager::ins->listSkins_Hair : GameManager::ins->listSkins_Body;
        if (!list.empty()) return list;
    }
    return hair ? hairs : bodies;
}

// The other slot of a picture: the first entry of that catalogue made for the skin's gender
// (a woman's outfit is shown with a woman's hair).
const Data_Skin* Partner(bool hair, const Data_Skin& skin) {
    const auto& others = Catalogue(!hair);
    const bool woman = skin.isWoman && !skin.isMan;
    for (const Data_Skin& other : others) {
        if (woman ? other.isWoman : other.isMan) return &other;
    }
    return others.empty() ? nullptr : &others.front();
}

// The season's trousers are in the picture, so they are part of its key.
int Season() {
    return DataManager::ins ? UniformIndex(DataManager::ins->gameSave.victoryAllCount) : 0;
}

std::string KeyOf(bool hair, const Data_Skin& skin) {
    return (hair ? "hair/" : "body/") + skin.keyID + "/" + std::to_string(Season());
}

// The pose each kind of picture is taken in, and the moment of its clip.
struct Framing {
    std::string_view clip;
    float time;
    float yaw;    // the camera's turn round the figure, degrees (positive: toward its left)
    float pitch;  // how far the camera looks down, degrees
    float fieldOfView;
};
constexpr Framing kOutfitFraming{"Pose_InHome", 0.0f, 20.0f, 6.0f, 26.0f};
constexpr Framing kHairFraming{"Pose_InHome", 0.0f, 32.0f, 8.0f, 26.0f};

// The bones' local pose right after the rig is built: a clip's rotations apply on top of it.
struct RestPose {
    std::array<engine::Quat, engine::kHumanBoneCount> rotation{};
    std::array<Vec3, engine::kHumanBoneCount> position{};
};

RestPose RestOf(const engine::HumanoidRig& rig) {
    RestPose rest;
    for (int b = 0; b < engine::kHumanBoneCount; ++b) {
        if (engine::Transform* bone = rig.GetBone(static_cast<HumanBone>(b))) {
            rest.rotation[static_cast<std::size_t>(b)] = bone->localRotation();
            rest.position[static_cast<std::size_t>(b)] = bone->localPosition();
        }
    }
    return rest;
}

void Pose(engine::HumanoidRig& rig, const RestPose& rest, const engine::HumanPose& pose) {
    for (int b = 0; b < engine::kHumanBoneCount; ++b) {
        engine::Transform* bone = rig.GetBone(static_cast<HumanBone>(b));
        if (bone == nullptr) continue;
        const auto i = static_cast<std::size_t>(b);
        const Vec3 offset =
            static_cast<HumanBone>(b) == HumanBone::Hips ? pose.hipsOffset : Vec3(0);
        bone->SetLocalPositionAndRotation(rest.position[i] + offset,
                                          rest.rotation[i] * engine::PoseRotation(pose.euler[i]));
    }
}

engine::HumanPose PoseOf(const Framing& framing) {
    engine::HumanPose pose;
    if (const engine::HumanoidClipInfo* clip = engine::FindHumanoidClip(framing.clip)) {
        clip->pose(framing.time, pose);
    }
    return pose;
}

// The camera for a picture of the posed figure (its root at the origin, facing +z): the whole
// figure for an outfit, the head and shoulders for a hair, with a little room round it.
engine::SnapshotView ViewOf(bool hair, const engine::HumanPose& pose, float aspect) {
    const Framing& framing = hair ? kHairFraming : kOutfitFraming;
    const float head = engine::BonePosition(pose, HumanBone::Head).y;
    const float top = head + 0.34f;                     // the skull, the hair and a bun on it
    const float bottom = hair ? head - 0.24f : -0.04f;  // a hair: the head and the neck
    const float height = (top - bottom) * 1.04f;
    const float halfTan = std::tan(glm::radians(framing.fieldOfView) * 0.5f);
    // Far enough for the height, and for a width of half of it (elbows out) across the picture.
    const float distance = std::max(height, 0.5f * height / aspect) * 0.5f / halfTan;
    engine::SnapshotView view;
    view.fieldOfView = framing.fieldOfView;
    view.target = {0, (top + bottom) * 0.5f, 0};
    const float yaw = glm::radians(framing.yaw);
    const float pitch = glm::radians(framing.pitch);
    view.eye = view.target + Vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                  std::cos(yaw) * std::cos(pitch)) *
                                 distance;
    view.nearClip = 0.1f;
    view.farClip = distance + 5.0f;
    return view;
}

// The home stage's light as the home camera sees it, turned into the picture's camera: the
// figure is lit from the same side of the picture as the player on the stage.
void LightLikeTheStage(engine::SnapshotView& view) {
    Vec3 direction = engine::RenderSettings::defaultLightDirection;
    Vec3 color(1.0f);
    if (const engine::DirectionalLight* light = engine::DirectionalLight::main()) {
        direction = light->direction();
        color = Vec3(light->color) * light->intensity;
    }
    direction = glm::normalize(direction);
    // Without a stage camera the light is taken as seen by a camera looking along +z.
    engine::Quat stage{1, 0, 0, 0};
    if (const engine::Camera* camera = engine::Camera::main())
        stage = camera->transform().rotation();
    direction = view.rotation() * (glm::conjugate(stage) * direction);
    view.lightDirection = direction;
    view.lightColor = color;
    view.ambient = Vec3(engine::RenderSettings::ambientLight);
}

}  // namespace

int SkinCardPictures::drawnCount() {
    return Drawn();
}

void SkinCardPictures::ForgetAll() {
    Store().clear();
    Drawn() = 0;
}

void SkinCardPictures::Want(bool hair, const Data_Skin& skin, Ready ready) {
    std::string key = KeyOf(hair, skin);
    if (const Stored* stored = Find(key)) {
        if (ready) ready(stored->picture);
        return;
    }
    for (Wanted& waiting : queue_) {
        if (waiting.key == key) {
            waiting.ready = std::move(ready);
            return;
        }
    }
    for (InFlight& coming : inFlight_) {
        if (coming.wanted.key == key) {
            coming.wanted.ready = std::move(ready);
            return;
        }
    }
    const Data_Skin* partner = Partner(hair, skin);
    Wanted wanted{std::move(key), hair, skin.keyID, skin.idColorSkin, {}, std::move(ready)};
    if (partner != nullptr) {
        // The outfit of a hair picture, or the hair of an outfit picture.
        wanted.partnerKeyID = partner->keyID;
        if (hair) wanted.idColorSkin = partner->idColorSkin;
    }
    queue_.push_back(std::move(wanted));
}

void SkinCardPictures::Update() {
    if ((queue_.empty() && inFlight_.empty()) || !engine::GpuContext::alive()) return;
    const auto start = std::chrono::steady_clock::now();
    // The pictures averaged a frame ago go on their cards, those drawn a frame ago are
    // averaged, then a few more are drawn: a software rasteriser never waits for a drawing
    // to be done before it is read.
    bool failed = false;
    for (InFlight& picture : inFlight_) {
        if (picture.drawn) {
            failed |= !renderer_->Resolve(*picture.drawn, *picture.picture);
            picture.drawn.reset();
        } else {
            Store()[picture.wanted.key] = {picture.picture, engine::GpuContext::generation()};
            ++Drawn();
            ++batchDrawn_;
            if (picture.wanted.ready) picture.wanted.ready(picture.picture);
            picture.picture.reset();
        }
    }
    std::erase_if(inFlight_, [](const InFlight& picture) { return !picture.picture; });
    for (int i = 0; i < kPerFrame && !queue_.empty() && !failed; ++i)
        failed = !DrawNext();
    if (failed) {
        queue_.clear();  // no pictures under this context: the swatches stay
        inFlight_.clear();
    }
    batchSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++batchFrames_;
    if (queue_.empty() && inFlight_.empty()) EndBatch();
}

bool SkinCardPictures::DrawNext() {
    Wanted wanted = std::move(queue_.front());
    queue_.erase(queue_.begin());
    if (const Stored* stored = Find(wanted.key)) {
        if (wanted.ready) wanted.ready(stored->picture);
        return true;
    }
    if (!renderer_) {
        renderer_ =
            std::make_unique<engine::SnapshotRenderer>(world().engine().Get<engine::Renderer>());
    }
    if (!renderer_->valid()) return false;
    if (!figure_) {
        engine::GameObject& figure =
            engine::HumanoidRig::Build(world(), nullptr, {}, "SkinCardFigure");
        figure.SetActive(false);  // drawn by the snapshot renderer only
        figure_ = engine::Ref<engine::GameObject>(figure);
    }
    auto* rig = figure_->GetComponent<engine::HumanoidRig>();
    if (rig == nullptr) return false;
    // Every rig is built from the same tables, so one rest pose serves all figures.
    static const RestPose rest = RestOf(*rig);

    engine::HumanoidLook look = rig->look();
    const std::string_view hairKey = wanted.hair ? wanted.keyID : wanted.partnerKeyID;
    const std::string_view bodyKey = wanted.hair ? wanted.partnerKeyID : wanted.keyID;
    WearHairLook(hairKey, look);
    WearBodyLook(bodyKey, wanted.idColorSkin, look);
    look.SetColor(engine::RigColorSlot::Pants,
                  UniformColor(DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0));
    rig->ApplyLook(look);
    const engine::HumanPose pose = PoseOf(wanted.hair ? kHairFraming : kOutfitFraming);
    Pose(*rig, rest, pose);
    if (auto* shadow = figure_->GetComponentInChildren<BlobShadow>(true)) shadow->Place();

    float scale = static_cast<float>(engine::Screen::width()) / 1080.0f;
    if (const auto* canvas = gameObject().GetComponentInParent<engine::Canvas>()) {
        scale = canvas->scaleFactor();
    }
    // Texel for pixel: shown unfiltered, as cheap as a flat swatch.
    const int width = std::clamp(static_cast<int>(std::ceil(kPictureWidth * scale)), 8, 512);
    const int height = std::clamp(static_cast<int>(std::ceil(kPictureHeight * scale)), 8, 512);
    auto picture = engine::Texture::GpuOnly(width, height);
    picture->linearFilter = false;
    engine::SnapshotView view =
        ViewOf(wanted.hair, pose, static_cast<float>(width) / static_cast<float>(height));
    LightLikeTheStage(view);
    std::vector<engine::MeshRenderer*> found;
    figure_->GetComponentsInChildren(found, true);
    const std::vector<const engine::MeshRenderer*> parts(found.begin(), found.end());
    auto drawn = renderer_->Draw(parts, view, width, height);
    if (!drawn) return false;
    inFlight_.push_back({std::move(wanted), std::move(picture), std::move(drawn)});
    return true;
}

void SkinCardPictures::EndBatch() {
    if (batchDrawn_ > 0) {
        engine::Log::Info("skins: {} card pictures drawn in {:.1f} ms over {} frames", batchDrawn_,
                          batchSeconds_ * 1000.0, batchFrames_);
    }
    batchSeconds_ = 0;
    batchFrames_ = 0;
    batchDrawn_ = 0;
    renderer_.reset();
    if (engine::GameObject* figure = figure_.Get()) world().Destroy(*figure);
    figure_.Reset();
}

void SkinCardPictures::OnDestroy() {
    queue_.clear();
    inFlight_.clear();
    renderer_.reset();
}

SkinCardPictures::SkinCardPictures() = default;
SkinCardPictures::~SkinCardPictures() = default;

}  // namespace game
