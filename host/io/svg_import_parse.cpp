// Parsers for SVG attribute languages; see svg_import_parse.h.
#include "svg_import_parse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace mkh {

// Multiplies the two linear parts; q's translation goes through this map's linear part before e
// and f are added. With translate(10, 0) * scale(2), the point (1, 0) is doubled first and then
// moved, giving (12, 0).
Affine Affine::operator*(const Affine& q) const {
  return {a * q.a + c * q.b, b * q.a + d * q.b, a * q.c + c * q.d, b * q.c + d * q.d, a * q.e + c * q.f + e,
          b * q.e + d * q.f + f};
}

// The determinant is the factor by which areas grow, so its root is a mean length factor: scale(2,
// 8) gives 4. The absolute value keeps the root real for mirroring maps, whose determinant is
// negative.
double Affine::Scale() const { return std::sqrt(std::abs(a * d - b * c)); }

std::string Trim(const std::string& s) {
  // Text of white space alone gives an empty string, because b stops at e. The casts below matter:
  // std::isspace is undefined for negative char values.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

namespace {

// Reads numbers, flags and letters from attribute text; never past its end.
class Scanner {
 public:
  // Keeps a reference, not a copy, so the string must outlive the scanner.
  explicit Scanner(const std::string& s) : s_(s) {}

  void Skip() {
    while (k_ < s_.size() && (std::isspace(static_cast<unsigned char>(s_[k_])) || s_[k_] == ',')) ++k_;
  }
  bool Done() {
    Skip();
    return k_ >= s_.size();
  }
  // Gives '\0' at the end of the text, which AtNumber and AtLetter both reject, so they need no
  // end check of their own.
  char Peek() {
    Skip();
    return k_ < s_.size() ? s_[k_] : '\0';
  }
  bool AtNumber() {
    char c = Peek();
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
  }
  bool AtLetter() { return std::isalpha(static_cast<unsigned char>(Peek())) != 0; }
  // Neither skips separators nor checks for the end: call it after AtLetter() has returned true,
  // which leaves k_ on the letter.
  char Letter() { return s_[k_++]; }

  // A number: sign, digits, fraction, exponent; finite.
  bool Number(double* v) {
    // e scans ahead and k_ moves past the number on success alone, so after a failure the same
    // text can be tried as something else. Packed data splits by itself: "1.5.5-2" reads as 1.5,
    // .5 and -2.
    Skip();
    size_t b = k_, e = k_;
    if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
    size_t digits = 0;
    while (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) ++e, ++digits;
    if (e < s_.size() && s_[e] == '.') {
      ++e;
      while (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) ++e, ++digits;
    }
    if (digits == 0) return false;
    // An exponent counts if at least one digit follows it. In "2em" none does, so the number is 2
    // and "em" is left for Word().
    if (e < s_.size() && (s_[e] == 'e' || s_[e] == 'E')) {
      size_t x = e + 1;
      if (x < s_.size() && (s_[x] == '+' || s_[x] == '-')) ++x;
      size_t y = x;
      while (y < s_.size() && std::isdigit(static_cast<unsigned char>(s_[y]))) ++y;
      if (y > x) e = y;
    }
    std::string token = s_.substr(b, e - b);
    double value = std::strtod(token.c_str(), nullptr);
    // strtod turns a value such as 1e999 into infinity, which is refused here rather than handed
    // to the callers.
    if (!std::isfinite(value)) return false;
    *v = value;
    k_ = e;
    return true;
  }
  // Takes a single character, since arc flags may be written without separators: in "0110" the two
  // flags are 0 and 1, and the number after them is 10.
  bool Flag(bool* f) {
    Skip();
    if (k_ < s_.size() && (s_[k_] == '0' || s_[k_] == '1')) {
      *f = s_[k_++] == '1';
      return true;
    }
    return false;
  }
  bool Expect(char c) {
    Skip();
    if (k_ < s_.size() && s_[k_] == c) {
      ++k_;
      return true;
    }
    return false;
  }
  std::string Word() {
    Skip();
    size_t b = k_;
    while (k_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[k_]))) ++k_;
    return s_.substr(b, k_ - b);
  }

 private:
  const std::string& s_;
  size_t k_ = 0;
};

