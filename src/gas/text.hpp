// Numbers in the gas models' messages: the shortest decimal that reads back
// as the same double (so 1000.0000001 K is not shown as 1000 K beside a
// bound of 1000 K), independent of the caller's rounding direction.
#pragma once

#include <charconv>
#include <string>

namespace velk::gas {

inline std::string number(double x) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    return std::string(buf, end);
}

}  // namespace velk::gas
