/*
 * Finds vertices of the weight region by following bounds that hold with equality. Build grows a
 * tree from member j, where each node fixes one more member's weight relative to the root's 1.
 * Select then picks nodes that together cover the support once, and scales their values to sum 1.
 * Both draw on the caller's node table and work counter, and Select needs a tree that Build
 * completed.
 */
#include "volink/engine/chain_generation.h"

#include <array>
#include <bit>
#include <cstdint>

namespace engine {
namespace {

class ChainTree {
  public:
    // `nodes` is reserved to `limit` entries, so references into it stay valid.
    ChainTree(const BoundTable& applied, int n, MemberSet s, ChainTable& nodes, int limit,
              long& work)
        : n_(n), nodes_(nodes), limit_(limit), work_(work) {
        nodes_.clear();
        nodes_.reserve(static_cast<std::size_t>(limit));
        nodes_.emplace_back();
        // The charge is not tested here; if it takes the counter below zero, the first AddChild
        // reports the overflow.
        work_ -= n * n;  // setting up the local bounds
        local_ = UnboundedTable();
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                // A bound with an end outside the support stays infinite, so the loops over all n
                // members never chain out of the support through it.
                if (Contains(s, r) && Contains(s, c)) local_[r][c] = applied[r][c];
            }
        }
        // The root already covers one member. The support holds both i and j, so at least one more
        // node has to be chosen.
        k_ = std::popcount(static_cast<unsigned>(s)) - 1;
    }

    // Needs the new bound to be in the applied table already, since its value is read from there.
    // Nodes are numbered depth first, so a node's children carry rising numbers, which Select
    // relies on to resume its search.
    bool Build(int j, int i) {
        inUse_ = static_cast<MemberSet>(1u << j);
        val_.fill(0);
        val_[j] = 1;
        ChainNode& root = nodes_[0];
        root.value = 1;
        root.inUse = inUse_;
        root.member = j;
        root.parent = -1;
        root.childCount = 0;

        // The first child is member i on the new plane, without a test.
        Use(i);
        val_[i] = local_[j][i];
        AddChild(0, i);
        Release(i);
        for (int m = 0; m < n_ && !overflow_; ++m) {
            if (Contains(inUse_, m)) continue;
            Use(m);
            // Member i already has its child at the new bound, so only its opposite bound is tried
            // below.
            if (m != i && IsFinite(local_[j][m])) {
                val_[m] = local_[j][m];
                if (Consistent(m)) AddChild(0, m);
            }
            if (IsFinite(local_[m][j])) {
                // The bound on w_j / w_m, held with equality, gives the second candidate: a bound
                // of 4 puts m at 1/4 of the root's weight.
                val_[m] = 1 / local_[m][j];
                if (Consistent(m)) AddChild(0, m);
            }
            Release(m);
        }
        return !overflow_;
    }

    // Every choice of k_ nodes that with the root forms a subtree holding each member of
    // the support once, in the order of the node numbers.
    // False when the work runs out (the vertices may then be incomplete): the choices of
    // K nodes in a full table can be far too many to try.
    bool Select(const std::function<bool(const WeightVertex&)>& emit) const {
        std::array<int, kMaxGroup + 1> p{};  // p[1..k_]
        int cur = 0;
        int d = 0;
        bool done = false;
        while (!done) {
            while (!done && d < k_) {
                int found = -1;
                const ChainNode& node = nodes_[cur];
                work_ -= node.childCount + 1;
                if (work_ < 0) return false;
                for (int t = 0; t < node.childCount; ++t) {
                    const int c = node.children[t];
                    // p[d + 1] is the node last tried in this slot, so only later numbers are
                    // taken and no choice is repeated. Zero means the slot is still fresh.
                    if (c > p[d + 1] && Compatible(c, p, d)) {
                        found = c;
                        break;
                    }
                }
                if (found >= 0) {
                    p[++d] = found;
                    cur = found;
                } else if (cur != 0) {
                    // Nothing fits below this node, so the search climbs and tries the other
                    // branches of its ancestors.
                    cur = nodes_[cur].parent;
                } else if (d <= 1) {
                    // With three or more members in the support, p[1] is still node 1 here, the
                    // child on the new plane. Ending now avoids choices that leave that plane.
                    done = true;
                } else {
                    // Slot d has to change. Copying its number into the later slots makes each of
                    // them resume above it: if p[2] = 5 fails, slots 2 and 3 both go on from node
                    // 6.
                    cur = nodes_[p[d]].parent;
                    for (int t = d + 1; t <= k_; ++t)
                        p[t] = p[d];
                    --d;
                }
            }
            if (!done) {
                // A stop asked for by the receiver is not a shortage, so it returns true; the
                // receiver must remember that it stopped.
                if (!emit(MakeVertex(p))) return true;
                cur = nodes_[cur].parent;
                --d;
            }
        }
        return true;
    }

