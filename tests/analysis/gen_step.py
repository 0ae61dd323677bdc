#!/usr/bin/env python3
"""Writes step_table.inc, by mode matching (mpmath, 20 digits): the
low-frequency end correction d of a step between coaxial circular ducts of
radii a (the smaller) and b, alpha = a/b, over a; and the flanged pipe's
radiation at finite ka, {ka, 1 - |R|, l/a}.

At low frequency the flow through the step is potential flow; the step adds
the inertance rho d/(pi a^2), where (rho/2) (d/(pi a^2)) Q^2 is the kinetic
energy of the evanescent modes that the axial velocity v(r) in the opening
r < a excites on both sides, Q its volume flow.  In a duct of radius R the
modes J0(k_n r), k_n = j_n/R (j_n the zeros of J1), decay as exp(-k_n |z|):

    d/(pi a^2) = sum over both sides and n >= 1 of
                 <v, J0(k_n r)>^2 / (pi R^2 J0(j_n)^2 k_n Q^2),

<f, g> = 2 pi int_0^a f g r dr.  The true v makes this least (Kelvin's
minimum energy); a Ritz trial v = sum_m c_m (1 - r^2/a^2)^(m - 1/3),
m = 0..M-1, carries the flow's edge singularity at the re-entrant corner
(v ~ rho^(-1/3)), each projection in closed form (Sonine's integral):

    int_0^a (1 - r^2/a^2)^mu J0(k r) r dr = a^2 2^mu Gamma(mu + 1)
                                             J_(mu+1)(k a)/(k a)^(mu+1),

and the minimum is pi a^2/(q^T A^-1 q) over the quadratic form A and the
flows q.  Each side's sum runs over N modes plus the singular term's tail,
summed asymptotically.  With b infinite (alpha = 0) the wide side is a
half space, the flanged pipe: its sum becomes 2 pi int_0^inf vhat_m vhat_l
dk, in closed form (Weber and Schafheitlin's integral).  Converged to
about 3e-6 of d (N = 1000, M = 8 against N = 500, M = 6); alpha = 0 gives
0.82168, the flanged pipe's 0.8216 (A. N. Norris and I. C. Sheng, J. Sound
Vib. 135, 85-93 (1989)).

The flanged pipe at finite ka (a = 1) the same way: the pipe's modes decay
with kappa_n = sqrt(j_n^2 - k^2), the half space takes the pressure
i omega rho vhat(kappa)/gamma, gamma = sqrt(kappa^2 - k^2), i sqrt(k^2 -
kappa^2) below k (an outgoing wave in e^{i omega t}), so that its form is
2 pi int vhat_m vhat_l kappa/gamma dkappa: the static closed form plus the
change, integrated numerically (x = k sin t below k, x = k cosh u just
above).  The plane mode's pressure p0 at the opening then drives
p0 q = i omega rho A c, and Z = p0/Q = i omega rho/(q^T A^-1 q), R =
(Z/Zc - 1)/(Z/Zc + 1).  With M = 6 and N = 400 (about 1e-5 of l/a from
M = 4, N = 200); at ka = 0.001 it gives Z/Zc = (ka)^2/2 + 0.82169 i ka.

Run once (a few minutes):

    python3 gen_step.py > step_table.inc
"""
import mpmath as mp

mp.mp.dps = 20
ALPHA = [0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.85, 0.9, 0.93]
KA = [0.001, 0.01, 0.03, 0.1, 0.2, 0.3, 0.5, 0.7, 1.0, 1.5, 2.0, 3.0, 3.8]
J1_ZEROS = [mp.besseljzero(1, n) for n in range(1, 1001)]


def basis(m_count, a):
    """Exponents mu, weights 2 pi a^2 2^mu Gamma(mu + 1) and flows q of the trial functions."""
    mus = [mp.mpf(m) - mp.mpf(1) / 3 for m in range(m_count)]
    return mus, [2 * mp.pi * a * a * 2 ** mu * mp.gamma(mu + 1) for mu in mus], [mp.pi * a * a / (mu + 1) for mu in mus]