Cubic Line(Pt a, Pt b) { return Cubic{{a, a, b, b}}; }

// The signed angle from u to v, between -pi and pi. Cross and dot product carry the same length
// factor, so the vectors need not be unit vectors.
double Angle(Pt u, Pt v) {
  double a = std::atan2(u.x * v.y - u.y * v.x, Dot(u, v));
  return a;
}

// An elliptical arc as cubics (the endpoint-to-centre conversion of SVG's
// implementation notes, then pieces of at most a quarter turn).
void ArcToCubics(Pt p0, double rx, double ry, double phiDegrees, bool large, bool sweep, Pt p1,
                 std::vector<Cubic>* out) {
  if (p0 == p1) return;
  rx = std::abs(rx), ry = std::abs(ry);
  // With a vanishing radius there is no ellipse and the divisions below would blow up, so the arc
  // becomes a straight line.
  if (rx < 1e-12 || ry < 1e-12) {
    out->push_back(Line(p0, p1));
    return;
  }
  double phi = phiDegrees * M_PI / 180, cs = std::cos(phi), sn = std::sin(phi);
  double dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
  // Half the chord, turned by -phi into the ellipse's own axes, with the middle of the chord as
  // origin.
  double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
  // Above 1, the radii are too short to span the chord, and both grow by the same factor until
  // they just do. For a chord of length 4 and radii of 1, lambda is 4 and the radii become 2.
  double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After such an enlargement num is zero but for rounding, and a tiny negative value would make
  // the root NaN; hence the max.
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two centres fit the same ends and radii, one on either side of the chord; the two flags
  // together choose between them.
  if (large == sweep) coef = -coef;
  double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  Pt centre{cs * cxp - sn * cyp + (p0.x + p1.x) / 2, sn * cxp + cs * cyp + (p0.y + p1.y) / 2};
  Pt u{(x1 - cxp) / rx, (y1 - cyp) / ry}, v{(-x1 - cxp) / rx, (-y1 - cyp) / ry};
  double theta = Angle(Pt{1, 0}, u), delta = Angle(u, v);
  // Radii or angles beyond double range (1e200 squared, an infinite angle)
  // leave no ellipse to follow: the arc is drawn as its chord.
  if (!std::isfinite(theta) || !std::isfinite(delta) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
      !std::isfinite(cs) || !std::isfinite(sn)) {
    out->push_back(Line(p0, p1));
    return;
  }
  // Angle() gives the shorter turn, but the sweep flag fixes the direction. With sweep set, a
  // delta of -90 degrees becomes 270.
  if (!sweep && delta > 0) delta -= 2 * M_PI;
  if (sweep && delta < 0) delta += 2 * M_PI;
  // One piece for each quarter turn begun: 200 degrees gives 3. The 1e-9 keeps a quarter turn that
  // rounding made slightly too long from being cut in two.
  int n = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
  // k is the handle length on the unit circle, about 0.5523 for a quarter turn. It takes the sign
  // of step, so the handles also point the right way when the arc runs backwards.
  double step = delta / n, k = 4.0 / 3.0 * std::tan(step / 4);
  auto map = [&](double x, double y) {
    return Pt{centre.x + rx * cs * x - ry * sn * y, centre.y + rx * sn * x + ry * cs * y};
  };
  Pt from = p0;
  for (int s = 0; s < n; ++s) {
    double t1 = theta + s * step, t2 = t1 + step;
    Pt q1 = map(std::cos(t1) - k * std::sin(t1), std::sin(t1) + k * std::cos(t1));
    Pt q2 = map(std::cos(t2) + k * std::sin(t2), std::sin(t2) - k * std::cos(t2));
    // The last piece ends on p1 itself, not on its computed image, so rounding leaves no gap
    // before the next segment, which ParsePathData starts from that point.
    Pt to = s + 1 == n ? p1 : map(std::cos(t2), std::sin(t2));
    out->push_back(Cubic{{from, q1, q2, to}});
    from = to;
  }
}

}  // namespace

