// SVG import; see svg_import.h.
#include "svg_import.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>


#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "base64.h"
#include "png_read.h"
#include "svg_bicubic.h"
#include "svg_import_parse.h"
#include "svg_mesh_layout.h"

namespace mkh {

namespace {

constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";
constexpr size_t kMaxMeshPatches = 1 << 20;  // a bigger mesh gradient is refused, not built
constexpr int kMaxHrefChain = 16;
// Each element a clipPath clips reads the clipPath again and gets its own
// copy of its shapes: each element read there and each anchor made costs one,
// and beyond this many in all (some 65 MB of paths) clips are left out, so
// that one clipPath named by many elements cannot exhaust time or memory.
constexpr size_t kMaxClipCost = size_t(1) << 20;

// --- reading the XML tree ------------------------------------------------------

std::string Attr(const xmlNode* node, const char* name) {
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!v) return "";
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

bool HasAttr(const xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

bool IsSvg(const xmlNode* node, const char* name) {
  if (node->type != XML_ELEMENT_NODE) return false;
  if (node->ns && node->ns->href && std::strcmp(reinterpret_cast<const char*>(node->ns->href), kSvgNamespace) != 0)
    return false;
  return name == nullptr || std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

std::vector<const xmlNode*> Children(const xmlNode* node, const char* name) {
  std::vector<const xmlNode*> out;
  for (const xmlNode* c = node->children; c; c = c->next)
    if (IsSvg(c, name)) out.push_back(c);
  return out;
}

// "<name> 'id' (line N)" for warnings.
std::string Where(const xmlNode* node) {
  std::string id = Attr(node, "id");
  std::string s = Name(node);
  if (!id.empty()) s += " '" + id + "'";
  return s + " (line " + std::to_string(xmlGetLineNo(node)) + ")";
}

// The art name of an element: its label (inkscape:label) when it has one, as
// our export writes it, else its id.
std::string NameOf(const xmlNode* node) { return HasAttr(node, "label") ? Attr(node, "label") : Attr(node, "id"); }

bool HasClass(const xmlNode* node, const std::string& name) {
  std::istringstream words(Attr(node, "class"));
  for (std::string w; words >> w;)
    if (w == name) return true;
  return false;
}

// A presentation property: the style attribute wins over the attribute.
std::string Property(const xmlNode* node, const std::map<std::string, std::string>& style, const char* name) {
  auto it = style.find(name);
  if (it != style.end()) return it->second;
  return Attr(node, name);
}

// The id inside "url(#id)", or "".
std::string UrlId(const std::string& paint) {
  std::string s = Trim(paint);
  if (s.compare(0, 4, "url(") != 0) return "";
  size_t close = s.find(')');
  if (close == std::string::npos) return "";
  std::string inner = Trim(s.substr(4, close - 4));
  if (inner.size() >= 2 && (inner[0] == '\'' || inner[0] == '"')) inner = inner.substr(1, inner.size() - 2);
  return !inner.empty() && inner[0] == '#' ? inner.substr(1) : "";
}

std::string HrefId(const xmlNode* node) {
  std::string h = Trim(Attr(node, "href"));
  return !h.empty() && h[0] == '#' ? h.substr(1) : "";
}

// The paint properties that pass from a group to what it holds.
struct Inherited {
  std::string fill = "black", stroke = "none";
  double width = 1;
  int cap = 0;
  bool evenOdd = false;
};

Rgb ToRgbOr(const std::string& text, bool* none, bool* ok) {
  Rgb c;
  *ok = ParseColor(text, &c, none);
  return c;
}

// --- the importer ------------------------------------------------------------------

// --- mesh gradients ------------------------------------------------------------

// A patch's sides in the order of its stops, clockwise on the page from its
// upper-left corner: top, right, bottom, left, each from one of the patch's
// corners to the next, given as (row, column) steps from the upper-left one.
struct PatchSide {
  size_t fromR, fromC, toR, toC;
};
constexpr PatchSide kTopSide{0, 0, 0, 1}, kRightSide{0, 1, 1, 1}, kBottomSide{1, 1, 1, 0}, kLeftSide{1, 0, 0, 0};

// A mesh gradient as read, in gradient space and SVG order: its corners with
// their colours, the sides along its rows (from corner (r, c) right to
// (r, c + 1)) and down its columns (from (r, c) down to (r + 1, c)).
struct SvgPatchGrid {
  SvgMeshLayout layout;
  std::vector<Pt> corner;
  std::vector<Rgb> color;
  std::vector<char> known, colored;  // whether a corner's place, its colour, has been read
  std::vector<Cubic> across, down;
  bool uncolored = false, translucent = false;

  // The first corner's place is given; every other comes from a side to it.
  SvgPatchGrid(const SvgMeshLayout& l, Pt start)
      : layout(l),
        corner(Corners()),
        color(Corners()),
        known(Corners(), 0),
        colored(Corners(), 0),
        across((l.rows + 1) * l.columns),
        down(l.rows * (l.columns + 1)) {
    corner[0] = start, known[0] = 1;
  }
  size_t Corners() const { return (layout.rows + 1) * (layout.columns + 1); }
  size_t CornerAt(size_t r, size_t c) const { return r * (layout.columns + 1) + c; }
  Cubic& Across(size_t r, size_t c) { return across[r * layout.columns + c]; }
  Cubic& Down(size_t r, size_t c) { return down[r * (layout.columns + 1) + c]; }
  // Keeps a side of patch (r, c) as read, turned to run right or down.
  void SetSide(size_t r, size_t c, const PatchSide& s, const Cubic& side) {
    const bool backwards = s.toR < s.fromR || s.toC < s.fromC;
    const Cubic kept = backwards ? Cubic{{side.p[3], side.p[2], side.p[1], side.p[0]}} : side;
    const size_t atR = r + std::min(s.fromR, s.toR), atC = c + std::min(s.fromC, s.toC);
    (s.fromR == s.toR ? Across(atR, atC) : Down(atR, atC)) = kept;
  }
};

class Importer {
 public:
  Importer(Document* doc, std::vector<std::string>* warnings) : doc_(doc), warnings_(warnings) {}

  void Run(const xmlNode* root) {
    Index(root);
    Inherited paint;
    // SVG y points down; the document's y up.
    Walk(root, nullptr, Affine{1, 0, 0, -1, 0, 0}, paint);
  }

 private:
  Document* doc_;
  std::vector<std::string>* warnings_;
  std::map<std::string, const xmlNode*> ids_;
  size_t clipCost_ = 0;  // of the clipPaths read so far (kMaxClipCost)

  void Warn(const std::string& s) { warnings_->push_back(s); }

  void Index(const xmlNode* node) {
    for (const xmlNode* c = node; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      std::string id = Attr(c, "id");
      if (!id.empty()) ids_.emplace(id, c);
      Index(c->children);
    }
  }

  const xmlNode* ById(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

  bool ReadTransform(const xmlNode* node, Affine* ctm) {
    if (!HasAttr(node, "transform")) return true;
    Affine t;
    if (!ParseTransform(Attr(node, "transform"), &t)) {
      Warn(Where(node) + ": transform is not readable; element skipped");
      return false;
    }
    *ctm = *ctm * t;
    return true;
  }

  // Effects the document cannot hold: one warning naming them all.
  void WarnDropped(const xmlNode* node, const std::map<std::string, std::string>& style) {
    std::string dropped;
    auto add = [&](const std::string& what) { dropped += (dropped.empty() ? "" : ", ") + what; };
    for (const char* effect : {"mask", "filter"}) {
      std::string v = Trim(Property(node, style, effect));
      if (!v.empty() && v != "none") add(std::string(effect) + " '" + v + "'");
    }
    for (const char* opacity : {"opacity", "fill-opacity", "stroke-opacity"}) {
      std::string v = Trim(Property(node, style, opacity));
      double alpha = 1;
      if (!v.empty() && v != "inherit" && (!ParseLength(v, &alpha) || alpha < 1)) add(std::string(opacity) + " " + v);
    }
    if (!dropped.empty()) Warn(Where(node) + ": " + dropped + " not kept; drawn without");
  }

  Inherited Inherit(const xmlNode* node, const std::map<std::string, std::string>& style, Inherited in) {
    std::string v;
    if (!(v = Property(node, style, "fill")).empty() && v != "inherit") in.fill = v;
    if (!(v = Property(node, style, "stroke")).empty() && v != "inherit") in.stroke = v;
    if (!(v = Property(node, style, "stroke-width")).empty() && v != "inherit") {
      double w;
      if (ParseLength(v, &w) && w >= 0) in.width = w;
      else Warn(Where(node) + ": stroke-width '" + v + "' is not readable; kept " + std::to_string(in.width));
    }
    if (!(v = Property(node, style, "stroke-linecap")).empty() && v != "inherit")
      in.cap = v == "round" ? 1 : v == "square" ? 2 : 0;
    if (!(v = Property(node, style, "fill-rule")).empty() && v != "inherit") in.evenOdd = v == "evenodd";
    return in;
  }

  // Children in reverse, so that the last SVG element (the topmost) ends up
  // first in the art list.
  void Walk(const xmlNode* node, Art* parent, const Affine& ctm, const Inherited& paint) {
    std::vector<const xmlNode*> kids;
    for (const xmlNode* c = node->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) kids.push_back(c);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) Element(*it, parent, ctm, paint);
  }

  void Element(const xmlNode* node, Art* parent, Affine ctm, const Inherited& outer) {
    if (!IsSvg(node, nullptr)) return;  // editor metadata in other namespaces
    std::string name = Name(node);
    static const char* kSilent[] = {"defs", "metadata", "title", "desc", "style", "linearGradient",
                                    "radialGradient", "meshgradient", "clipPath", "mask", "pattern",
                                    "marker", "symbol", "filter", "script"};
    for (const char* s : kSilent)
      if (name == s) return;
    std::map<std::string, std::string> style = ParseStyle(Attr(node, "style"));
    if (Property(node, style, "display") == "none") return;
    // A mesh's picture for viewers without mesh gradients: the mesh itself
    // comes from the gradient over it.
    if (name == "image" && HasClass(node, "mesh-fallback")) return;
    if (!ReadTransform(node, &ctm)) return;
    WarnDropped(node, style);
    Inherited paint = Inherit(node, style, outer);
    if (name == "g" || name == "a") {
      // Inkscape's layers melt into the document's one layer; a clipped
      // group (or layer) becomes the clip group itself.
      bool layer = Attr(node, "groupmode") == "layer";
      ClipNest clip = Clipped(node, style, parent, ctm, nullptr);
      Art* group = clip.inner ? clip.inner : layer ? parent : doc_->Append(parent, kGroup);
      if (!layer && !clip.inner) group->name = NameOf(node);
      Walk(node, group, ctm, paint);
      return;
    }
    if (name == "image") {
      ClipNest clip = Clipped(node, style, parent, ctm, nullptr);
      Image(node, clip.inner ? clip.inner : parent, ctm);
      DropIfEmpty(clip);
      return;
    }
    std::vector<SubPath> geometry;
    if (!Geometry(node, &geometry)) {
      Warn(Where(node) + ": not imported (not a shape this importer reads)");
      return;
    }
    if (geometry.empty()) return;
    const Box local = LocalBounds(geometry);
    ClipNest clip = Clipped(node, style, parent, ctm, &local);
    Shape(node, clip.inner ? clip.inner : parent, ctm, paint, geometry);
    DropIfEmpty(clip);
  }

  // --- clipping ----------------------------------------------------------------------
  //
  // A clip becomes a clip group: its first child the clipping shape (a path,
  // or a compound path, which clips even-odd), the clipped art after it. A
  // clipPath that is itself clipped nests a clip group in another, since the
  // picture shows only where both let it through.

  // One clipping shape as read, in document coordinates.
  struct ClipRegion {
    std::vector<Path> paths;
    bool compound = false;  // kept as a compound path (even-odd)
    std::string name;
  };

  // The clip groups an element's clip-path makes: the outer one in the
  // element's parent, the element's own art going into the inner one. Both
  // null without a clip-path, or when it cannot be carried (with a warning).
  struct ClipNest {
    Art* outer = nullptr;
    Art* inner = nullptr;
  };

  // bbox: the element's box in its user space, for objectBoundingBox units
  // (null where the importer does not know it before the element is read).
  ClipNest Clipped(const xmlNode* node, const std::map<std::string, std::string>& style, Art* parent,
                   const Affine& ctm, const Box* bbox) {
    const std::string value = Trim(Property(node, style, "clip-path"));
    if (value.empty() || value == "none") return {};
    std::vector<ClipRegion> regions;
    std::string why;
    if (!ReadClip(value, ctm, bbox, 0, &regions, &why)) {
      Warn(Where(node) + ": clip-path '" + value + "' " + why + "; not kept, drawn without");
      return {};
    }
    ClipNest nest;
    for (const ClipRegion& region : regions) {
      Art* group = doc_->Append(nest.inner ? nest.inner : parent, kGroup);
      group->clip = true;
      if (!nest.outer) {
        group->name = NameOf(node);
        nest.outer = group;
      }
      AppendClipShape(group, region);
      nest.inner = group;
    }
    return nest;
  }

  // An element that made no art leaves no clip group holding only its shape.
  void DropIfEmpty(const ClipNest& nest) {
    if (nest.inner && nest.inner->children.size() <= 1) doc_->Dispose(nest.outer);
  }

  // The clipping shapes of a clip-path value, outermost first: the clipPath
  // it names, then the one that clipPath's own clip-path names, and so on.
  bool ReadClip(const std::string& value, const Affine& ctm, const Box* bbox, int depth,
                std::vector<ClipRegion>* regions, std::string* why) {
    const std::string id = UrlId(value);
    if (id.empty()) return Refuse("is not a reference to a clipPath", why);
    const xmlNode* clipPath = ById(id);
    if (!clipPath || !IsSvg(clipPath, "clipPath")) return Refuse("names no clipPath", why);
    // Also ends a clipPath that clips itself, directly or not.
    if (depth >= kMaxHrefChain)
      return Refuse("nests clipPaths deeper than " + std::to_string(kMaxHrefChain) + " levels", why);
    Affine m = ctm;
    if (HasAttr(clipPath, "transform")) {
      Affine t;
      if (!ParseTransform(Attr(clipPath, "transform"), &t)) return Refuse("has a transform that is not readable", why);
      m = m * t;
    }
    if (Trim(Attr(clipPath, "clipPathUnits")) == "objectBoundingBox") {
      if (!bbox || !(bbox->x1 - bbox->x0 > 0) || !(bbox->y1 - bbox->y0 > 0))
        return Refuse("uses objectBoundingBox units, kept on shapes with an area only", why);
      m = m * Affine{bbox->x1 - bbox->x0, 0, 0, bbox->y1 - bbox->y0, bbox->x0, bbox->y0};
    }
    const std::map<std::string, std::string> style = ParseStyle(Attr(clipPath, "style"));
    const bool evenOddAround = Trim(Property(clipPath, style, "clip-rule")) == "evenodd";
    const std::string label = "clipPath '" + id + "'";
    const std::string overBudget =
        "goes over the " + std::to_string(kMaxClipCost) + " elements and anchors one import reads for clips";
    if (clipCost_ >= kMaxClipCost) return Refuse(overBudget, why);
    ClipRegion region;
    int shapes = 0;
    bool nonzero = false;
    std::vector<std::string> leftOut;  // what the clip is drawn without
    for (const xmlNode* child = clipPath->children; child; child = child->next) {
      if (++clipCost_ >= kMaxClipCost) return Refuse(overBudget, why);
      if (!IsSvg(child, nullptr)) continue;
      const std::string name = Name(child);
      if (name == "title" || name == "desc" || name == "metadata") continue;
      const std::map<std::string, std::string> childStyle = ParseStyle(Attr(child, "style"));
      if (Property(child, childStyle, "display") == "none") continue;
      std::vector<SubPath> geometry;
      if (!Geometry(child, &geometry)) {
        leftOut.push_back(Where(child));
        continue;
      }
      Affine at = m;
      if (!ReadTransform(child, &at)) continue;
      const std::string rule = Trim(Property(child, childStyle, "clip-rule"));
      const bool evenOdd = rule.empty() || rule == "inherit" ? evenOddAround : rule == "evenodd";
      const std::string own = Trim(Property(child, childStyle, "clip-path"));
      if (!own.empty() && own != "none") Warn(label + ": " + Where(child) + ": its own clip-path is not kept");
      if (geometry.empty()) continue;
      ++shapes;
      nonzero = nonzero || !evenOdd;
      region.compound = region.compound || evenOdd;
      region.name = shapes == 1 ? NameOf(child) : "";
      for (const SubPath& sub : geometry) {
        region.paths.push_back(ToPath(sub, at));
        clipCost_ += region.paths.back().anchors.size();
      }
      if (clipCost_ >= kMaxClipCost) return Refuse(overBudget, why);
    }
    if (region.paths.empty()) return Refuse("holds no shape this importer reads", why);
    for (const std::string& what : leftOut)
      Warn(label + ": " + what + " is not a shape this importer reads; the clip leaves it out");
    region.compound = region.compound || region.paths.size() > 1;
    // Shapes that may overlap are united by the non-zero rule (or, several
    // of them, each by its own): a compound path, even-odd, differs there.
    if (region.paths.size() > 1 && (nonzero || shapes > 1) && !Apart(region.paths))
      Warn(label + ": its shapes are clipped by the even-odd rule; where they overlap the clip differs");
    regions->push_back(std::move(region));
    const std::string next = Trim(Property(clipPath, style, "clip-path"));
    if (next.empty() || next == "none") return true;
    return ReadClip(next, ctm, bbox, depth + 1, regions, why);
  }

  // Whether the paths' control boxes are pairwise apart: then no two of
  // them overlap, and every fill rule clips alike (for paths that do not
  // cross themselves).
  static bool Apart(const std::vector<Path>& paths) {
    constexpr size_t kMaxCompared = 256;  // beyond this many, taken as overlapping
    if (paths.size() > kMaxCompared) return false;
    std::vector<Box> boxes;
    for (const Path& p : paths) {
      Box b;
      for (const PathAnchor& a : p.anchors) b.Add(a.at), b.Add(a.in), b.Add(a.out);
      boxes.push_back(b);
    }
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = a + 1; b < boxes.size(); ++b)
        if (!Intersection(boxes[a], boxes[b]).Empty()) return false;
    return true;
  }

  // The clipping shape as the group's first child; it is never drawn, so it
  // has neither fill nor stroke.
  void AppendClipShape(Art* group, const ClipRegion& region) {
    Style none;
    none.fillPaint = none.strokePaint = false;
    if (!region.compound) {
      Art* path = doc_->Append(group, kPath);
      path->name = region.name;
      path->path = region.paths[0];
      path->style = none;
      return;
    }
    Art* compound = doc_->Append(group, kCompound);
    compound->name = region.name;
    compound->style = none;
    for (const Path& p : region.paths) {
      Art* child = doc_->Append(compound, kPath);
      child->path = p;
      child->style = none;
    }
  }

  // Puts art, the last one appended to parent, into a new clip group in its
  // place, clipped by the shape of an element.
  void ClipInPlace(const xmlNode* node, Art* parent, const Art* last, const std::vector<SubPath>& geometry,
                   const Affine& ctm, bool evenOdd) {
    ArtChildren& list = (parent ? parent : &doc_->root)->children;
    if (list.empty() || list.back() != last) return;
    Art* art = list.back();
    list.erase(list.end() - 1);
    Art* group = doc_->Append(parent, kGroup);
    group->clip = true;
    group->name = NameOf(node);
    ClipRegion region;
    for (const SubPath& sub : geometry) region.paths.push_back(ToPath(sub, ctm));
    region.compound = evenOdd || region.paths.size() > 1;
    AppendClipShape(group, region);
    group->children.push_back(art);
    art->parent = group;
  }

  // The outline of a shape element in its own coordinates; false when the
  // element is not a shape.
  bool Geometry(const xmlNode* node, std::vector<SubPath>* out) {
    std::string name = Name(node);
    auto length = [&](const char* attr, double fallback) {
      double v = fallback;
      if (HasAttr(node, attr) && !ParseLength(Attr(node, attr), &v)) {
        Warn(Where(node) + ": " + attr + " is not readable; 0 used");
        v = 0;
      }
      return v;
    };
    std::ostringstream d;
    d.precision(17);
    if (name == "path") {
      if (!ParsePathData(Attr(node, "d"), out))
        Warn(Where(node) + ": path data is malformed; read up to the error");
      return true;
    } else if (name == "rect") {
      double x = length("x", 0), y = length("y", 0), w = length("width", 0), h = length("height", 0);
      double rx = length("rx", -1), ry = length("ry", -1);
      if (rx < 0) rx = ry;
      if (ry < 0) ry = rx;
      rx = std::clamp(rx, 0.0, w / 2), ry = std::clamp(ry, 0.0, h / 2);
      if (w <= 0 || h <= 0) return true;
      if (rx > 0 && ry > 0)
        d << "M" << x + rx << "," << y << " H" << x + w - rx << " A" << rx << "," << ry << " 0 0 1 " << x + w << ","
          << y + ry << " V" << y + h - ry << " A" << rx << "," << ry << " 0 0 1 " << x + w - rx << "," << y + h
          << " H" << x + rx << " A" << rx << "," << ry << " 0 0 1 " << x << "," << y + h - ry << " V" << y + ry
          << " A" << rx << "," << ry << " 0 0 1 " << x + rx << "," << y << " Z";
      else
        d << "M" << x << "," << y << " H" << x + w << " V" << y + h << " H" << x << " Z";
    } else if (name == "circle" || name == "ellipse") {
      double cx = length("cx", 0), cy = length("cy", 0);
      double rx = name == "circle" ? length("r", 0) : length("rx", 0);
      double ry = name == "circle" ? rx : length("ry", 0);
      if (rx <= 0 || ry <= 0) return true;
      d << "M" << cx + rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy + ry << " A" << rx
        << "," << ry << " 0 0 1 " << cx - rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx << ","
        << cy - ry << " A" << rx << "," << ry << " 0 0 1 " << cx + rx << "," << cy << " Z";
    } else if (name == "line") {
      d << "M" << length("x1", 0) << "," << length("y1", 0) << " L" << length("x2", 0) << "," << length("y2", 0);
    } else if (name == "polyline" || name == "polygon") {
      std::vector<double> v;
      if (!ParseNumbers(Attr(node, "points"), &v) || v.size() % 2 != 0) {
        Warn(Where(node) + ": points are malformed; element skipped");
        return true;
      }
      for (size_t k = 0; k + 1 < v.size(); k += 2) d << (k == 0 ? "M" : " L") << v[k] << "," << v[k + 1];
      if (name == "polygon" && !v.empty()) d << " Z";
    } else {
      return false;
    }
    ParsePathData(d.str(), out);
    return true;
  }

  static Box LocalBounds(const std::vector<SubPath>& geometry) {
    Box box;
    for (const SubPath& s : geometry) {
      box.Add(s.start);
      for (const Cubic& c : s.cubics) AddCubicBounds(c, &box);
    }
    return box;
  }

  Style StyleOf(const xmlNode* node, const Inherited& paint, const Affine& ctm, bool withFill) {
    Style st;
    bool none = false, ok = false;
    Rgb c;
    st.fillPaint = false;
    if (withFill) {
      if (!UrlId(paint.fill).empty()) {
        Warn(Where(node) + ": fill '" + paint.fill + "' is not a mesh gradient this importer reads; left unfilled");
      } else {
        c = ToRgbOr(paint.fill, &none, &ok);
        if (!ok) Warn(Where(node) + ": fill colour '" + paint.fill + "' is not readable; left unfilled");
        st.fillPaint = ok && !none;
        if (st.fillPaint) st.fill = RgbColor(float(c.r), float(c.g), float(c.b));
      }
    }
    c = ToRgbOr(paint.stroke, &none, &ok);
    if (!ok) Warn(Where(node) + ": stroke colour '" + paint.stroke + "' is not readable; left unstroked");
    st.strokePaint = ok && !none;
    if (st.strokePaint) st.stroke = RgbColor(float(c.r), float(c.g), float(c.b));
    st.width = paint.width * ctm.Scale();
    st.cap = paint.cap;
    return st;
  }

  static Path ToPath(const SubPath& s, const Affine& m) {
    Path path;
    path.closed = s.closed;
    Pt start = m.Apply(s.start);
    path.anchors.push_back(PathAnchor{start, start, start, true, false});
    for (const Cubic& raw : s.cubics) {
      Cubic c = m.Apply(raw);
      path.anchors.back().out = c.p[1];
      path.anchors.push_back(PathAnchor{c.p[3], c.p[2], c.p[3], true, false});
    }
    if (path.closed && path.anchors.size() > 1 && Length(path.anchors.back().at - path.anchors.front().at) < 1e-9) {
      path.anchors.front().in = path.anchors.back().in;
      path.anchors.pop_back();
    }
    // An anchor is smooth when its handles point opposite ways on one line.
    for (PathAnchor& a : path.anchors) {
      Pt u = a.in - a.at, v = a.out - a.at;
      double lu = Length(u), lv = Length(v);
      if (lu > 1e-9 && lv > 1e-9) a.corner = !(Dot(u, v) / (lu * lv) < -0.99999);
    }
    return path;
  }

  void Shape(const xmlNode* node, Art* parent, const Affine& ctm, const Inherited& paint,
             const std::vector<SubPath>& geometry) {
    std::string meshId = UrlId(paint.fill);
    const xmlNode* gradient = meshId.empty() ? nullptr : ById(meshId);
    bool isMesh = gradient && IsSvg(gradient, "meshgradient");
    Style style = StyleOf(node, paint, ctm, !isMesh);
    style.fillPaint = style.fillPaint && !isMesh;
    // The outline (or, over a mesh, only its stroke) sits on top of the mesh.
    if (style.fillPaint || style.strokePaint) {
      if (geometry.size() == 1) {
        Art* art = doc_->Append(parent, kPath);
        art->name = NameOf(node);
        art->path = ToPath(geometry[0], ctm);
        art->style = style;
      } else {
        Art* art = doc_->Append(parent, kCompound);
        art->name = NameOf(node);
        art->style = style;
        if (!paint.evenOdd)
          Warn(Where(node) + ": nonzero fill rule; the compound path is drawn even-odd");
        for (const SubPath& s : geometry) {
          Art* child = doc_->Append(art, kPath);
          child->path = ToPath(s, ctm);
          child->style = style;
        }
      }
    }
    if (!isMesh) return;
    const Art* mesh = MeshArt(node, gradient, parent, ctm, LocalBounds(geometry));
    if (!mesh || Covers(geometry, ctm, paint.evenOdd, mesh->mesh)) return;
    // The shape shows only part of the mesh: the mesh goes into a clip group
    // of the shape, under the stroke.
    ClipInPlace(node, parent, mesh, geometry, ctm, paint.evenOdd);
    // The stroke's compound path has said so already.
    const bool told = style.strokePaint && geometry.size() > 1 && !paint.evenOdd;
    if (geometry.size() > 1 && !paint.evenOdd && !told) {
      std::vector<Path> paths;
      for (const SubPath& sub : geometry) paths.push_back(ToPath(sub, ctm));
      if (!Apart(paths)) Warn(Where(node) + ": nonzero fill rule; the mesh is clipped even-odd");
    }
  }

  // Whether the shape (its subpaths under ctm, filled by its rule) covers the
  // mesh's outline: sample points of the outline lie inside the flattened
  // shape or on its border, within a tolerance that allows for the
  // flattening (a 1/32 step of a quarter circle strays 0.1% of its radius).
  static bool Covers(const std::vector<SubPath>& geometry, const Affine& ctm, bool evenOdd, const Mesh& mesh) {
    constexpr int kShapeSteps = 32, kOutlineSteps = 8;
    std::vector<std::vector<Pt>> rings;
    for (const SubPath& s : geometry) {
      std::vector<Pt> ring{ctm.Apply(s.start)};
      for (const Cubic& raw : s.cubics) {
        Cubic c = ctm.Apply(raw);
        for (int k = 1; k <= kShapeSteps; ++k) ring.push_back(CubicPoint(c, double(k) / kShapeSteps));
      }
      rings.push_back(ring);  // closed for the fill whether or not the subpath is
    }
    std::vector<Cubic> outline = MeshOutline(mesh);
    Box box;
    for (const Cubic& c : outline) AddCubicBounds(c, &box);
    double tolerance = 2e-3 * Length(Pt{box.x1 - box.x0, box.y1 - box.y0}) + 1e-9;
    for (const Cubic& c : outline)
      for (int k = 0; k < kOutlineSteps; ++k) {
        Pt p = CubicPoint(c, double(k) / kOutlineSteps);
        int winding = 0;
        double nearest = 1e300;
        for (const std::vector<Pt>& ring : rings)
          for (size_t e = 0; e < ring.size(); ++e) {
            Pt a = ring[e], b = ring[(e + 1) % ring.size()];
            double left = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && left > 0) ++winding;       // crossing upwards, p on its left
            else if (a.y > p.y && b.y <= p.y && left < 0) --winding;  // crossing downwards, p on its right
            Pt d = b - a;
            double len2 = Dot(d, d), t = len2 > 0 ? std::clamp(Dot(p - a, d) / len2, 0.0, 1.0) : 0;
            nearest = std::min(nearest, Length(p - (a + t * d)));
          }
        bool inside = evenOdd ? (winding % 2 != 0) : winding != 0;
        if (!inside && nearest > tolerance) return false;
      }
    return true;
  }

  // --- mesh gradients --------------------------------------------------------------

  // One side's stop path: one c, C, l or L from `from`; the end may be left
  // out when the end corner is already known.
  static bool SidePath(const std::string& text, Pt from, const Pt* knownEnd, Cubic* out, std::string* why) {
    std::string t = Trim(text);
    if (t.empty()) {
      *why = "has no path";
      return false;
    }
    char op = t[0];
    std::vector<double> n;
    if (!ParseNumbers(t.substr(1), &n)) {
      *why = "path '" + t + "' is not one c, C, l or L";
      return false;
    }
    bool rel = op == 'c' || op == 'l';
    auto point = [&](size_t k) { return rel ? from + Pt{n[k], n[k + 1]} : Pt{n[k], n[k + 1]}; };
    if (op == 'c' || op == 'C') {
      if (n.size() == 6 || (n.size() == 4 && knownEnd)) {
        *out = Cubic{{from, point(0), point(2), n.size() == 6 ? point(4) : *knownEnd}};
        if (knownEnd) out->p[3] = *knownEnd;
        return true;
      }
    } else if (op == 'l' || op == 'L') {
      if (n.size() == 2 || (n.empty() && knownEnd)) {
        Pt end = knownEnd ? *knownEnd : point(0);
        *out = Cubic{{from, Lerp(from, end, 1.0 / 3), Lerp(from, end, 2.0 / 3), end}};
        return true;
      }
    }
    *why = "path '" + t + "' is not one c, C, l or L with its points";
    return false;
  }

  // The gradient element that holds the rows, following href; and the
  // attributes, from the first element of the chain that has them.
  const xmlNode* GradientRows(const xmlNode* g, std::string* units, std::string* transform, std::string* x,
                              std::string* y, std::string* type) {
    for (int depth = 0; g && depth < kMaxHrefChain; ++depth) {
      if (type->empty()) *type = Attr(g, "type");
      if (units->empty()) *units = Attr(g, "gradientUnits");
      if (transform->empty()) *transform = Attr(g, "gradientTransform");
      if (x->empty()) *x = Attr(g, "x");
      if (y->empty()) *y = Attr(g, "y");
      if (!Children(g, "meshrow").empty()) return g;
      std::string next = HrefId(g);
      g = next.empty() ? nullptr : ById(next);
      if (g && !IsSvg(g, "meshgradient")) return nullptr;
    }
    return nullptr;
  }

  // Where a gradient's patch grid lies: the element holding its rows, the
  // map from gradient space to user space, the first corner and the type.
  struct GradientPlacement {
    std::vector<const xmlNode*> rows;
    Affine toUser;
    Pt start;
    std::string type;
  };

  bool PlaceGradient(const xmlNode* shape, const xmlNode* gradient, const Box& bounds, GradientPlacement* place,
                     std::string* why) {
    std::string units, transform, xs, ys;
    const xmlNode* rowsAt = GradientRows(gradient, &units, &transform, &xs, &ys, &place->type);
    if (!rowsAt) return Refuse("it has no patches", why);
    Affine g;
    if (!transform.empty() && !ParseTransform(transform, &g)) return Refuse("gradientTransform is not readable", why);
    place->toUser = g;
    if (units != "userSpaceOnUse") {
      if (bounds.Empty() || bounds.x1 - bounds.x0 <= 0 || bounds.y1 - bounds.y0 <= 0)
        return Refuse("objectBoundingBox units on " + Where(shape) + ", which has an empty box", why);
      place->toUser = Affine{bounds.x1 - bounds.x0, 0, 0, bounds.y1 - bounds.y0, bounds.x0, bounds.y0} * g;
    }
    double x0 = 0, y0 = 0;
    if ((!xs.empty() && !ParseLength(xs, &x0)) || (!ys.empty() && !ParseLength(ys, &y0)))
      return Refuse("x or y is not readable", why);
    place->start = Pt{x0, y0};
    place->rows = Children(rowsAt, "meshrow");
    return true;
  }

  static bool Refuse(const std::string& reason, std::string* why) {
    *why = reason;
    return false;
  }

  // The rows x columns of patches: every row as long as the first.
  static bool PatchCounts(const std::vector<const xmlNode*>& rows, SvgMeshLayout* layout, std::string* why) {
    const size_t R = rows.size(), C = Children(rows[0], "meshpatch").size();
    if (C == 0) return Refuse("its first row has no patches", why);
    for (size_t r = 0; r < R; ++r) {
      size_t n = Children(rows[r], "meshpatch").size();
      if (n != C)
        return Refuse("row " + std::to_string(r + 1) + " has " + std::to_string(n) + " patches, row 1 has " +
                          std::to_string(C),
                      why);
    }
    if (R * C > kMaxMeshPatches) return Refuse("it has more than " + std::to_string(kMaxMeshPatches) + " patches", why);
    *layout = SvgMeshLayout{R, C};
    return true;
  }

  // Reads patch (r, c): a stop per side it does not share with a patch read
  // before it, each colouring the corner its side starts from (unless an
  // earlier stop did) and giving the side's path.
  bool ReadPatch(const xmlNode* patch, size_t r, size_t c, const std::string& label, SvgPatchGrid* grid,
                 std::string* why) {
    std::vector<PatchSide> sides;
    if (r == 0) sides.push_back(kTopSide);
    sides.push_back(kRightSide);
    sides.push_back(kBottomSide);
    if (c == 0) sides.push_back(kLeftSide);
    std::vector<const xmlNode*> stops = Children(patch, "stop");
    std::string at = "patch " + std::to_string(c + 1) + " of row " + std::to_string(r + 1);
    if (stops.size() < sides.size())
      return Refuse(at + " has " + std::to_string(stops.size()) + " stops, needs " + std::to_string(sides.size()), why);
    if (stops.size() > sides.size()) Warn(label + ": " + at + " has more stops than sides; the extra ones are ignored");
    for (size_t k = 0; k < sides.size(); ++k) {
      const size_t from = grid->CornerAt(r + sides[k].fromR, c + sides[k].fromC);
      const size_t to = grid->CornerAt(r + sides[k].toR, c + sides[k].toC);
      const xmlNode* stop = stops[k];
      std::map<std::string, std::string> style = ParseStyle(Attr(stop, "style"));
      std::string paint = Property(stop, style, "stop-color");
      if (!grid->colored[from]) {
        bool none = false, ok = !paint.empty();
        Rgb rgb;
        if (ok) rgb = ToRgbOr(paint, &none, &ok);
        if (!ok || none) grid->uncolored = true;
        grid->color[from] = ok && !none ? rgb : Rgb{};
        grid->colored[from] = 1;
      }
      std::string opacity = Property(stop, style, "stop-opacity");
      double alpha = 1;
      if (!opacity.empty() && ParseLength(opacity, &alpha) && alpha < 1) grid->translucent = true;
      Cubic side;
      std::string sideWhy;
      if (!grid->known[from]) return Refuse(at + ": a side starts at an unknown corner", why);
      if (!SidePath(Attr(stop, "path"), grid->corner[from], grid->known[to] ? &grid->corner[to] : nullptr, &side,
                    &sideWhy))
        return Refuse(at + ", stop " + std::to_string(k + 1) + " " + sideWhy, why);
      grid->corner[to] = side.p[3], grid->known[to] = 1;
      grid->SetSide(r, c, sides[k], side);
    }
    return true;
  }

  // The mesh of a patch grid read in gradient space, placed by m; null when
  // the mesh cannot be made.
  Art* BuildMesh(const xmlNode* shape, Art* parent, const Affine& m, SvgPatchGrid& grid, const std::string& label) {
    const SvgMeshLayout& layout = grid.layout;
    Art* art = doc_->Append(parent, kMesh);
    art->name = NameOf(shape);
    Mesh& mesh = art->mesh;
    if (mesh.InitGrid(int(layout.columns), int(layout.rows)) != kMkNoErr) {
      Warn(label + ": the mesh could not be made");
      doc_->Dispose(art);
      return nullptr;
    }
    for (size_t r = 0; r <= layout.rows; ++r)
      for (size_t c = 0; c <= layout.columns; ++c) {
        const SvgMeshLayout::Node node = layout.NodeOfCorner(r, c);
        Vertex& v = mesh.vertices[mesh.Node(int(node.i), int(node.j))];
        v.at = m.Apply(grid.corner[grid.CornerAt(r, c)]);
        const Rgb& k = grid.color[grid.CornerAt(r, c)];
        v.color = RgbColor(float(k.r), float(k.g), float(k.b));
      }
    for (size_t j = 0; j <= layout.rows; ++j)
      for (size_t i = 0; i < layout.columns; ++i) {
        // The row piece runs right from node (i, j), as the SVG side does
        // from its corner.
        const SvgMeshLayout::Corner from = layout.CornerOfNode(i, j);
        Cubic s = m.Apply(grid.Across(from.r, from.c));
        Piece& p = mesh.rows[j][i];
        p.out = s.p[1], p.in = s.p[2];
      }
    for (size_t i = 0; i <= layout.columns; ++i)
      for (size_t j = 0; j < layout.rows; ++j) {
        // The column piece runs up from node (i, j) to node (i, j + 1): the
        // SVG side down from the corner of node (i, j + 1), backwards.
        const SvgMeshLayout::Corner above = layout.CornerOfNode(i, j + 1);
        Cubic s = m.Apply(grid.Down(above.r, above.c));
        Piece& p = mesh.columns[i][j];
        p.out = s.p[2], p.in = s.p[1];
      }
    return art;
  }

  // The mesh made from a gradient over a shape, or null when it was skipped.
  const Art* MeshArt(const xmlNode* shape, const xmlNode* gradient, Art* parent, const Affine& ctm, const Box& bounds) {
    const std::string label = "meshgradient '" + Attr(gradient, "id") + "'";
    auto skip = [&](const std::string& why) -> const Art* {
      Warn(label + ": " + why + "; mesh skipped");
      return nullptr;
    };
    GradientPlacement place;
    SvgMeshLayout layout;
    std::string why;
    if (!PlaceGradient(shape, gradient, bounds, &place, &why) || !PatchCounts(place.rows, &layout, &why))
      return skip(why);

    SvgPatchGrid grid(layout, place.start);
    for (size_t r = 0; r < layout.rows; ++r) {
      std::vector<const xmlNode*> patches = Children(place.rows[r], "meshpatch");
      for (size_t c = 0; c < layout.columns; ++c)
        if (!ReadPatch(patches[c], r, c, label, &grid, &why)) return skip(why);
    }
    if (grid.uncolored) Warn(label + ": a corner has no readable stop-color; black used");
    if (grid.translucent) Warn(label + ": stop-opacity is not kept; the mesh is opaque");

    Art* art = BuildMesh(shape, parent, ctm * place.toUser, grid, label);
    if (art && Trim(place.type) == "bicubic") Smooth(grid, label, &*art->mesh);
    return art;
  }

  // A bicubic gradient's smooth colours, carried by cutting its patches into
  // cells coloured from them (svg_bicubic.h); a warning where they are not
  // carried as Inkscape draws them.
  void Smooth(const SvgPatchGrid& grid, const std::string& label, Mesh* mesh) {
    const int cuts = BicubicCuts(grid.layout);
    if (cuts >= 2 && SmoothBicubic(grid.layout, cuts, grid.corner, mesh)) {
      if (cuts < kBicubicCuts)
        Warn(label + ": bicubic smoothing is approximated by " + std::to_string(cuts) + " x " +
             std::to_string(cuts) + " cells per patch instead of " + std::to_string(kBicubicCuts) + " x " +
             std::to_string(kBicubicCuts) + " (the mesh has too many patches)");
      return;
    }
    Warn(label + ": bicubic smoothing is not kept (the mesh has too many patches to cut); its patches are drawn "
                 "as Coons patches of the same sides");
  }

  // --- images --------------------------------------------------------------------

  void Image(const xmlNode* node, Art* parent, const Affine& ctm) {
    std::string href = Trim(Attr(node, "href"));
    const std::string prefix = "data:image/png;base64,";
    if (href.compare(0, prefix.size(), prefix) != 0) {
      Warn(Where(node) + ": only embedded PNG images are imported; skipped");
      return;
    }
    std::string text;
    for (char ch : href.substr(prefix.size()))
      if (!std::isspace(static_cast<unsigned char>(ch))) text += ch;
    std::vector<uint8_t> bytes;
    size_t badAt = 0;
    PngPixels png;
    std::string why;
    if (!Base64Decode(text, &bytes, &badAt)) {
      Warn(Where(node) + ": the embedded PNG is not valid base64; skipped");
      return;
    }
    // The same reader and pixel budget as a placed PNG file.
    if (!ReadPngBytes(bytes.data(), bytes.size(), Where(node) + ": the embedded PNG", &png, &why)) {
      Warn(why + "; skipped");
      return;
    }
    const int w = png.width, h = png.height;
    Raster r;
    r.width = w, r.height = h, r.space = png.space, r.alpha = png.alpha;
    r.pixels = std::move(png.pixels);
    double x = 0, y = 0, sw = w, sh = h;
    if (HasAttr(node, "x")) ParseLength(Attr(node, "x"), &x);
    if (HasAttr(node, "y")) ParseLength(Attr(node, "y"), &y);
    if (HasAttr(node, "width")) ParseLength(Attr(node, "width"), &sw);
    if (HasAttr(node, "height")) ParseLength(Attr(node, "height"), &sh);
    // Pixel space (u, -row) -> the image's box -> the document.
    Affine m = ctm * Affine{sw / w, 0, 0, -sh / h, x, y};
    double matrix[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    Art* art = doc_->Append(parent, kRaster);
    art->name = NameOf(node);
    art->raster = r;
    std::copy(matrix, matrix + 6, art->raster->matrix);
  }
};

// Whether every number of the art fits the document file, whose values cross
// the boundary in single precision.
bool Fits(double v) { return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max()); }
bool Fits(Pt p) { return Fits(p.x) && Fits(p.y); }
bool FitsTheFile(const Art& art) {
  if (!Fits(art.style.width)) return false;
  switch (art.type) {
    case kPath:
      for (const PathAnchor& a : art.path.anchors)
        if (!Fits(a.at) || !Fits(a.in) || !Fits(a.out)) return false;
      return true;
    case kRaster:
      return std::all_of(art.raster->matrix, art.raster->matrix + 6, [](double v) { return Fits(v); });
    case kMesh: {
      const Mesh& m = art.mesh;
      for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v))
        if (!Fits(m.vertices[v].at)) return false;
      for (const auto* lines : {&m.rows, &m.columns})
        for (const auto& line : *lines)
          for (const Piece& piece : line) {
            if (!Fits(piece.in) || !Fits(piece.out)) return false;
            for (const PieceAnchor& a : piece.points)
              if (!Fits(a.at) || !Fits(a.in) || !Fits(a.out)) return false;
          }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

bool ImportSvgText(const std::string& text, Document* doc, std::vector<std::string>* warnings, std::string* error) {
  xmlResetLastError();
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> xml(
      xmlReadMemory(text.data(), int(std::min<size_t>(text.size(), INT32_MAX)), "input.svg", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!xml) {
    const xmlError* e = xmlGetLastError();
    std::string why = e && e->message ? Trim(e->message) : "unknown error";
    *error = "not well-formed XML" + (e ? " at line " + std::to_string(e->line) : std::string()) + ": " + why;
    return false;
  }
  const xmlNode* root = xmlDocGetRootElement(xml.get());
  if (!root || !IsSvg(root, "svg")) {
    *error = "the root element is not svg";
    return false;
  }
  const size_t before = doc->pool.size();
  Importer importer(doc, warnings);
  importer.Run(root);
  // An element placed beyond what the file can hold is left out on its own,
  // so that the rest of the picture imports and saves.
  for (size_t k = before; k < doc->pool.size(); ++k) {
    Art& art = *doc->pool[k];
    if (!art.alive || FitsTheFile(art)) continue;
    warnings->push_back((art.name.empty() ? std::string("an element") : "\"" + art.name + "\"") +
                        ": coordinates beyond the range of the document file; skipped");
    doc->Dispose(&art);
  }
  return true;
}

bool ImportSvgFile(const std::string& path, Document* doc, std::vector<std::string>* warnings, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << f.rdbuf();
  return ImportSvgText(text.str(), doc, warnings, error);
}

}  // namespace mkh
