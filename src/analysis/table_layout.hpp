// The layout of the reports' tables: a label column, then one right-aligned
// column per mode, triplet or state point.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

namespace velk::analysis::table_layout {

constexpr std::size_t label_width = 28, column_width = 14;

inline std::string pad_left(const std::string &s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
inline std::string pad_right(const std::string &s, std::size_t w) {
    return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

// One row: a label and one cell(item) per item.
template <class Items, class Cell>
void row(std::ostringstream &out, const std::string &label, const Items &items, Cell cell) {
    out << pad_right(label, label_width);
    for (const auto &item : items) out << pad_left(cell(item), column_width);
    out << '\n';
}

}  // namespace velk::analysis::table_layout
