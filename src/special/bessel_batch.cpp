// J_n over arrays of arguments, bit for bit the values of besselj: the
// library's besselj and besselj10 over arrays.
//
// Method
//   Each argument is evaluated on its own (the recurrence is a serial chain
//   of dependent steps), but independent arguments run side by side: one
//   argument per lane of a vector (bessel_lanes.cpp), several vectors in
//   flight.  Lanes take the arguments with Im z not 0 and floor|z| >= 1 and
//   >= the order.  Where the start-index search makes no stop test (|z|^2 >
//   floor|z| + 201) it is 200 plain trial steps, the same for every lane;
//   where it does (|z| below about 14.7), it runs first, by the scalar
//   evaluation's own operations, four arguments side by side
//   (searched_starts), and the lanes start from its start index and seed.
//   The other arguments (|z| below 1, real z, very large |z|, non-finite z)
//   go to the scalar evaluation one by one.
//   The arguments are taken in chunks of 1024.  A chunk's lane arguments are
//   sorted (a counting sort) by the sign of Im z, by whether they lie on the
//   ray z = x(1 - i), and by start index, and taken in groups of the
//   kernel's width, of arguments whose searches all ran out or all tested
//   (the last group padded with a repeat of its last argument).  In a group:
//   - the trial recurrences run together, from c = 2(m0 + 1)/z (a group whose
//     searches tested takes their seeds instead, and makes its ray's table
//     at once where the previous group has not); each lane's seed gives its
//     w_{nstart-1} = 1/seed (both quotients the library's division, in
//     lanes);
//   - the backward recurrences run aligned on k, so that 2k is the same in
//     every lane: a lane whose start index lies below the group's largest
//     waits (keeps its state) until k = nstart - 1.  On the ray the two
//     quotients of 2k/z are one, and for even k it is twice that of k/2
//     (exact doubling), so half the divisions are left.  They come from a
//     table that the previous group's recurrence makes on the side (or, for
//     the first group, the trial steps);
//   - on the ray, in a group whose searches ran out, the members from row
//     cut = 12 sqrt(max |z|) + 8 up are not kept: they are far below the
//     normaliser's sum (J_k(z) falls off fast with k there, the sum grows
//     as e^{|Im z|}).  The recurrence bounds them instead (never below any
//     part of them, not finite once one is not).  The scalar evaluation
//     stops adding once every remaining term is below a quarter of the
//     spacing at both parts of the running sum, where each addition returns
//     the sum unchanged; the lanes add the rows below the cut and check the
//     same condition for the rows above it.  A lane that fails the check
//     takes the scalar evaluation: none on the benchmark grid; on the ray,
//     every argument from |z| of about 2021 on (its sequence overflows), and
//     now and then one where a part of the sum nearly cancels (x =
//     0x1.683da7716bc45p+3);
//   - otherwise the rotated sum runs over all members of each lane, up to its
//     own nstart; adding terms that the scalar evaluation leaves out gives
//     the same bits.  A group's rotated sum runs with the next group's
//     trial steps (it reads its rows from the cache slower than the adder
//     could add them; the trial steps read nothing; the AVX2 kernels, short
//     of registers for both, run one after the other).  On the ray, where an
//     a-priori bound of the members keeps them below 2^1023 (|z| up to about
//     950), the AVX-512 kernels add the sum's terms by multiply-adds, which
//     give the same bits there (bessel_lanes.cpp);
//   - the exponential and the normaliser's product are formed per lane with
//     the scalar operations, the quotients w_n/N in lanes.
//   Nothing is kept between calls; the work storage (rows for the largest
//   start index of the array) comes from the heap and is released before
//   returning; if it cannot be obtained, the chunk's arguments take the
//   scalar evaluation.
#include "special/bessel_batch.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "special/bessel_fast.hpp"
#include "velk/velk.hpp"

