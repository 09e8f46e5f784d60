/*
 * Parses mesh node references and carries out selection steps on a document. ParseNode cuts "I,J"
 * into two spans; ApplySelection resolves a step's art through FindArt and then marks nodes or
 * whole art. Lookups and range checks come before the first change, so a failed step leaves the
 * selection alone. Steps of kind kNodes and kArt only add to the selection; kNone is the one that
 * clears.
 */
#include "selection_steps.h"

#include "usage.h"

namespace mkh {
namespace {

// Digits only, at most 9 of them: no sign, no overflow.
bool WholeNumber(const std::string& text, int* out) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so stoi cannot throw.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::stoi(text);
  return true;
}

// "A" or "A..B" with A <= B.
bool ParseSpan(const std::string& text, Span* span) {
  // "5" becomes 5..5 and "2..5" keeps its ends, while "5..2" is refused. The span may be half
  // written when the result is false.
  const size_t dots = text.find("..");
  if (dots == std::string::npos) {
    if (!WholeNumber(text, &span->first)) return false;
    span->last = span->first;
    return true;
  }
  return WholeNumber(text.substr(0, dots), &span->first) && WholeNumber(text.substr(dots + 2), &span->last) &&
         span->first <= span->last;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The art a step names: "#N" counts Document::All from 0; a name must be
// carried by exactly one art object. Null with the reason.
Art* FindArt(Document& doc, const std::string& ref, std::string* why) {
  const std::vector<Art*> all = doc.All();
  // A lone "#" is looked up as a name. Anything longer that starts with "#" is read as an index,
  // so art named "#x" is reached only through its number.
  if (ref.size() > 1 && ref[0] == '#') {
    int index = 0;
    if (!WholeNumber(ref.substr(1), &index) || size_t(index) >= all.size()) {
      *why = "there is no art " + ref +
             (all.empty() ? std::string(" (the document is empty)")
                          : " (the document's art runs from #0 to #" + std::to_string(all.size() - 1) + ")");
      return nullptr;
    }
    return all[size_t(index)];
  }
  Art* found = nullptr;
  std::vector<std::string> names;
  for (Art* art : all) {
    if (art->name != ref) {
      if (!art->name.empty()) names.push_back(art->name);
      continue;
    }
    if (found) {
      *why = "more than one art object is named " + Quoted(ref) + "; name it by its #N from mkhost info";
      return nullptr;
    }
    found = art;
  }
  if (!found) *why = Unknown("art", ref, names) + " in the document";
  return found;
}

// Every named node selected, or none when one does not exist.
bool SelectNodes(Document& doc, const SelectionStep& step, std::string* why) {
  Art* art = FindArt(doc, step.art, why);
  if (!art) return false;
  if (art->type != kMesh) {
    *why = "art " + Quoted(step.art) + " is not a mesh";
    return false;
  }
  Mesh& m = art->mesh;
  for (const auto& [i, j] : step.nodes) {
    // Testing the upper ends is enough, since spans from ParseNode start at 0 or above and run
    // upwards. The message names the end that is out of range: with iSize and jSize 4, nodes
    // 2..6,1 report (6, 1).
    if (i.last > m.iSize || j.last > m.jSize) {
      *why = "mesh " + Quoted(step.art) + " has no node (" + std::to_string(i.last > m.iSize ? i.last : i.first) +
             ", " + std::to_string(j.last > m.jSize ? j.last : j.first) + "): its nodes run from (0, 0) to (" +
             std::to_string(m.iSize) + ", " + std::to_string(m.jSize) + ")";
      return false;
    }
  }
  for (const auto& [i, j] : step.nodes)
    for (int jj = j.first; jj <= j.last; ++jj)
      for (int ii = i.first; ii <= i.last; ++ii) m.Select(m.Node(ii, jj), true);
  return true;
}

}  // namespace

bool ParseNode(const std::string& text, std::pair<Span, Span>* node) {
  // The first comma splits the text; a second one lands in J and fails the digits check.
  const size_t comma = text.find(',');
  return comma != std::string::npos && ParseSpan(text.substr(0, comma), &node->first) &&
         ParseSpan(text.substr(comma + 1), &node->second);
}

bool ApplySelection(Document& doc, const SelectionStep& step, std::string* why) {
  switch (step.kind) {
    case SelectionStep::kNodes: return SelectNodes(doc, step, why);
    case SelectionStep::kArt:
      if (Art* art = FindArt(doc, step.art, why)) {
        doc.SetSelected(*art, true);
        return true;
      }
      return false;
    case SelectionStep::kAll:
    case SelectionStep::kNone:
      for (Art* art : doc.root.children) doc.SetSelected(*art, step.kind == SelectionStep::kAll);
      return true;
  }
  return false;
}

}  // namespace mkh
