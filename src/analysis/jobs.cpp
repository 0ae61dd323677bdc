// The budget and reduction jobs (jobs.hpp): read the document, compute, and
// write the report in the format asked for; and a value of a report by its
// path.
#include "jobs.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include "document.hpp"
#include "errors.hpp"
#include "report.hpp"

namespace velk::analysis {

std::string budget_job(const std::string &text, ReportFormat format) {
    const Budget b = compute(read_input(parse_document(text)));
    switch (format) {
    case ReportFormat::csv: return csv_report(b);
    case ReportFormat::json: return json_report(b);
    default: return table_report(b);
    }
}

std::string reduce_job(const std::string &text, ReportFormat format, std::size_t trials, std::uint64_t seed,
                       const std::function<void(std::size_t, std::size_t)> &progress) {
    const ReduceInput in = read_reduce_input(parse_document(text));
    const Reduction r = reduce(in);
    const std::vector<Uncertain> u = propagate(in, r);
    std::optional<MonteCarlo> mc;
    if (trials > 0) mc = monte_carlo(in, r, trials, seed, progress);
    const ReduceReport rep{in, r, u, mc};
    switch (format) {
    case ReportFormat::csv: return csv_report(rep);
    case ReportFormat::json: return json_report(rep);
    default: return table_report(rep);
    }
}

std::string value_job(const std::string &text, const std::string &path, double *number) {
    *number = std::nan("");
    const nlohmann::json doc = parse_document(text);
    const nlohmann::json *v = &doc;
    std::string walked;  // the path up to the current value, for the messages
    for (std::size_t at = 0; !path.empty() && at <= path.size();) {
        std::size_t end = path.find('.', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        const std::string where = walked.empty() ? "the document" : walked;
        walked += (walked.empty() ? "" : ".") + part;
        if (v->is_object()) {
            const auto it = v->find(part);
            if (it == v->end()) throw InputError("path " + path + ": " + where + " has no member '" + part + "'");
            v = &*it;
        } else if (v->is_array()) {
            const bool digits = !part.empty() && part.size() < 10 &&
                                part.find_first_not_of("0123456789") == std::string::npos;
            const std::size_t k = digits ? std::stoul(part) : 0;
            if (!digits || k >= v->size())
                throw InputError("path " + path + ": " + where + " is an array of " + std::to_string(v->size()) +
                                 " elements, indexed from 0, not by '" + part + "'");
            v = &(*v)[k];
        } else {
            throw InputError("path " + path + ": " + where + " is a single value, it has no '" + part + "'");
        }
        at = end + 1;
    }
    if (v->is_number()) *number = v->get<double>();
    return v->is_string() ? v->get<std::string>() : v->dump();
}

}  // namespace velk::analysis
