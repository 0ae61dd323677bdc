// The nearest known name to a misspelt one, for the messages that refuse an
// unknown field, member or column: "unknown field gas.presure_kPa (did you
// mean pressure_kPa?)".
//
// The distance is Levenshtein's (insertions, deletions and substitutions of
// single bytes, case folded for ASCII letters); a name is suggested when it
// is within a third of the longer name's length, at least 1 and at most 3,
// so that "pressure_Pa" finds "pressure_kPa" but "dilute" finds nothing.
// Ties go to the first name given.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace velk::analysis {

inline std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// The known name nearest to `name` within the bound above; empty if none.
template <class Names>
std::string nearest_name(std::string_view name, const Names &known) {
    if (name.size() > 200) return {};
    std::string best;
    std::size_t best_distance = 0;
    for (const auto &k : known) {
        const std::string_view candidate(k);
        if (candidate == name || candidate.size() > 200) continue;
        const std::size_t bound = std::clamp<std::size_t>(std::max(name.size(), candidate.size()) / 3, 1, 3);
        const std::size_t d = edit_distance(name, candidate);
        if (d <= bound && (best.empty() || d < best_distance)) {
            best = std::string(candidate);
            best_distance = d;
        }
    }
    return best;
}

// " (did you mean NAME?)", or "" when no known name is near.
template <class Names>
std::string did_you_mean(std::string_view name, const Names &known) {
    const std::string n = nearest_name(name, known);
    return n.empty() ? std::string() : " (did you mean " + n + "?)";
}

}  // namespace velk::analysis
