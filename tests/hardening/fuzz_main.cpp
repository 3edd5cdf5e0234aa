// The libFuzzer entry: a broken property is a crash with its description.

#include "fuzzone.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString problem = fuzzOne(data, size);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "fuzz property broken: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
