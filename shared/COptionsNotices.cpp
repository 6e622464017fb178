// The notice store of the options record: which notices may still be shown.
//
// The store (m_mapNotices) keeps a flag per notice id across runs: above 0 allows the notice, 0 or below forbids it,
// a missing id allows it. The shown set keeps the ids shown in this run, so that a notice appears at most once per
// run even while its flag still allows it. A damaged or hand-edited file can hold a negative flag: it forbids the
// notice like 0 does, and the answer is then 0 as well, never the negative flag (which a caller would take for
// "show").
#include "shared/COptions.h"

#include <map>

namespace {

// Notice id -> times shown in this run. UI thread only.
std::map<int32_t, int32_t>& ShownNotices() {
    static std::map<int32_t, int32_t> shown;
    return shown;
}

}  // namespace

int32_t COptions::ShouldShowNotice(int32_t nNoticeId) {
    int32_t flag = 1;
    if (!m_mapNotices.Lookup(nNoticeId, flag))
        flag = 1;
    if (flag <= 0)
        return 0;
    const bool firstTime = ShownNotices().try_emplace(nNoticeId, 1).second;
    return firstTime ? flag : 0;
}

void COptions::SuppressNotice(int32_t nNoticeId) {
    m_mapNotices.SetAt(nNoticeId, 0);
}
