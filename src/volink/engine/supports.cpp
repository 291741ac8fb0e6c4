#include "volink/engine/supports.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Set unions of the search are kept as plain lists without duplicates. The search is a
// pure function of (member, visited), so its results are memoised: without that, a
// densely bounded group would walk every simple path of its graph.
class SupportSearch {
  public:
    SupportSearch(const BoundTable& upper, const BoundTable& applied, int n)
        : upper_(upper), applied_(applied), n_(n) {}

    // Set lists include the empty set, as the recursion needs it for unions.
    const std::vector<MemberSet>* Supports(int k, MemberSet visited) {
        const unsigned key = (static_cast<unsigned>(k) << kMaxGroup) | visited;
        if (auto it = memo_.find(key); it != memo_.end()) return &it->second;
        if (overBudget_) return nullptr;

        const MemberSet forced = Forced(k);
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
            std::unordered_set<MemberSet> seenSets;
            for (MemberSet s : c) {
                const auto u = static_cast<MemberSet>(s | forced);
                if (seenSets.insert(u).second) result.push_back(u);
            }
        } else {
            result.push_back(forced);
        }
        result.push_back(0);
        work_ += result.size();
        if (work_ > kWorkBudget) overBudget_ = true;
        return &memo_.emplace(key, std::move(result)).first->second;
    }

  private:
    static constexpr std::size_t kWorkBudget = 2'000'000;

    MemberSet Forced(int k) const {
        unsigned s = 1u << k;
        for (int m = 0; m < n_; ++m) {
            if (m != k && IsFinite(upper_[m][k])) s |= 1u << m;
        }
        return static_cast<MemberSet>(s);
    }

    std::vector<MemberSet> CrossUnion(const std::vector<MemberSet>& r,
                                      const std::vector<MemberSet>& c) {
        std::vector<MemberSet> out;
        std::unordered_set<MemberSet> seenSets;
        for (MemberSet a : r) {
            for (MemberSet b : c) {
                const auto u = static_cast<MemberSet>(a | b);
                if (seenSets.insert(u).second) out.push_back(u);
            }
        }
        work_ += r.size() * c.size();
        if (work_ > kWorkBudget) overBudget_ = true;
        return out;
    }

    const BoundTable& upper_;
    const BoundTable& applied_;
    int n_;
    std::unordered_map<unsigned, std::vector<MemberSet>> memo_;
    std::size_t work_ = 0;
    bool overBudget_ = false;
};

}  // namespace

std::optional<std::vector<MemberSet>> CandidateSupports(const BoundTable& upper,
                                                        const BoundTable& applied, int n,
                                                        int first) {
    SupportSearch search(upper, applied, n);
    const std::vector<MemberSet>* all = search.Supports(first, 0);
    if (all == nullptr) return std::nullopt;
    std::vector<MemberSet> sets;
    for (MemberSet s : *all) {
        if (s != 0) sets.push_back(s);
    }
    return sets;
}

}  // namespace engine
