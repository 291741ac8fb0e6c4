/*
 * Tells whether the group-link update interval is over, using only the second of the minute.
 */
#include "volink/shell/group_link.h"

namespace shell {

namespace {

constexpr int kSecondsPerMinute = 60;

}  // namespace

bool UpdateDue(const GroupLink& groupLink, const input::Host& host) {
    if (!groupLink.GroupMode || groupLink.UpdateRate == 0) return false;
    int elapsed = host.SecondOfMinute() - groupLink.StartSecond;
    // The minute has wrapped: start 50 and now 5 give -45, corrected to 15. Elapsed time thus
    // never exceeds 59.
    if (elapsed < 0) elapsed += kSecondsPerMinute;
    return elapsed >= groupLink.UpdateRate;
}

}  // namespace shell
