// Shapes shared by the parts of the harness's state dump: a list of the pieces of a pool, one object each,
// and the place of a piece on the field.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "harness/state_dump.h"

// `key` and an array of one object per piece of `pool` for which `wanted` holds; `fields(object, piece)` writes a
// piece's own fields into its object.
template <typename Pool, typename Wanted, typename Fields>
void DumpPieceList(Json& json, std::string_view key, const Pool& pool, Wanted wanted, Fields fields) {
  Json& list = json[std::string(key)] = Json::array();
  for (const auto& piece : pool) {
    if (!wanted(piece)) continue;
    Json object = Json::object();
    fields(object, piece);
    list.push_back(std::move(object));
  }
}

// The same with every piece of the pool listed.
template <typename Pool, typename Fields>
void DumpPieceList(Json& json, std::string_view key, const Pool& pool, Fields fields) {
  DumpPieceList(json, key, pool, [](const auto&) { return true; }, fields);
}

// A piece's place on the field, in field units: "x" and "y".
template <typename Piece>
void DumpPlace(Json& json, const Piece& piece) {
  json["x"] = piece.X;
  json["y"] = piece.Y;
}
