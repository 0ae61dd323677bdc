// The budget and reduction jobs (jobs.hpp): read the document, compute, and
// write the report in the format asked for.
#include "jobs.hpp"

#include <optional>
#include <vector>

#include "document.hpp"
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

}  // namespace velk::analysis