// Each turn of the loop reads one segment. cmd survives from turn to turn, so numbers without a
// letter repeat the last command, while cur, start and lastControl carry the state of the pen.
bool ParsePathData(const std::string& d, std::vector<SubPath>* out) {
  Scanner sc(d);
  char cmd = 0;
  Pt cur, start, lastControl;
  char lastKind = 0;  // 'C' after a cubic, 'Q' after a quadratic, for S and T
  SubPath* sub = nullptr;
  // sub points into *out, whose elements may move when it grows, so the pointer is taken afresh
  // after the push.
  auto begin = [&](Pt at) {
    out->push_back(SubPath{at, {}, false});
    sub = &out->back();
  };
  auto add = [&](const Cubic& c) {
    if (!sub) begin(c.p[0]);
    sub->cubics.push_back(c);
  };
  while (!sc.Done()) {
    if (sc.AtLetter()) {
      cmd = sc.Letter();
    } else if (cmd == 0 || !sc.AtNumber()) {
      return false;
    } else if (cmd == 'M') {
      // Further pairs after a move are lines: "M 0 0 10 0" moves to (0, 0) and draws to (10, 0).
      cmd = 'L';
    } else if (cmd == 'm') {
      cmd = 'l';
    } else if (cmd == 'Z' || cmd == 'z') {
      return false;
    }
    bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
    // Fixed for the whole segment, because cur changes after all its points are read: the three
    // points of a "c" are offsets from the segment's start, not from one another.
    Pt base = rel ? cur : Pt{0, 0};
    // Stays 0 except for C, S, Q and T, so a smooth curve that follows a line, for example, finds
    // no control point to mirror.
    char kind = 0;
    auto point = [&](Pt* p) {
      double x, y;
      if (!sc.Number(&x) || !sc.Number(&y)) return false;
      *p = base + Pt{x, y};
      return true;
    };
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M': {
        Pt p;
        if (!point(&p)) return false;
        cur = start = p;
        begin(p);
        break;
      }
      case 'Z':
        if (!sub) return false;
        // A path already back at its start gets no closing line, which would have zero length.
        if (cur != start) add(Line(cur, start));
        sub->closed = true;
        // A relative command after the close counts from here. If a move comes next instead, the
        // subpath opened below stays empty and is erased at the end.
        cur = start;
        sub = nullptr;
        // Drawing on without a move starts a new subpath at the start.
        begin(start);
        out->back().closed = false;
        break;
      case 'L': {
        Pt p;
        if (!point(&p)) return false;
        add(Line(cur, p));
        cur = p;
        break;
      }
      case 'H':
      case 'V': {
        double v;
        if (!sc.Number(&v)) return false;
        Pt p = cur;
        if (std::toupper(static_cast<unsigned char>(cmd)) == 'H') p.x = rel ? cur.x + v : v;
        else p.y = rel ? cur.y + v : v;
        add(Line(cur, p));
        cur = p;
        break;
      }
      case 'C': {
        Pt a, b, p;
        if (!point(&a) || !point(&b) || !point(&p)) return false;
        add(Cubic{{cur, a, b, p}});
        lastControl = b, kind = 'C', cur = p;
        break;
      }
      case 'S': {
        Pt b, p;
        if (!point(&b) || !point(&p)) return false;
        // The previous second handle mirrored in the current point, which keeps the join smooth:
        // with cur (10, 0) and lastControl (8, 3), a is (12, -3).
        Pt a = lastKind == 'C' ? cur + (cur - lastControl) : cur;
        add(Cubic{{cur, a, b, p}});
        lastControl = b, kind = 'C', cur = p;
        break;
      }
      case 'Q':
      case 'T': {
        Pt q, p;
        if (std::toupper(static_cast<unsigned char>(cmd)) == 'Q') {
          if (!point(&q) || !point(&p)) return false;
        } else {
          if (!point(&p)) return false;
          q = lastKind == 'Q' ? cur + (cur - lastControl) : cur;
        }
        // The same curve raised to a cubic, its handles two thirds of the way from the ends to q.
        // From (0, 0) over (3, 3) to (6, 0) they are (2, 2) and (4, 2).
        add(Cubic{{cur, cur + (2.0 / 3.0) * (q - cur), p + (2.0 / 3.0) * (q - p), p}});
        // Stores the quadratic's own control point, not a cubic handle, since a following T
        // mirrors that one.
        lastControl = q, kind = 'Q', cur = p;
        break;
      }
      case 'A': {
        double rx, ry, phi;
        bool large, sweep;
        Pt p;
        if (!sc.Number(&rx) || !sc.Number(&ry) || !sc.Number(&phi) || !sc.Flag(&large) || !sc.Flag(&sweep) ||
            !point(&p))
          return false;
        std::vector<Cubic> arcs;
        ArcToCubics(cur, rx, ry, phi, large, sweep, p, &arcs);
        for (const Cubic& c : arcs) add(c);
        cur = p;
        break;
      }
      default:
        return false;
    }
    lastKind = kind;
  }
  // A subpath opened by a close and never drawn on is not kept.
  out->erase(std::remove_if(out->begin(), out->end(),
                            [](const SubPath& s) { return s.cubics.empty() && !s.closed; }),
             out->end());
  return true;
}