def add_duct(A, mus, weight, a, R, n_count, k=0):
    """A += the evanescent modes of a duct of radius R over the opening r < a."""
    m_count = len(mus)
    for j in J1_ZEROS[:n_count]:
        kappa = mp.sqrt((j / R) ** 2 - k * k)
        norm = mp.pi * R * R * mp.besselj(0, j) ** 2 * kappa
        p = [w * mp.besselj(mu + 1, j / R * a) / (j / R * a) ** (mu + 1) for w, mu in zip(weight, mus)]
        for i in range(m_count):
            for l in range(m_count):
                A[i, l] += p[i] * p[l] / norm
    # The tail beyond mode N of the most singular function: J_(mu+1)(x)^2
    # averaged to 1/(pi x), pi R^2 J0(j_n)^2 k_n to 2R, the modes pi/R apart.
    mu, x = mus[0], (J1_ZEROS[n_count - 1] + mp.pi / 2) * a / R
    A[0, 0] += weight[0] ** 2 / (2 * mp.pi * R) * R / (mp.pi * a) * x ** (-(2 * mu + 2)) / (2 * mu + 2)


def half_space_static(mus, weight, a, i, l):
    """2 pi int vhat_i vhat_l dkappa (Weber and Schafheitlin)."""
    mu, nu = mus[i], mus[l]
    ws = mp.gamma(mu + nu + 2) * mp.sqrt(mp.pi) / (
        2 ** (mu + nu + 2) * mp.gamma(nu + 1.5) * mp.gamma(mu + nu + 2.5) * mp.gamma(mu + 1.5))
    return weight[i] * weight[l] / (2 * mp.pi) / a * ws


def end_correction(alpha, m_count=8, n_count=1000):
    """d/a of the step from radius alpha into radius 1 (alpha = 0: a half space, radius 1)."""
    a = mp.mpf(alpha) if alpha > 0 else mp.mpf(1)
    mus, weight, q = basis(m_count, a)
    A = mp.zeros(m_count, m_count)
    for R in [a] + ([mp.mpf(1)] if alpha > 0 else []):
        add_duct(A, mus, weight, a, R, n_count)
    if alpha == 0:
        for i in range(m_count):
            for l in range(m_count):
                A[i, l] += half_space_static(mus, weight, a, i, l)
    c = mp.lu_solve(A, mp.matrix(q))
    return mp.pi * a * a / sum(qi * ci for qi, ci in zip(q, c)) / a


def flanged(ka, m_count=6, n_count=400):
    """1 - |R| and l/a of the flanged pipe of radius 1."""
    k, one = mp.mpf(ka), mp.mpf(1)
    mus, weight, q = basis(m_count, one)
    A = mp.zeros(m_count, m_count)
    add_duct(A, mus, weight, one, one, n_count, k)
    for i in range(m_count):
        for l in range(i, m_count):
            f = lambda x: (weight[i] * mp.besselj(mus[i] + 1, x) / x ** (mus[i] + 1) *
                           weight[l] * mp.besselj(mus[l] + 1, x) / x ** (mus[l] + 1) / (2 * mp.pi))
            below = mp.quad(lambda t: f(k * mp.sin(t)) * k * mp.sin(t), [0, mp.pi / 2])
            above = (mp.quad(lambda u: f(k * mp.cosh(u)) * k * mp.cosh(u), [0, mp.acosh(2)]) +
                     mp.quad(lambda x: f(x) * (x / mp.sqrt(x * x - k * k) - 1),
                             [2 * k, 2 * k + 1, 10 + 2 * k, 100, mp.inf]))
            A[i, l] += half_space_static(mus, weight, one, i, l) - mp.quad(f, [0, 2 * k]) - 1j * below + above
            A[l, i] = A[i, l]
    c = mp.lu_solve(A, mp.matrix(q))
    z = 1j * k * mp.pi / sum(qi * ci for qi, ci in zip(q, c))
    r = (z - 1) / (z + 1)
    return 1 - abs(r), -mp.arg(-r) / (2 * k)


print("// By mode matching, generated by gen_step.py: the low-frequency end correction")
print("// of a step between coaxial circular ducts, {alpha, d/a}, a the smaller radius,")
print("// alpha = a/b (alpha = 0: into a half space, the flanged pipe); the flanged")
print("// pipe's radiation, {ka, 1 - |R|, l/a}.")
print("constexpr double step_mode_matching[][2] = {")
for alpha in ALPHA:
    print("    {%r, %r}," % (alpha, float(end_correction(alpha))))
print("};")
print("constexpr double flanged_pipe[][3] = {")
for ka in KA:
    loss, l = flanged(ka)
    print("    {%r, %r, %r}," % (ka, float(loss), float(l)))
print("};")
