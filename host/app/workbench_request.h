// Reading the workbench's JSON requests: a refusal is an ApiError (status and
// one-line reason), thrown before anything of the document is touched.
#pragma once

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "document.h"
#include "render_patches.h"

namespace mkh {

struct ApiError {
  int status;
  std::string message;
};

// A request body: empty means {}; anything but a JSON object is refused, as
// are numbers out of the double range and text that is not UTF-8.
inline nlohmann::json ParseBody(const std::string& text) {
  if (text.empty()) return nlohmann::json::object();
  nlohmann::json body;
  try {
    body = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw ApiError{400, std::string("bad JSON: ") + e.what()};
  }
  if (!body.is_object()) throw ApiError{400, "the body must be a JSON object"};
  return body;
}

inline bool Has(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && !it->is_null();
}

inline bool Flag(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw ApiError{400, std::string("\"") + key + "\" must be true or false"};
  return it->get<bool>();
}

// Numbers of a request stay within this magnitude, so that no sum of them
// (a point moved again and again) can overflow to infinity, which no
// document file may hold.
constexpr double kMaxRequestNumber = 1e100;

inline double FiniteNumber(const nlohmann::json& value, const std::string& what) {
  if (!value.is_number() || !(std::fabs(value.get<double>()) <= kMaxRequestNumber))
    throw ApiError{400, what + " must be a finite number no larger than 1e100"};
  return value.get<double>();
}

inline double Number(const nlohmann::json& body, const char* key, const double* fallback) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) {
    if (fallback) return *fallback;
    throw ApiError{400, std::string("\"") + key + "\" is missing"};
  }
  return FiniteNumber(*it, std::string("\"") + key + "\"");
}

inline int WholeNumber(const nlohmann::json& body, const char* key, int lo, int hi) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi)
    throw ApiError{400, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                            std::to_string(hi)};
  return int(it->get<int64_t>());
}

inline std::string Text(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) throw ApiError{400, std::string("\"") + key + "\" must be a string"};
  return it->get<std::string>();
}

// [x, y]
inline Pt PointArg(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_array() || it->size() != 2)
    throw ApiError{400, std::string("\"") + key + "\" must be [x, y]"};
  return Pt{FiniteNumber((*it)[0], key), FiniteNumber((*it)[1], key)};
}

// [x0, y0, x1, y1], put in order.
inline Box RectArg(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_array() || it->size() != 4)
    throw ApiError{400, std::string("\"") + key + "\" must be [x0, y0, x1, y1]"};
  double v[4];
  for (int k = 0; k < 4; ++k) v[k] = FiniteNumber((*it)[size_t(k)], key);
  Box b;
  b.Add(Pt{v[0], v[1]});
  b.Add(Pt{v[2], v[3]});
  return b;
}

}  // namespace mkh
