#include "exact_region.h"

#include <algorithm>
#include <stdexcept>

namespace engine::testing {
namespace {

// The exact values of the bounds applied in order, each raised to the exact implied lower
// bound of its ratio at that moment; `closure[a][b]` ends as the bound on w_a / w_b (0
// where unbounded).
RationalVector ExactValues(int n, const std::vector<Applied>& applied,
                           std::vector<RationalVector>& closure) {
    closure.assign(n, RationalVector(n));
    RationalVector values;
    for (const Applied& a : applied) {
        const int i = a.i - 1;
        const int j = a.j - 1;
        Rational v = Exact(a.v);
        if (sgn(closure[j][i]) > 0) v = std::max(v, Rational(1 / closure[j][i]));
        // Chains r -> i -> j -> c: w_r / w_c <= closure[r][i] * v * closure[j][c].
        const auto through = [&](int r, int x) { return r == x ? Rational(1) : closure[r][x]; };
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                if (r == c) continue;
                const Rational head = through(r, i);
                const Rational tail = through(j, c);
                if (sgn(head) == 0 || sgn(tail) == 0) continue;
                const Rational chain = head * v * tail;
                if (sgn(closure[r][c]) == 0 || chain < closure[r][c]) closure[r][c] = chain;
            }
        }
        values.push_back(v);
    }
    return values;
}

mpz_class ExactQuotient(const mpz_class& num, const mpz_class& den) {
    if (!mpz_divisible_p(num.get_mpz_t(), den.get_mpz_t()))
        throw std::logic_error("a fraction-free pivot did not divide exactly");
    mpz_class q;
    mpz_divexact(q.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    return q;
}

// c * scale, integer in every entry, scale > 0 the least common denominator.
std::vector<mpz_class> Integers(const RationalVector& c, mpz_class& scale) {
    scale = 1;
    for (const Rational& x : c)
        mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), x.get_den_mpz_t());
    std::vector<mpz_class> out;
    for (const Rational& x : c)
        out.push_back(x.get_num() * (scale / x.get_den()));
    return out;
}

}  // namespace

ExactRegion::ExactRegion(int n, const std::vector<Applied>& bounds)
    : n_(n), m_(static_cast<int>(bounds.size()) + 1) {
    std::vector<RationalVector> closure;
    const RationalVector values = ExactValues(n, bounds, closure);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i == j || sgn(closure[i][j]) <= 0 || sgn(closure[j][i]) <= 0) continue;
            const Rational width = closure[i][j] * closure[j][i] - 1;
            thin_ = thin_ || (width > Rational(1e-14) && width < Rational(1e-6));
        }
    }
    a_.assign(m_, std::vector<mpz_class>(n_));
    b_.assign(m_, 0);
    for (std::size_t r = 0; r < bounds.size(); ++r) {
        // w_i - v w_j <= 0 times the denominator of v.
        a_[r][bounds[r].i - 1] += values[r].get_den();
        a_[r][bounds[r].j - 1] -= values[r].get_num();
    }
    for (int k = 0; k < n_; ++k)
        a_[m_ - 1][k] = 1;
    b_[m_ - 1] = 1;
    for (int r = 0; r < m_; ++r)
        basic_.push_back(n_ + r);
    for (int k = 0; k < n_; ++k)
        nonbasic_.push_back(k);
}

void ExactRegion::Pivot(int leave, int enter) {
    const mpz_class p = a_[leave][enter];
    const std::vector<mpz_class>& pr = a_[leave];
    for (int r = 0; r < m_; ++r) {
        if (r == leave) continue;
        std::vector<mpz_class>& row = a_[r];
        const mpz_class f = row[enter];
        for (int k = 0; k < n_; ++k) {
            if (k != enter) row[k] = ExactQuotient(row[k] * p - f * pr[k], d_);
        }
        b_[r] = ExactQuotient(b_[r] * p - f * b_[leave], d_);
        row[enter] = -f;
    }
    a_[leave][enter] = d_;
    d_ = p;
    std::swap(basic_[leave], nonbasic_[enter]);
}

Rational ExactRegion::MaximumOfNonNegative(const RationalVector& c) {
    mpz_class scale;
    const std::vector<mpz_class> cost = Integers(c, scale);
    const auto costOf = [&](int id) { return id < n_ ? cost[id] : mpz_class(0); };
    for (;;) {
        // d times the reduced cost of each non-basic variable; Bland's rule picks the
        // smallest id among the improving ones.
        int enter = -1;
        for (int k = 0; k < n_; ++k) {
            mpz_class reduced = costOf(nonbasic_[k]) * d_;
            for (int r = 0; r < m_; ++r) {
                if (basic_[r] < n_ && sgn(cost[basic_[r]]) != 0)
                    reduced -= cost[basic_[r]] * a_[r][k];
            }
            if (sgn(reduced) > 0 && (enter < 0 || nonbasic_[k] < nonbasic_[enter])) enter = k;
        }
        if (enter < 0) break;
        // The smallest ratio b / a over rows with a > 0, ties to the smallest basic id.
        int leave = -1;
        for (int r = 0; r < m_; ++r) {
            if (sgn(a_[r][enter]) <= 0) continue;
            if (leave < 0) {
                leave = r;
                continue;
            }
            const int order = cmp(b_[r] * a_[leave][enter], b_[leave] * a_[r][enter]);
            if (order < 0 || (order == 0 && basic_[r] < basic_[leave])) leave = r;
        }
        if (leave < 0) throw std::logic_error("unbounded: the sum row bounds every weight");
        Pivot(leave, enter);
    }
    mpz_class value = 0;
    for (int r = 0; r < m_; ++r) {
        if (basic_[r] < n_) value += cost[basic_[r]] * b_[r];
    }
    Rational result(value, d_ * scale);
    result.canonicalize();
    return result;
}

// On sum w = 1, c . w = low + (c - low) . w with c - low >= 0.
Rational ExactRegion::Maximum(const RationalVector& c) {
    const Rational low = *std::min_element(c.begin(), c.end());
    RationalVector shifted(c.size());
    bool any = false;
    for (std::size_t k = 0; k < c.size(); ++k) {
        shifted[k] = c[k] - low;
        any = any || sgn(shifted[k]) != 0;
    }
    return any ? Rational(low + MaximumOfNonNegative(shifted)) : low;
}

Rational ExactRegion::Minimum(const RationalVector& c) {
    RationalVector negated(c.size());
    for (std::size_t k = 0; k < c.size(); ++k)
        negated[k] = -c[k];
    return -Maximum(negated);
}

}  // namespace engine::testing