// Values are appended to what out already holds, and those read before a failure stay there. Empty
// text succeeds and adds nothing.
bool ParseNumbers(const std::string& text, std::vector<double>* out) {
  Scanner sc(text);
  double v;
  while (!sc.Done()) {
    if (!sc.Number(&v)) return false;
    out->push_back(v);
  }
  return true;
}

// *out is written on success alone; an empty list gives the identity.
bool ParseTransform(const std::string& text, Affine* out) {
  Scanner sc(text);
  Affine total;
  while (!sc.Done()) {
    std::string name = sc.Word();
    if (name.empty() || !sc.Expect('(')) return false;
    std::vector<double> v;
    double x;
    while (sc.Number(&x)) v.push_back(x);
    // The loop above ends at the first thing that is not a number, which must be the closing
    // bracket.
    if (!sc.Expect(')')) return false;
    Affine t;
    size_t n = v.size();
    if (name == "matrix" && n == 6) {
      t = Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (n == 1 || n == 2)) {
      t.e = v[0], t.f = n == 2 ? v[1] : 0;
    } else if (name == "scale" && (n == 1 || n == 2)) {
      t.a = v[0], t.d = n == 2 ? v[1] : v[0];
    } else if (name == "rotate" && (n == 1 || n == 3)) {
      double r = v[0] * M_PI / 180;
      Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      // Moves the centre (v[1], v[2]) to the origin, rotates, and moves it back; the rightmost
      // factor acts first.
      if (n == 3) t = Affine{1, 0, 0, 1, v[1], v[2]} * rot * Affine{1, 0, 0, 1, -v[1], -v[2]};
      else t = rot;
    } else if (name == "skewX" && n == 1) {
      t.c = std::tan(v[0] * M_PI / 180);
    } else if (name == "skewY" && n == 1) {
      t.b = std::tan(v[0] * M_PI / 180);
    } else {
      return false;
    }
    // Each new entry goes on the right, so the last one written is applied to a point first.
    total = total * t;
  }
  *out = total;
  return true;
}

