// runs_out_code, written once for the two places that compile it: the
// scalar search (bessel_common.hpp, namespace velk::special) and the lanes'
// kernel (bessel_lanes.cpp, inside the namespace of each instruction set,
// whose vector operations must be compiled for that set).  No include guard:
// each includes it once inside its own namespace, as Highway's -inl headers
// are included.  Needs qnan (frame/numeric.hpp).
//
// The bracket of |z| from which search_runs_out decides mostly without |z|
// itself (bessel_fast.cpp says why it holds): with s = Re^2 + Im^2 in [1,
// 1e18], e = sqrt(s), lo = e (1 - 2^-46), hi = e (1 + 2^-46) and f =
// floor(lo) = floor(hi), the search runs out for every order up to m0 = f
// where lo^2 >= f + 201, and does not where hi^2 <= f + 201.  The code is f
// in the first case, -1 - f in the second, NaN where the bracket does not
// decide (search_runs_out_plain does then).  For one argument (T double,
// ScalarOps) or a vector of them (bessel_lanes.cpp's kernel, the same
// operations in each lane).  An s outside the range is replaced by 1 before
// its root, so that no operation raises a flag for it.
template <class T, class Ops>
T runs_out_code(T re, T im, const Ops &op) {
    const T s = re * re + im * im;
    const auto in_range = op.both(op.le(op.set(1.0), s), op.le(s, op.set(1e18)));
    const T e = op.sqrt(op.select(in_range, s, op.set(1.0)));
    const T lo = e * op.set(1.0 - 0x1p-46), hi = e * op.set(1.0 + 0x1p-46);
    const T f = op.floor(lo);
    const T limit = f + op.set(201.0);
    const auto decided = op.both(in_range, op.eq(f, op.floor(hi)));
    T code = op.set(qnan);
    code = op.select(op.both(decided, op.le(hi * hi, limit)), op.set(-1.0) - f, code);
    return op.select(op.both(decided, op.le(limit, lo * lo)), f, code);
}
