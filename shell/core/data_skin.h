#pragma once
// One entry of a skin catalogue (hair or body). Index 0 of each catalogue is the free default.

#include <string>
#include <vector>

namespace game {

struct Data_Skin {
    std::string keyID;
    std::string nameCharSkin;
    bool isMan = true;
    bool isWoman = false;
    int cost = 0;
    int idColorSkin = 0;
    bool isVip = false;
};

// The catalogues the game ships with. The looks behind the keys come with the skins screen; the
// keys are stable and must never be renamed, since saved ownership is matched by them.
std::vector<Data_Skin> DefaultHairCatalogue();
std::vector<Data_Skin> DefaultBodyCatalogue();

}  // namespace game
