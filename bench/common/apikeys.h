/*
 * Holds a table of distinct short strings and its length, so a benchmark can draw keys by index.
 */
#ifndef TARVO_BENCH_COMMON_APIKEYS_H
#define TARVO_BENCH_COMMON_APIKEYS_H

// Short keys of the kind typical API responses use, for the benchmarks'
// dictionaries.
#include <cstdint>

const char* const kApiKeys[] = {"id",     "name",   "type",   "url",     "created_at", "updated_at", "user",  "login",
                                "score",  "tags",   "items",  "count",   "status",     "owner",      "email", "size",
                                "public", "active", "parent", "text",    "lang",       "x",          "y",     "rank",
                                "kind",   "label",  "ref",    "node_id", "html",       "path",       "mode",  "sha",
                                "title",  "body",   "state",  "locked",  "draft",      "number",     "pos",   "total"};
// Follows the table's length, now 40; map_bench.cpp marks drawn keys as bits of a 64-bit mask, so
// the table must not pass 64 entries.
constexpr uint32_t kApiKeyCount = sizeof kApiKeys / sizeof kApiKeys[0];

#endif