namespace velk::special {
namespace {

// Start indices above this take the scalar evaluation (|z| above about 2100).
constexpr std::int32_t kLaneMaxStart = kBesselStackMembers - 1;

// A lane argument of a chunk, 48 bytes (44 on 32-bit x86): the chunk's
// counting sort moves them twice, and the recurrences wait for those copies.
// The seed of an argument whose search tested is kept beside, at the
// argument's place in the chunk.  (Bit fields would pack it into 40, but
// their stores, each reading back the byte the others wrote, cost more than
// the copies save.)
struct LaneArg {
    cplx z;
    double r, t;           // the divisor's ratio and scale (see lanes::Group)
    std::uint32_t at;      // position in the chunk
    std::uint16_t nstart;  // below kBesselStackMembers
    unsigned char q1;      // 1 for Im z < 0, 3 for Im z > 0
    bool wide;             // |Im z| > |Re z|
    bool ray;              // narrow with r = -1: z = x(1 - i)
    bool seeded;           // the search tested (searched_starts): its seed beside
};
static_assert(sizeof(LaneArg) <= 48);
static_assert(kBesselStackMembers <= 0xffff);

// Orders evaluated per argument: {|n|} or {1, 0}; negate for (-1)^n J_{-n}
// with a negative odd n.
struct Orders {
    std::int32_t order[2];
    int count;
    bool negate;
};

// Whether an argument is the lanes': no (the scalar evaluation's), yes, or
// once its search (which tests) has given its start index and seed.
enum class Lanes { no, yes, after_search };

// The argument goes into out first, part by part, and is read from there:
// a copy assembled on the stack from its two parts and read back whole
// would wait for both stores (a stall of some 5 ns per argument).  For
// after_search, out is all set but its start index.
Lanes lane_argument(std::uint32_t at, double re, double im, double code, std::int32_t top_order,
                    LaneArg &out) {
    out.z.re = re;
    out.z.im = im;
    const cplx &z = out.z;
    if (!(z.im > 0.0 || z.im < 0.0)) return Lanes::no;  // real z or NaN
    // Where the search does not run out, search_runs_out leaves m0 = floor|z|
    // too, unless |z| is out of range.  Orders up to m0 take the same search
    // (it does not depend on the order there): the lanes need one for all.
    std::int32_t m0 = -1;
    const bool seeded = !search_runs_out(top_order, z, code, m0);
    if (m0 < 1 || m0 < top_order || m0 + 201 > kLaneMaxStart) return Lanes::no;
    const bool wide = std::fabs(z.im) > std::fabs(z.re);
    out.at = at;
    out.nstart = static_cast<std::uint16_t>(m0 + 201);  // where the search runs out
    out.seeded = seeded;
    out.wide = wide;
    out.r = wide ? z.re / z.im : z.im / z.re;
    out.t = wide ? z.im + z.re * out.r : z.re + z.im * out.r;
    out.q1 = z.im < 0.0 ? 1u : 3u;
    out.ray = !wide && out.r == -1.0;
    return seeded ? Lanes::after_search : Lanes::yes;
}

// The searches of arguments whose search tests (lane_argument's
// after_search), a few side by side: their start indices into them and
// their seeds into seeds, the arguments into args, or those whose search
// does not give one into rest (for the scalar evaluation).
void search_then_lanes(std::span<LaneArg> searching, std::int32_t top_order, std::size_t from,
                       std::vector<LaneArg> &args, cplx *seeds, std::vector<std::size_t> &rest) {
    constexpr std::size_t side = kSearchesSideBySide;
    for (std::size_t first = 0; first < searching.size(); first += side) {
        const std::size_t count = std::min(side, searching.size() - first);
        cplx z[side];
        SearchedStart found[side];
        for (std::size_t k = 0; k < count; ++k) z[k] = searching[first + k].z;
        searched_starts(top_order, z, count, found);
        for (std::size_t k = 0; k < count; ++k) {
            LaneArg &a = searching[first + k];
            if (!found[k].found || found[k].nstart > kLaneMaxStart) {
                rest.push_back(from + a.at);
                continue;
            }
            a.nstart = static_cast<std::uint16_t>(found[k].nstart);
            seeds[a.at] = found[k].seed;
            args.push_back(a);
        }
    }
}

// The first row of the work sequences that the lanes need not keep (see
// Group::cut).  On the ray J_k(z) falls off fast with k against the
// normaliser's sum, which grows as e^{|Im z|}: relative to it, members from
// about 10 sqrt|z| on are below 2^-60.  Rows from 12 sqrt|z| + 8 on are left
// out; a lane whose sum could change by them after all takes the scalar
// evaluation.  Off the ray, for a group whose search tested (its start
// indices lie below |z| + 201, and lanes::ray_cut does not bound them), and
// where the cut would not lie below every lane's start, every row is kept.
std::int32_t cut_row(const lanes::Group &g, const Orders &orders, bool seeded) {
    const std::int32_t keep = g.kmax + 1;
    if (!g.ray || seeded) return keep;
    std::int32_t cut = lanes::ray_cut(g.kmax);
    for (int j = 0; j < orders.count; ++j) cut = std::max(cut, orders.order[j] + 1);
    return cut < g.kmin - 1 ? cut : keep;
}

// Lane data and work storage start on a cache line: a vector that straddles
// two lines costs the recurrences (which load and store rows of vectors at
// every step) about a seventh of their time.  A row, width * 8 bytes, keeps
// the vectors of the widest kernels on whole lines.
constexpr std::size_t kLine = 64;

// One value by lane for a group, zero at first, on a cache line.
struct alignas(kLine) LaneRow {
    double v[lanes::kMaxWidth] = {};
    double &operator[](std::size_t l) { return v[l]; }
    double operator[](std::size_t l) const { return v[l]; }
    double *data() { return v; }
    const double *data() const { return v; }
};

// What the kernels read and write by lane, besides the work storage.
struct LaneRows {
    LaneRow z_re, z_im;      // the arguments
    LaneRow cre, cim;        // the trial coefficient c = 2(m0 + 1)/z
    LaneRow r, t, wide;      // the divisor's ratio, scale and branch (see Group)
    LaneRow nstart[2];       // start indices of this group and of the pending one, by parity
    LaneRow next_t;          // the next group's scales, for its quotient table
    LaneRow last_re, last_im;  // the seeds, then w_{nstart-1} = 1/seed
    LaneRow sr, si;          // the pending group's rotated sums
    LaneRow bound;           // its bound of the rows not kept
    LaneRow norm_re, norm_im;  // its normalisers N
    LaneRow v_re, v_im;      // w_n / N
    LaneRow one, zero;       // constants of the divisions
    LaneRows() { std::fill(one.v, one.v + lanes::kMaxWidth, 1.0); }
};

constexpr std::align_val_t kWorkAlignment{kLine};

struct AlignedDelete {
    void operator()(double *p) const { ::operator delete[](p, kWorkAlignment); }
};
using AlignedDoubles = std::unique_ptr<double[], AlignedDelete>;

// The work storage of the lanes, for start indices below rows(): the work
// sequences (row k holds member k of every lane, at k * width + lane) and
// the ray's two quotient tables (a group's own, and the next group's, which
// its recurrence makes), each on a cache line and left unset.
class WorkRows {
public:
    // Storage for `rows` rows of `width` lanes; false, and none, where it
    // cannot be obtained.
    bool obtain(std::size_t rows, std::size_t width) {
        for (AlignedDoubles *b : {&w_re_, &w_im_, &quot_[0], &quot_[1]}) {
            b->reset(static_cast<double *>(
                ::operator new[](rows * width * sizeof(double), kWorkAlignment, std::nothrow)));
            if (!*b) {
                *this = WorkRows{};
                return false;
            }
        }
        rows_ = rows;
        return true;
    }
    std::size_t rows() const { return rows_; }
    double *w_re() const { return w_re_.get(); }
    double *w_im() const { return w_im_.get(); }
    double *quot(unsigned which) const { return quot_[which].get(); }

private:
    AlignedDoubles w_re_, w_im_, quot_[2];
    std::size_t rows_ = 0;
};

// A group whose rows are made and whose sums are not formed yet: its rotated
// sum runs with the next group's trial steps.
class PendingGroup {
public:
    void hold(const lanes::Group &group, const LaneArg *const *lane_args, std::size_t width,
              std::size_t count) {
        group_ = group;
        std::copy(lane_args, lane_args + width, args_);
        count_ = count;
        held_ = true;
    }
    bool held() const { return held_; }
    const lanes::Group &group() const { return group_; }
    // The argument of lane l; nullptr for a lane that pads the group.
    const LaneArg *argument(std::size_t l) const { return l < count_ ? args_[l] : nullptr; }

private:
    lanes::Group group_{};
    const LaneArg *args_[lanes::kMaxWidth] = {};
    std::size_t count_ = 0;  // lanes that are not padding
    bool held_ = false;
};

// Where a chunk's lane arguments are: their positions in the caller's array
// and the seeds of those whose search tested.
struct Chunk {
    std::size_t from;   // position of the chunk's first argument
    const cplx *seeds;  // by position in the chunk
    std::size_t index(const LaneArg &a) const { return from + a.at; }
    cplx seed(const LaneArg &a) const { return seeds[a.at]; }
};

// The rest of a pending group, once its sums (sr, si) are formed:
// N = (sum + w_0) e^{+-iz} by lane, a lane whose rows from the cut on could
// have changed its sum to the scalar evaluation, and w_n/N.
template <class Sink, class Scalar>
void finish(const PendingGroup &p, const Chunk &chunk, LaneRows &rows, const WorkRows &work,
            const Orders &orders, const lanes::Kernels &kernels, Sink &sink, Scalar &scalar) {
    const std::size_t width = kernels.width;
    const lanes::Group &grp = p.group();
    bool done[lanes::kMaxWidth];
    for (std::size_t l = 0; l < width; ++l) {
        const LaneArg *a = p.argument(l);
        done[l] = a == nullptr;
        if (!done[l] && grp.cut <= grp.kmax) {
            // The members from the cut on would not change the sum: each is
            // below a quarter of the spacing at both of its parts.
            const double lr = quarter_spacing(rows.sr[l]), li = quarter_spacing(rows.si[l]);
            if (!(2.0 * rows.bound[l] < (lr < li ? lr : li))) {
                scalar(chunk.index(*a));
                done[l] = true;
            }
        }
        if (done[l]) {  // padding, or taken by the scalar evaluation
            rows.norm_re[l] = 1.0;
            rows.norm_im[l] = 0.0;
            continue;
        }
        const cplx z = a->z;
        const cplx e = normaliser_exp(z);  // Im z is not zero in the lanes
        const cplx w0{work.w_re()[l], work.w_im()[l]};
        const cplx norm = (cplx{rows.sr[l], rows.si[l]} + w0) * e;
        rows.norm_re[l] = norm.re;
        rows.norm_im[l] = norm.im;
    }
    for (int j = 0; j < orders.count; ++j) {
        const std::size_t row = static_cast<std::size_t>(orders.order[j]) * width;
        kernels.divide(work.w_re() + row, work.w_im() + row, rows.norm_re.data(),
                       rows.norm_im.data(), rows.v_re.data(), rows.v_im.data());  // w_n / N
        for (std::size_t l = 0; l < width; ++l)
            if (!done[l]) {
                const double re = rows.v_re[l], im = rows.v_im[l];
                sink(chunk.index(*p.argument(l)), j,
                     orders.negate ? cplx{-re, -im} : cplx{re, im});
            }
    }
}

// The lanes' evaluation of a sorted list of arguments; sink(index, j, value)
// receives order j of the argument at position index.
template <class Sink, class Scalar>
void run_lanes(std::span<const LaneArg> args, const Chunk &chunk, const Orders &orders,
               Sink &sink, Scalar &scalar, const lanes::Kernels &kernels, const WorkRows &work) {
    const std::size_t width = kernels.width;
    LaneRows rows;
    double *const w_re = work.w_re(), *const w_im = work.w_im();
    // A group: up to width arguments of the same kind (sign of Im z, ray,
    // seeded).
    auto group_end = [&](std::size_t first) {
        std::size_t end = first + 1;
        while (end < args.size() && end - first < width && args[end].q1 == args[first].q1 &&
               args[end].ray == args[first].ray && args[end].seeded == args[first].seeded)
            ++end;
        return end;
    };
    // The argument of lane l of the group [first, end): the last one repeated
    // as padding.
    auto lane_of = [&](std::size_t first, std::size_t end, std::size_t l) {
        return &args[first + (l < end - first ? l : end - first - 1)];
    };
    std::int32_t ready = 0;  // entries of this group's table made ahead
    unsigned parity = 0;     // which table and which row of start indices
    PendingGroup pending;
    for (std::size_t first = 0, end = args.empty() ? 0 : group_end(0); first < args.size();
         parity ^= 1u) {
        const LaneArg *g[lanes::kMaxWidth];
        for (std::size_t l = 0; l < width; ++l) g[l] = lane_of(first, end, l);

        lanes::Group grp{};
        grp.kmax = 0;
        grp.kmin = std::numeric_limits<std::int32_t>::max();
        for (std::size_t l = 0; l < width; ++l) {
            rows.cre[l] = 2.0 * static_cast<double>(g[l]->nstart - 200);  // 2(m0 + 1)
            rows.z_re[l] = g[l]->z.re;
            rows.z_im[l] = g[l]->z.im;
            rows.r[l] = g[l]->r;
            rows.t[l] = g[l]->t;
            rows.wide[l] = g[l]->wide ? 1.0 : 0.0;
            rows.nstart[parity][l] = static_cast<double>(g[l]->nstart);
            grp.kmax = std::max<std::int32_t>(grp.kmax, g[l]->nstart);
            grp.kmin = std::min<std::int32_t>(grp.kmin, g[l]->nstart);
        }
        grp.cre = rows.cre.data();
        grp.cim = rows.cim.data();
        grp.r = rows.r.data();
        grp.t = rows.t.data();
        grp.wide = rows.wide.data();
        grp.nstart = rows.nstart[parity].data();
        grp.last_re = rows.last_re.data();
        grp.last_im = rows.last_im.data();
        grp.ray = g[0]->ray;
        grp.quot = work.quot(parity);
        grp.q1 = g[0]->q1;
        grp.bound = rows.bound.data();
        const bool seeded = g[0]->seeded;
        grp.cut = cut_row(grp, orders, seeded);
        grp.table_ready = grp.ray ? ready : 0;
        const std::size_t next = end, next_end = next < args.size() ? group_end(next) : next;
        ready = 0;
        if (grp.ray && next < args.size() && args[next].ray) {
            std::int32_t next_kmax = 0;
            for (std::size_t l = 0; l < width; ++l) {
                const LaneArg *a = lane_of(next, next_end, l);
                rows.next_t[l] = a->t;
                next_kmax = std::max<std::int32_t>(next_kmax, a->nstart);
            }
            grp.next_t = rows.next_t.data();
            grp.next_quot = work.quot(parity ^ 1u);
            grp.next_entries = lanes::table_entries(next_kmax);
            ready = grp.next_entries;
        }

        if (seeded) {
            // The seeds of the searches made beforehand; the table, where the
            // previous group has not made it, at once.
            for (std::size_t l = 0; l < width; ++l) {
                const cplx seed = chunk.seed(*g[l]);
                rows.last_re[l] = seed.re;
                rows.last_im[l] = seed.im;
            }
            const std::int32_t entries = lanes::table_entries(grp.kmax);
            if (grp.ray && grp.table_ready < entries) {
                kernels.quotients(grp.t, grp.quot, entries);
                grp.table_ready = entries;
            }
            if (pending.held()) {
                kernels.rotated_sum(pending.group(), w_re, w_im, rows.sr.data(), rows.si.data());
                finish(pending, chunk, rows, work, orders, kernels, sink, scalar);
            }
        } else {
            kernels.divide(rows.cre.data(), rows.zero.data(), rows.z_re.data(),
                           rows.z_im.data(), rows.cre.data(), rows.cim.data());  // c = 2(m0 + 1)/z
            if (pending.held()) {
                // The seeds, for now, with the previous group's sums.
                kernels.trial_sum(grp, pending.group(), w_re, w_im, rows.last_re.data(),
                                  rows.last_im.data(), rows.sr.data(), rows.si.data());
                finish(pending, chunk, rows, work, orders, kernels, sink, scalar);
            } else {
                kernels.trial(grp, rows.last_re.data(), rows.last_im.data());
            }
        }
        kernels.divide(rows.one.data(), rows.zero.data(), rows.last_re.data(),
                       rows.last_im.data(), rows.last_re.data(),
                       rows.last_im.data());  // 1/seed
        grp.sum_fused = lanes::members_below_half_range(grp, width);
        kernels.recurrence(grp, w_re, w_im);
        // Each lane's first two members: w_nstart = 0, w_{nstart-1} = 1/seed.
        for (std::size_t l = 0; l < width && grp.cut > grp.kmax; ++l) {
            const std::size_t top = static_cast<std::size_t>(g[l]->nstart) * width + l;
            w_re[top] = 0.0;
            w_im[top] = 0.0;
            w_re[top - width] = rows.last_re[l];
            w_im[top - width] = rows.last_im[l];
        }
        pending.hold(grp, g, width, end - first);
        first = next;
        end = next_end;
    }
    if (pending.held()) {
        kernels.rotated_sum(pending.group(), w_re, w_im, rows.sr.data(), rows.si.data());
        finish(pending, chunk, rows, work, orders, kernels, sink, scalar);
    }
}

// Lane arguments by kind (the sign of Im z, then the ray first) and start
// index: their sort key, below kKeys.  Whether the search ran out is not in
// the key: the start indices of those that tested lie below |z| + 201 <
// 216, those of the others from floor|z| + 201 >= 215 on, and a group does
// not mix the two (run_lanes), so they seldom share a key, and the counters
// of a chunk span one kind's start indices.
constexpr std::size_t kStarts = kLaneMaxStart + 1;
constexpr std::size_t kKeys = 4 * kStarts;
std::size_t sort_key(const LaneArg &a) {
    const std::size_t kind = (a.q1 == 1u ? 0u : 2u) + (a.ray ? 0u : 1u);
    return kind * kStarts + static_cast<std::size_t>(a.nstart);
}

// args into sorted (of the same length) by sort_key, keeping their order
// within a key: a counting sort, linear in the number of arguments.  place
// has kKeys + 1 counters; only those of the keys between the smallest and
// the largest present are set and read.
void sort_lane_arguments(std::span<const LaneArg> args, std::span<LaneArg> sorted,
                         std::vector<std::uint32_t> &place) {
    if (args.empty()) return;
    std::size_t lo = kKeys, hi = 0;
    for (const LaneArg &a : args) {
        lo = std::min(lo, sort_key(a));
        hi = std::max(hi, sort_key(a) + 1);
    }
    std::fill(place.begin() + static_cast<std::ptrdiff_t>(lo),
              place.begin() + static_cast<std::ptrdiff_t>(hi) + 1, 0u);
    for (const LaneArg &a : args) ++place[sort_key(a) + 1];  // counts
    for (std::size_t b = lo + 1; b <= hi; ++b) place[b] += place[b - 1];  // first places
    for (const LaneArg &a : args) sorted[place[sort_key(a)]++] = a;
}

// The batch: lanes where they serve, `scalar(k)` for the rest.  The
// arguments are taken a chunk at a time, so that the bookkeeping stays small
// and in cache whatever the length of the array.
template <class Sink, class Scalar>
void evaluate(std::span<const complex> z, const Orders &orders, Sink sink,
              const lanes::Kernels &kernels, Scalar scalar) {
    constexpr std::size_t kChunk = 1024;
    const std::int32_t top = orders.order[0] > orders.order[orders.count - 1]
                                 ? orders.order[0]
                                 : orders.order[orders.count - 1];
    const std::size_t chunk = z.size() < kChunk ? z.size() : kChunk;
    std::vector<LaneArg> args, sorted(chunk), searching;
    args.reserve(chunk);
    searching.reserve(chunk);
    std::vector<cplx> seeds(chunk);
    std::vector<double> codes(chunk);
    std::vector<std::size_t> rest;
    std::vector<std::uint32_t> place(kKeys + 1);
    // One work storage serves every chunk of a long array: its rows bound the
    // start index of every lane argument, floor|z| + 201 <= floor(|Re z| +
    // |Im z|) + 201, with a row to spare for the rounding of that sum.
    // Storage grown chunk by chunk would come fresh from the system each
    // time, page by page (some 2 ms over the benchmark array).
    constexpr std::size_t kRowsMax = static_cast<std::size_t>(kLaneMaxStart) + 1;
    std::size_t planned = 0;
    if (z.size() > chunk) {
        double reach = 0.0;
        for (const complex &v : z) {
            const double s = std::fabs(v.real()) + std::fabs(v.imag());
            if (s > reach) reach = s;
        }
        planned = reach < static_cast<double>(kRowsMax) ? static_cast<std::size_t>(reach) + 203
                                                        : kRowsMax;
        planned = std::min(planned, kRowsMax);
    }
    WorkRows work;
    for (std::size_t from = 0; from < z.size(); from += chunk) {
        const std::size_t to = z.size() - from < chunk ? z.size() : from + chunk;
        args.clear();
        searching.clear();
        rest.clear();
        // The decisions of search_runs_out from the bracket of |z|, in lanes
        // (a std::complex<double> array is an array of its parts).
        kernels.runs_out_codes(reinterpret_cast<const double *>(z.data() + from), to - from,
                               codes.data());
        for (std::size_t k = from; k < to; ++k) {
            // Made in place: a copy read back at once from the stores that
            // made it waits for them.
            LaneArg &a = args.emplace_back();
            const auto at = static_cast<std::uint32_t>(k - from);
            switch (lane_argument(at, z[k].real(), z[k].imag(), codes[at], top, a)) {
                case Lanes::yes: break;
                case Lanes::after_search: searching.push_back(a); args.pop_back(); break;
                case Lanes::no: args.pop_back(); rest.push_back(k); break;
            }
        }
        search_then_lanes(searching, top, from, args, seeds.data(), rest);
        std::int32_t kmax = 0;
        for (const LaneArg &a : args) kmax = std::max(kmax, static_cast<std::int32_t>(a.nstart));
        const std::size_t rows = static_cast<std::size_t>(kmax) + 1;
        if (!args.empty() && rows > work.rows())
            work.obtain(std::min(std::max(rows, planned), kRowsMax), kernels.width);
        const Chunk in_chunk{from, seeds.data()};
        if (!args.empty() && work.rows() == 0) {
            for (const LaneArg &a : args) scalar(in_chunk.index(a));
        } else if (!args.empty()) {
            // Arrays in order of |z| (a sweep) come in order: no sort.
            bool in_key_order = true;
            for (std::size_t k = 1; k < args.size() && in_key_order; ++k)
                in_key_order = sort_key(args[k - 1]) <= sort_key(args[k]);
            std::span<const LaneArg> in_order(args);
            if (!in_key_order) {
                sort_lane_arguments(args, std::span(sorted.data(), args.size()), place);
                in_order = std::span<const LaneArg>(sorted.data(), args.size());
            }
            run_lanes(in_order, in_chunk, orders, sink, scalar, kernels, work);
        }
        for (std::size_t k : rest) scalar(k);
    }
}

// sink(k, j1, v) receives J_1 (j1 true) or J_0 of z[k].
template <class PairSink>
void pairs_batch(std::span<const complex> z, PairSink sink, const lanes::Kernels &kernels) {
    const Orders orders{{1, 0}, 2, false};
    evaluate(
        z, orders, [&](std::size_t k, int j, cplx v) { sink(k, j == 0, v); }, kernels,
        [&](std::size_t k) {
            const BesselPair p = besselj10(z[k]);
            sink(k, true, from_std(p.j1));
            sink(k, false, from_std(p.j0));
        });
}

void require_length(std::size_t want, std::size_t got, const char *what) {
    if (want != got)
        throw std::invalid_argument(std::string("velk: ") + what + " differs in length from z");
}

}  // namespace

void besselj_batch(std::int32_t n, std::span<const complex> z, std::span<complex> out,
                   const lanes::Kernels &kernels) {
    if (n == std::numeric_limits<std::int32_t>::min()) {
        for (std::size_t k = 0; k < z.size(); ++k) out[k] = besselj(n, z[k]);
        return;
    }
    const Orders orders{{n < 0 ? -n : n, 0}, 1, n < 0 && (n & 1) != 0};
    evaluate(
        z, orders, [&](std::size_t k, int, cplx v) { out[k] = to_std(v); }, kernels,
        [&](std::size_t k) { out[k] = besselj(n, z[k]); });
}

void besselj10_batch(std::span<const complex> z, std::span<complex> j1, std::span<complex> j0,
                     const lanes::Kernels &kernels) {
    pairs_batch(
        z, [&](std::size_t k, bool first, cplx v) { (first ? j1 : j0)[k] = to_std(v); },
        kernels);
}

void besselj10_batch(std::span<const complex> z, std::span<BesselPair> out,
                     const lanes::Kernels &kernels) {
    pairs_batch(
        z, [&](std::size_t k, bool j1, cplx v) { (j1 ? out[k].j1 : out[k].j0) = to_std(v); },
        kernels);
}

}  // namespace velk::special

namespace velk {

void besselj(std::int32_t n, std::span<const complex> z, std::span<complex> out) {
    special::require_length(z.size(), out.size(), "out");
    special::besselj_batch(n, z, out, special::lanes::best());
}

void besselj10(std::span<const complex> z, std::span<complex> j1, std::span<complex> j0) {
    special::require_length(z.size(), j1.size(), "j1");
    special::require_length(z.size(), j0.size(), "j0");
    special::besselj10_batch(z, j1, j0, special::lanes::best());
}

}  // namespace velk
