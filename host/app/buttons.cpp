#include "buttons.h"

#include <cstdlib>

namespace mkh {

const ButtonName kButtonNames[32] = {
    {"mesh-to-paths", 131, 1000},        {"show-markers", 146, 1001},
    {"move-corner", 147, 1002},          {"knots-to-vertices", 132, 1003},
    {"vertices-to-knots", 145, 1004},    {"shift-colours", 135, 1006},
    {"mirror-colours", 136, 1007},       {"rotate-colours", 140, 1008},
    {"clone-colours", 137, 1009},        {"automesh", 142, 1035},
    {"stitch-meshes", 138, 1012},        {"cut-mesh", 139, 1013},
    {"cell-from-path", 141, 1014},       {"create-brush-grid", 144, 1015},
    {"mesh-from-brush-grid", 143, 1016}, {"smooth-nodes", 148, 1018},
    {"handles-third", 149, 1020},        {"handles-zero", 151, 1021},
    {"align-y", 152, 1022},              {"align-x", 150, 1023},
    {"propagate-colours", 153, 1010},    {"select-region", 155, 1025},
    {"select-perimeter", 156, 1026},     {"join-move", 163, 1030},
    {"join-extra-row", 164, 1031},       {"pattern-fill", 154, 1011},
    {"select-rows-columns", 157, 1027},  {"shift-selection", 166, 1028},
    {"align-to-path", 170, 1029},        {"capture-colours", 169, 1017},
    {"right-angle-handles", 172, 1019},  {"filter-selection", 173, 1024},
};

int32_t ParseButton(const std::string& text) {
  for (const ButtonName& b : kButtonNames)
    if (text == b.name) return b.buttonId;
  if (text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos) {
    int32_t id = std::atoi(text.c_str());
    if (id >= 1000 && id <= 1035) return id;
  }
  return -1;
}

}  // namespace mkh
