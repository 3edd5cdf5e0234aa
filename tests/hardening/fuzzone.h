#pragma once

// One fuzz input run through the record decoders, the number reading and
// conversions and the format patterns. The first byte picks what is fed, the
// rest is the input. Returns what went wrong, or an empty text; anything the
// sanitizers see (overflow, a read out of bounds) stops the fuzzer by itself.
//
// Shared by the libFuzzer target (fuzz_kordax, clang only) and by the test
// that replays the corpus kept in fuzz_corpus/ with the normal compiler.

#include <QString>

#include <cstddef>
#include <cstdint>

QString fuzzOne(const std::uint8_t *data, std::size_t size);
