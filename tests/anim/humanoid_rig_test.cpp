// The procedural humanoid's structure, proportions, slots and hooks.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/humanoid_rig.h"
#include "tests/anim/anim_fixture.h"

namespace engine::test {
namespace {

// Builds the procedural humanoid in a test world and checks its bone tree, proportions, attachment
// points, colours and hair. The tests walk the Transform tree or collect the RigPart components,
// whose size, offset, slot and color describe the shapes without drawing them. The visual factory
// and the recolor hook are set on the HumanoidRig class and not on one figure, so they would carry
// over into later tests if TearDown did not clear them. A factory has to be in place before Build,
// a hook before the look is changed.
class HumanoidRigTest : public AnimTest {
  protected:
    // The installed lambdas capture locals of the test body by reference, so a later Build or
    // recolour must not reach them.
    void TearDown() override {
        HumanoidRig::SetPartVisualFactory(nullptr);
        HumanoidRig::SetPartRecolorHook(nullptr);
    }
    // Highest and lowest world y reached by the parts' shapes (boxes and spheres by half size).
    static std::pair<float, float> Extent(GameObject& root) {
        std::vector<RigPart*> parts;
        root.GetComponentsInChildren<RigPart>(parts, true);
        float top = -1e9f;
        float bottom = 1e9f;
        for (RigPart* p : parts) {
            // Uses only the centre and the y size and ignores a part's rotation: a centre at 1.0
            // with size 0.2 spans 0.9 to 1.1. Without parts the starting values come back, with
            // top below bottom.
            const float y = p->transform().position().y;
            top = std::max(top, y + p->size.y * 0.5f);
            bottom = std::min(bottom, y - p->size.y * 0.5f);
        }
        return {top, bottom};
    }
};

TEST_F(HumanoidRigTest, EveryBoneExistsUnderItsParentWithItsName) {
    GameObject& root = HumanoidRig::Build(world(), nullptr);
    auto* rig = root.GetComponent<HumanoidRig>();
    ASSERT_NE(rig, nullptr);
    for (const HumanBoneInfo& info : HumanBones()) {
        SCOPED_TRACE(std::string(info.name));
        Transform* bone = rig->GetBone(info.bone);
        ASSERT_NE(bone, nullptr);
        EXPECT_EQ(bone->gameObject().name(), info.name);
        // The hips are the top of the bone tree, so they hang from the figure's root and their
        // table parent is not consulted.
        Transform* expectedParent =
            info.bone == HumanBone::Hips ? &root.transform() : rig->GetBone(info.parent);
        EXPECT_EQ(bone->parent(), expectedParent);
    }
    // The path resolves only if both the names and the nesting are right, and it must end at the
    // same Transform that head() returns.
    EXPECT_EQ(root.transform().Find("Hips/Spine/Chest/Neck/Head"), rig->head());
    EXPECT_EQ(rig->spine()->gameObject().name(), "Spine");
}

TEST_F(HumanoidRigTest, StandsAboutOnePointEightTallWithFeetOnTheGround) {
    GameObject& root = HumanoidRig::Build(world(), nullptr);
    // Moving the root after the build shows that the whole figure follows it. The checks below
    // therefore subtract 2 from heights and compare x with 3.
    root.transform().SetPosition({3, 2, -1});
    auto* rig = root.GetComponent<HumanoidRig>();
    EXPECT_NEAR(rig->GetBone(HumanBone::Hips)->position().y - 2, 0.95f, 0.03f);
    // Skull top, without hair, and the soles.
    Transform& skull = *rig->head()->Find("Skull");
    const float skullTop =
        skull.position().y + skull.gameObject().GetComponent<RigPart>()->size.y / 2;
    EXPECT_NEAR(skullTop - 2, 1.8f, 0.03f);
    // The top includes hair, hence the looser limit of 1.9 against 1.8 for the bare skull.
    const auto [top, bottom] = Extent(root);
    EXPECT_NEAR(bottom - 2, 0.0f, 0.01f);
    EXPECT_LT(top - 2, 1.9f);
    // Left is -x, right is +x, in the root's frame.
    EXPECT_LT(rig->GetBone(HumanBone::LeftHand)->position().x, 3.0f);
    EXPECT_GT(rig->GetBone(HumanBone::RightFoot)->position().x, 3.0f);
}

TEST_F(HumanoidRigTest, SlotsAndAttachPointsExist) {
    GameObject& root = HumanoidRig::Build(world(), nullptr);
    auto* rig = root.GetComponent<HumanoidRig>();
    ASSERT_NE(rig->hairSlot(), nullptr);
    ASSERT_NE(rig->bodySlot(), nullptr);
    EXPECT_EQ(rig->hairSlot()->parent(), rig->head());
    EXPECT_EQ(rig->bodySlot()->parent(), rig->GetBone(HumanBone::Chest));
    ASSERT_NE(rig->numberFront(), nullptr);
    ASSERT_NE(rig->numberBack(), nullptr);
    // The front label faces forward, the back label backward.
    EXPECT_GT(rig->numberFront()->forward().z, 0.99f);
    // The root is not turned here, so world z is the figure's own forward axis. The limit of 0.99
    // allows about 8 degrees of tilt.
    EXPECT_LT(rig->numberBack()->forward().z, -0.99f);
    EXPECT_GT(rig->bodySlot()->childCount(), 0);
}

TEST_F(HumanoidRigTest, FactoryVisitsEveryPartAndPartsTakeTheLooksColours) {
    std::vector<std::string> visited;
    // Installed before Build, because the factory is called as the parts are created.
    HumanoidRig::SetPartVisualFactory(
        [&](GameObject& part, const RigPart&) { visited.push_back(part.name()); });
    HumanoidLook look;
    // Only the shirt is changed; the other slots keep their defaults, so the loop below checks the
    // override and the defaults alike.
    look.SetColor(RigColorSlot::Shirt, {1, 0, 0, 1});
    look.number = 456;
    GameObject& root = HumanoidRig::Build(world(), nullptr, look);
    std::vector<RigPart*> parts;
    root.GetComponentsInChildren<RigPart>(parts, true);
    EXPECT_EQ(visited.size(), parts.size());
    EXPECT_GT(parts.size(), 17u);
    for (RigPart* p : parts) {
        EXPECT_EQ(p->color, look.color(p->slot)) << p->gameObject().name();
        // The offset is relative to the part's parent, not to the figure's root.
        EXPECT_EQ(p->transform().localPosition(), p->offset);
    }
    EXPECT_EQ(root.GetComponent<HumanoidRig>()->number(), 456);
}

TEST_F(HumanoidRigTest, HairStylesDifferAndBaldHasNone) {
    GameObject& root = HumanoidRig::Build(world(), nullptr);
    auto* rig = root.GetComponent<HumanoidRig>();
    std::vector<std::vector<std::string>> styles;
    // All styles go onto the same rig, so each change has to remove the previous hair or the names
    // would pile up. The cast relies on the styles being numbered from 0 without gaps.
    for (int s = 0; s < kHairStyleCount; ++s) {
        rig->SetHairStyle(static_cast<HairStyle>(s));
        std::vector<std::string> names;
        for (Transform* part : rig->hairSlot()->children()) {
            auto* p = part->gameObject().GetComponent<RigPart>();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->slot, RigColorSlot::Hair);
            // Hair sits on the head: above the neck, not in front of the face.
            EXPECT_GT(p->offset.y, 0.0f);
            // The offset is the part's centre, so adding half the depth gives its front face: 0.05
            // with a depth of 0.16 reaches 0.13 and passes.
            EXPECT_LT(p->offset.z + p->size.z / 2, 0.14f);
            names.push_back(part->gameObject().name());
        }
        // Sorted so that two styles with the same parts in a different order count as equal.
        std::sort(names.begin(), names.end());
        styles.push_back(names);
    }
    // Styles were pushed in enum order, so the enum value is the index.
    EXPECT_TRUE(styles[static_cast<std::size_t>(HairStyle::Bald)].empty());
    for (std::size_t a = 0; a < styles.size(); ++a) {
        for (std::size_t b = a + 1; b < styles.size(); ++b)
            EXPECT_NE(styles[a], styles[b]) << a << " vs " << b;
    }
}

TEST_F(HumanoidRigTest, ApplyLookRecoloursOnlyChangedPartsAndSwapsHair) {
    GameObject& root = HumanoidRig::Build(world(), nullptr);
    auto* rig = root.GetComponent<HumanoidRig>();
    std::vector<const RigPart*> recoloured;
    // Set after Build, so the list holds only what ApplyLook recolours.
    HumanoidRig::SetPartRecolorHook(
        [&](GameObject&, const RigPart& p) { recoloured.push_back(&p); });
    // Starts from the current look so that the shoes and the hair style are the only differences.
    HumanoidLook look = rig->look();
    look.SetColor(RigColorSlot::Shoes, {0, 0, 1, 1});
    look.hairStyle = HairStyle::Bun;
    rig->ApplyLook(look);
    // New hair parts do not pass through the recolor hook; otherwise the bun would raise the count
    // above two.
    ASSERT_EQ(recoloured.size(), 2u);  // two shoes
    for (const RigPart* p : recoloured) {
        EXPECT_EQ(p->slot, RigColorSlot::Shoes);
        EXPECT_EQ(p->color, Vec4(0, 0, 1, 1));
    }
    EXPECT_EQ(rig->look().hairStyle, HairStyle::Bun);
    EXPECT_NE(rig->hairSlot()->Find("Bun"), nullptr);
}

}  // namespace
}  // namespace engine::test