namespace {

struct NamedColor {
  const char* name;
  int r, g, b;
};
// Names are in lower case because ParseColor lower-cases the text before comparing.
constexpr NamedColor kNamedColors[] = {
    {"black", 0, 0, 0},         {"white", 255, 255, 255},   {"red", 255, 0, 0},       {"lime", 0, 255, 0},
    {"green", 0, 128, 0},       {"blue", 0, 0, 255},        {"yellow", 255, 255, 0},  {"cyan", 0, 255, 255},
    {"aqua", 0, 255, 255},      {"magenta", 255, 0, 255},   {"fuchsia", 255, 0, 255}, {"gray", 128, 128, 128},
    {"grey", 128, 128, 128},    {"silver", 192, 192, 192},  {"maroon", 128, 0, 0},    {"navy", 0, 0, 128},
    {"olive", 128, 128, 0},     {"purple", 128, 0, 128},    {"teal", 0, 128, 128},    {"orange", 255, 165, 0},
    {"lightblue", 173, 216, 230}, {"pink", 255, 192, 203}, {"brown", 165, 42, 42},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ParseColor(const std::string& raw, Rgb* out, bool* none) {
  std::string s = Trim(raw);
  *none = false;
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower == "none" || lower == "transparent") {
    *none = true;
    return true;
  }
  if (!s.empty() && s[0] == '#') {
    std::vector<int> h;
    for (size_t k = 1; k < s.size(); ++k) h.push_back(HexDigit(s[k]));
    // Refuses bad digits before the arithmetic below could use their -1.
    if (std::count(h.begin(), h.end(), -1) > 0) return false;
    // Multiplying by 17 doubles a digit, so "f" stands for "ff": 15 * 17 = 255.
    if (h.size() == 3) {
      *out = {h[0] * 17 / 255.0, h[1] * 17 / 255.0, h[2] * 17 / 255.0};
      return true;
    }
    if (h.size() == 6) {
      *out = {(h[0] * 16 + h[1]) / 255.0, (h[2] * 16 + h[3]) / 255.0, (h[4] * 16 + h[5]) / 255.0};
      return true;
    }
    return false;
  }
  if (lower.compare(0, 4, "rgb(") == 0 && lower.back() == ')') {
    // Drops the four characters of "rgb(" and the final bracket, five in all.
    std::string inner = s.substr(4, s.size() - 5);
    double v[3];
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
      while (at < inner.size() && (std::isspace(static_cast<unsigned char>(inner[at])) || inner[at] == ',')) ++at;
      size_t b = at;
      while (at < inner.size() && (std::isdigit(static_cast<unsigned char>(inner[at])) || inner[at] == '.' ||
                                   inner[at] == '-' || inner[at] == '+'))
        ++at;
      if (b == at) return false;
      v[k] = std::strtod(inner.substr(b, at - b).c_str(), nullptr);
      if (!std::isfinite(v[k])) return false;
      // Brings a percentage to the 0 to 255 scale of plain numbers: 50% becomes 127.5, and 0.5
      // after the division below.
      if (at < inner.size() && inner[at] == '%') v[k] *= 255.0 / 100.0, ++at;
    }
    // Anything left after the third component, such as a fourth value, makes the colour malformed.
    if (!Trim(inner.substr(at)).empty()) return false;
    *out = {std::clamp(v[0], 0.0, 255.0) / 255, std::clamp(v[1], 0.0, 255.0) / 255, std::clamp(v[2], 0.0, 255.0) / 255};
    return true;
  }
  for (const NamedColor& c : kNamedColors)
    if (lower == c.name) {
      *out = {c.r / 255.0, c.g / 255.0, c.b / 255.0};
      return true;
    }
  return false;
}

bool ParseLength(const std::string& text, double* out) {
  std::string s = Trim(text);
  Scanner sc(s);
  double v;
  if (!sc.Number(&v)) return false;
  std::string unit = sc.Word();
  // Catches what Word() cannot read, such as the "%" of "50%".
  if (!sc.Done()) return false;
  // User units at 96 to the inch, so 72pt and 25.4mm are both 96. Units are matched in lower case
  // as written; "PX" is refused.
  static const std::map<std::string, double> kUnits = {{"", 1},         {"px", 1},          {"pt", 4.0 / 3},
                                                       {"pc", 16},       {"mm", 96 / 25.4},  {"cm", 96 / 2.54},
                                                       {"in", 96}};
  auto it = kUnits.find(unit);
  if (it == kUnits.end()) return false;
  *out = v * it->second;
  return true;
}

std::map<std::string, std::string> ParseStyle(const std::string& text) {
  std::map<std::string, std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t semi = text.find(';', at);
    if (semi == std::string::npos) semi = text.size();
    std::string decl = text.substr(at, semi - at);
    size_t colon = decl.find(':');
    if (colon != std::string::npos) {
      std::string name = Trim(decl.substr(0, colon));
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      // A name declared twice keeps its last value. A declaration without a colon is passed over.
      out[name] = Trim(decl.substr(colon + 1));
    }
    at = semi + 1;
  }
  return out;
}

}  // namespace mkh
