#include "volink/engine/supports.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine {
namespace {

// Set unions of the search are kept as plain lists without duplicates. The search is a
// pure function of (member, visited), so its results are memoised: without that, a
// densely bounded group would walk every simple path of its graph.
class SupportSearch {
  public:
    SupportSearch(const BoundTable& upper, const BoundTable& applied, int n, long& work)
        : applied_(applied), n_(n), work_(work), mark_(std::size_t{1} << kMaxGroup, 0) {
        // Forced(k): k and every member m with w_k / w_m bounded, so w_m > 0 when w_k is.
        for (int k = 0; k < n; ++k) {
            unsigned f = 1u << k;
            for (int m = 0; m < n; ++m) {
                if (m != k && IsFinite(upper[m][k])) f |= 1u << m;
            }
            forced_[k] = static_cast<MemberSet>(f);
        }
    }

    // Set lists include the empty set, as the recursion needs it for unions.
    const std::vector<MemberSet>* Supports(int k, MemberSet visited) {
        const unsigned key = (static_cast<unsigned>(k) << kMaxGroup) | visited;
        if (auto it = memo_.find(key); it != memo_.end()) return &it->second;
        Spend(1);
        if (overBudget_) return nullptr;

        const MemberSet forced = forced_[k];
        const MemberSet seen = static_cast<MemberSet>(visited | (1u << k));
        std::vector<MemberSet> c;
        bool any = false;
        if (forced != AllMembers(n_)) {
            for (int m = 0; m < n_; ++m) {
                if (Contains(seen, m)) continue;
                if (!IsFinite(applied_[m][k]) && !IsFinite(applied_[k][m])) continue;
                const std::vector<MemberSet>* r = Supports(m, seen);
                if (r == nullptr) return nullptr;
                if (!any) {
                    c = *r;
                    any = true;
                } else {
                    c = CrossUnion(*r, c);
                    if (overBudget_) return nullptr;
                }
            }
        }
        // Either every union grows by the forced set, or a member without unvisited
        // neighbours (or forced onto the whole group) offers its forced set alone.
        std::vector<MemberSet> result;
        if (any) {
            for (MemberSet s : c)
                Keep(static_cast<MemberSet>(s | forced), result);
            Unmark(result);
        } else {
            result.push_back(forced);
        }
        result.push_back(0);
        Spend(static_cast<long>(result.size()));
        return &memo_.emplace(key, std::move(result)).first->second;
    }

  private:
    void Spend(long units) {
        work_ -= units;
        if (work_ < 0) overBudget_ = true;
    }

    // Appends u unless it is marked already; Unmark clears the marks of a finished list.
    void Keep(MemberSet u, std::vector<MemberSet>& out) {
        if (mark_[u]) return;
        mark_[u] = 1;
        out.push_back(u);
    }
    void Unmark(const std::vector<MemberSet>& list) {
        for (MemberSet u : list)
            mark_[u] = 0;
    }

    std::vector<MemberSet> CrossUnion(const std::vector<MemberSet>& r,
                                      const std::vector<MemberSet>& c) {
        std::vector<MemberSet> out;
        for (MemberSet a : r) {
            for (MemberSet b : c)
                Keep(static_cast<MemberSet>(a | b), out);
        }
        Unmark(out);
        Spend(static_cast<long>(r.size() * c.size()));
        return out;
    }

    const BoundTable& applied_;
    int n_;
    std::unordered_map<unsigned, std::vector<MemberSet>> memo_;
    long& work_;
    bool overBudget_ = false;
    std::array<MemberSet, kMaxGroup> forced_{};
    std::vector<std::uint8_t> mark_;  // one flag per member set
};

}  // namespace

std::optional<std::vector<MemberSet>> CandidateSupports(const BoundTable& upper,
                                                        const BoundTable& applied, int n, int first,
                                                        long& work) {
    SupportSearch search(upper, applied, n, work);
    const std::vector<MemberSet>* all = search.Supports(first, 0);
    if (all == nullptr) return std::nullopt;
    std::vector<MemberSet> sets;
    for (MemberSet s : *all) {
        if (s != 0) sets.push_back(s);
    }
    return sets;
}

}  // namespace engine
