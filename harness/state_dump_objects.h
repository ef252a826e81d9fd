// Shapes shared by the parts of the harness's state dump: a list of the pieces of a pool, one object each,
// and the place of a piece on the field.
#pragma once

#include <string_view>

#include "harness/json_writer.h"

// `key` and an array of one object per piece of `pool` for which `wanted` holds; `fields` writes a piece's
// own fields inside its object.
template <typename Pool, typename Wanted, typename Fields>
void DumpPieceList(JsonWriter& json, std::string_view key, const Pool& pool, Wanted wanted, Fields fields) {
  json.Key(key);
  json.BeginArray();
  for (const auto& piece : pool) {
    if (!wanted(piece)) continue;
    json.BeginObject();
    fields(piece);
    json.EndObject();
  }
  json.EndArray();
}

// The same with every piece of the pool listed.
template <typename Pool, typename Fields>
void DumpPieceList(JsonWriter& json, std::string_view key, const Pool& pool, Fields fields) {
  DumpPieceList(json, key, pool, [](const auto&) { return true; }, fields);
}

// A piece's place on the field, in field units: "x" and "y".
template <typename Piece>
void DumpPlace(JsonWriter& json, const Piece& piece) {
  json.Field("x", piece.X);
  json.Field("y", piece.Y);
}
