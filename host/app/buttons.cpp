/*
 * Describes the plug-in's buttons in two constant tables and finds rows in them by linear search.
 * One table ties a command-line style name to a picture id and a button id; the other ties the
 * picture id to a title and four texts on what the button does. ParseButton turns text into a
 * button id, ButtonNameOf goes back from the id to the name, and FindVariants is keyed by the
 * picture id instead. The tables never change, so the lookups need no set-up and can be called in
 * any order.
 */
#include "buttons.h"

#include <cstdlib>

namespace mkh {

// Each row holds the name, the picture id and the button id. The picture ids are the keys of
// kVariants, and each one here has a row there, so a new button needs both. Neither id can be
// computed from the other: picture 142 goes with button 1035, but 138 with 1012. The ids 1005 and
// 1032 to 1034 have no row. The bound must grow with the rows; a larger bound alone would add
// blank rows that both name lookups walk over.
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

namespace {

// Stands in a variant's place when it has no effect.
constexpr const char* kNothing = "nothing";

// The picture id, a title, then four variant texts told apart by position alone. A variant without
// effect must therefore keep its place with kNothing: in row 136 "along J" is the third text, and
// leaving out the kNothing before it would make it the second. The rows are sorted by picture id
// for the reader; the search does not depend on it.
const ButtonVariants kVariants[] = {
    {131, "the mesh as paths", "one path per grid line (group MeshGridTL)", "one path per segment (group MeshGrid)",
     "markers at the mesh's points (group MeshPoints)", kNothing},
    {132, "knots to vertices", "every knot becomes a vertex", "knots deleted, the segments keep their end handles",
     "knots deleted", kNothing},
    {135, "shift the colours one node", "along I", "along I'", "along J", "along J'"},
    {136, "mirror the colours", "along I", kNothing, "along J", kNothing},
    {137, "clone the colours onto the other mesh", "from the upper mesh to the lower", "from the lower to the upper",
     "from the upper to the lower, axes swapped", "from the lower to the upper, axes swapped"},
    {138, "stitch meshes", "vertices moved together", "vertices moved together, twisted", "with an extra row of cells",
     "with an extra row of cells, twisted"},
    {139, "cut the mesh in two", "the source mesh removed", "the source mesh kept", "the source mesh removed",
     "the source mesh kept"},
    {140, "rotate the colours", "relative clockwise", "relative counter-clockwise", kNothing, kNothing},
    {141, "a one-cell mesh from each path", "grey, the path removed", "coloured from the path, the path removed",
     "grey, the path kept", "coloured from the path, the path kept"},
    {142, "AutoMesh", "runs", "runs", "runs", "runs"},
    {143, "a mesh from a brush grid", "the grid removed", "the grid kept", kNothing, kNothing},
    {144, "a brush grid from the mesh", "the mesh removed", "the mesh kept", "the mesh removed", "the mesh kept"},
    {145, "vertices to knots", "runs", "runs", "runs", "runs"},
    {146, "show the mesh's axes and corner nodes", "axes and corner nodes", "corner nodes", "axes",
     "axes and corner nodes"},
    {147, "move the corner node to the selected vertex", "runs", "runs", "runs", "runs"},
    {148, "smooth the selected nodes", "all but the corner nodes, both axes", "handles along I", "handles along J",
     "only the selected corner nodes"},
    {149, "handles one third long", "all handles of the selected points", "between selected points along I",
     "between selected points along J", "between selected points in both directions"},
    {150, "align the selected points' x", "on the centre", "on the largest x", "on the smallest x", kNothing},
    {151, "handles of length zero", "all handles of the selected points", "between selected points along I",
     "between selected points along J", "between selected points in both directions"},
    {152, "align the selected points' y", "on the centre", "on the largest y", "on the smallest y", kNothing},
    {153, "propagate the colours", "along I", "along I'", "along J", "along J'"},
    {154, "fill the nodes with the selected pattern", "the whole mesh", "only along I", "only along J",
     "the whole mesh"},
    {155, "select every vertex of the region", "runs", "runs", "runs", "runs"},
    {156, "select the region's perimeter", "the whole perimeter", "only the rows (I)", "only the columns (J)",
     "the whole perimeter"},
    {157, "select every vertex in the selected rows and columns", "rows (I) and columns (J)", "only rows (I)",
     "only columns (J)", "rows (I) and columns (J)"},
    {163, "join meshes, vertices moved together", "no twist", "twisted", "the second pair of sides, no twist",
     "the second pair of sides, twisted"},
    {164, "join meshes with an extra row of cells", "no twist", "twisted", "the second pair of sides, no twist",
     "the second pair of sides, twisted"},
    {166, "shift the node selection one node", "along I", "along I'", "along J", "along J'"},
    {169, "capture the colours from the placed image", "runs", "runs", "runs", "runs"},
    {170, "lay the selected segments along the path", "in order, handles aligned", "reversed, handles aligned",
     "in order, handles as they are", "reversed, handles as they are"},
    {172, "right-angled handles", "both axes", "the I handles left alone", "the J handles left alone", kNothing},
    {173, "filter the point selection", "keep only the nodes", "keep only the other vertices", "invert the selection",
     kNothing},
};

}  // namespace

// Takes the picture id, not the button id: 142 finds the AutoMesh row, 1035 finds nothing and
// gives null. The pointer leads into the constant table, so it stays valid and is not to be freed.
const ButtonVariants* FindVariants(int32_t pictureId) {
  for (const ButtonVariants& v : kVariants)
    if (v.pictureId == pictureId) return &v;
  return nullptr;
}

// Null for an id without a row, which includes 1005 although ParseButton accepts it as a number;
// check the result before printing it.
const char* ButtonNameOf(int32_t buttonId) {
  for (const ButtonName& b : kButtonNames)
    if (b.buttonId == buttonId) return b.name;
  return nullptr;
}

// Names are tried first and must match exactly, case included: "automesh" gives 1035, "AutoMesh"
// gives -1.
int32_t ParseButton(const std::string& text) {
  for (const ButtonName& b : kButtonNames)
    if (text == b.name) return b.buttonId;
  // Exactly four digits, so signs, spaces and longer numbers such as "01000" are refused, and atoi
  // has no overflow or trailing text to deal with.
  if (text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos) {
    int32_t id = std::atoi(text.c_str());
    // A range test, not a table lookup: "1005" is returned although it has no name, while "0142"
    // becomes 142 and "1036" lies above the range, so both end in -1.
    if (id >= 1000 && id <= 1035) return id;
  }
  // Cannot be mistaken for a button, as the ids returned above lie between 1000 and 1035.
  return -1;
}

}  // namespace mkh
