#pragma once

#include <algorithm>
#include <iterator>

namespace db {

// v in decimal, zero-padded to width characters with a minus sign counting towards the
// width, as printf's "%0*d" and Format's digit patterns write it; gives back the position
// past the last character written. Dates are written so for every printed line, where
// printf costs more than the rest of the line.
template <class Char, class Out>
Out writePadded(Out out, int v, int width)
{
    Char digits[12];
    Char* const end = std::end(digits);
    Char* p = end;
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    do {
        *--p = Char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    const int count = int(end - p) + (v < 0 ? 1 : 0);
    if (v < 0)
        *out++ = Char('-');
    for (int k = count; k < width; ++k)
        *out++ = Char('0');
    return std::copy(p, end, out);
}

}  // namespace db