  private:
    void Use(int m) { inUse_ = static_cast<MemberSet>(inUse_ | (1u << m)); }
    void Release(int m) { inUse_ = static_cast<MemberSet>(inUse_ & ~(1u << m)); }

    void AddChild(int q, int m) {
        if (overflow_) return;
        // A node costs a test against the path for every other member.
        work_ -= n_;
        // The root takes one of the entries, so a limit of 251 allows 250 further nodes. Growing
        // past the reserve would invalidate the node references held up the recursion.
        if (count_ == limit_ - 1 || work_ < 0) {
            overflow_ = true;
            return;
        }
        ++count_;
        nodes_.emplace_back();
        ChainNode& parent = nodes_[q];
        // Each free member is tried at most twice per node, once per direction, so 2 * kMaxGroup
        // slots are enough.
        parent.children[parent.childCount++] = static_cast<std::uint16_t>(count_);
        Create(count_, m, q);
    }

    // The caller has set val_[e] and marked e as in use. Each level marks one more member, which
    // bounds the recursion depth. From value 2, a bound of 3 on w_m / w_e gives m the value 6, and
    // a bound of 4 on w_e / w_m gives 0.5.
    void Create(int p, int e, int q) {
        ChainNode& node = nodes_[p];
        node.value = val_[e];
        node.inUse = inUse_;
        node.member = e;
        node.parent = q;
        node.childCount = 0;
        const Real value = node.value;
        for (int m = 0; m < n_ && !overflow_; ++m) {
            if (Contains(inUse_, m)) continue;
            Use(m);
            if (IsFinite(local_[e][m])) {
                val_[m] = local_[e][m] * value;
                if (Consistent(m)) AddChild(p, m);
            }
            if (IsFinite(local_[m][e])) {
                val_[m] = value / local_[m][e];
                if (Consistent(m)) AddChild(p, m);
            }
            Release(m);
        }
    }

    // The new value of m against every member on the current path.
    bool Consistent(int m) const {
        for (int k = 0; k < n_; ++k) {
            if (k == m || !Contains(inUse_, k)) continue;
            // The tolerance in Exceeds keeps rounding from rejecting m over the very bound its
            // value was derived from.
            if (IsFinite(local_[m][k]) && Exceeds(val_[k] / val_[m], local_[m][k])) return false;
            if (IsFinite(local_[k][m]) && Exceeds(val_[m] / val_[k], local_[k][m])) return false;
        }
        return true;
    }

    // Node c against the selected nodes p[1..d] off its own path.
    bool Compatible(int c, const std::array<int, kMaxGroup + 1>& p, int d) const {
        const ChainNode& nc = nodes_[c];
        for (int t = 1; t <= d; ++t) {
            const ChainNode& ns = nodes_[p[t]];
            if (ns.member == nc.member) return false;
            // A member on c's path was already tested against it in Build, and the selected node
            // for that member is the one on the path.
            if (Contains(nc.inUse, ns.member)) continue;
            const int ec = nc.member;
            const int es = ns.member;
            if (IsFinite(local_[ec][es]) && Exceeds(ns.value / nc.value, local_[ec][es]))
                return false;
            if (IsFinite(local_[es][ec]) && Exceeds(nc.value / ns.value, local_[es][ec]))
                return false;
        }
        return true;
    }

    // Relative values 2 and 1 beside the root's 1 total 4, giving weights 0.5, 0.25 and 0.25.
    // Members outside the support keep weight 0.
    WeightVertex MakeVertex(const std::array<int, kMaxGroup + 1>& p) const {
        Real total = 1;
        for (int t = 1; t <= k_; ++t)
            total += nodes_[p[t]].value;
        WeightVertex v;
        v.w[nodes_[0].member] = 1 / total;
        for (int t = 1; t <= k_; ++t)
            v.w[nodes_[p[t]].member] = nodes_[p[t]].value / total;
        return v;
    }

    BoundTable local_;
    int n_;
    int k_ = 0;
    MemberSet inUse_ = 0;
    // Only the entries of members in inUse_ are current; the others hold leftovers from earlier
    // branches.
    std::array<Real, kMaxGroup> val_{};
    ChainTable& nodes_;
    int limit_;
    long& work_;
    int count_ = 0;
    bool overflow_ = false;
};

}  // namespace

bool GenerateOnPlane(const BoundTable& applied, int n, MemberSet s, int j, int i, ChainTable& table,
                     int limit, long& work, const std::function<bool(const WeightVertex&)>& emit) {
    // A tree needs room for the root and one child, and an earlier pass may have overspent the
    // shared work counter.
    if (limit < 2 || work < 0) return false;
    ChainTree tree(applied, n, s, table, limit, work);
    if (!tree.Build(j, i)) return false;
    return tree.Select(emit);
}

}  // namespace engine
