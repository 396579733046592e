// SPDX-License-Identifier: MIT
#include "ui/statistics/HistoryTeller.h"

#include "ui/statistics/HistoryWording.h"

void HistoryTeller::operator()(const HistoryNews& news) {
    switch (news.kind) {
        case HistoryNews::Kind::RecordedAgain:
            failureTold_ = false;
            return;
        case HistoryNews::Kind::RowsLeftOut:
            break;
        case HistoryNews::Kind::Damaged:
            // A file kept aside leaves a fresh one that takes the games.
            if (!news.damaged || !news.damaged->notMoved) {
                break;
            }
            [[fallthrough]];
        case HistoryNews::Kind::NotRecorded:
        case HistoryNews::Kind::ReadOnly:
            // Each later failure has the same cause until a game is recorded.
            if (failureTold_) {
                return;
            }
            failureTold_ = true;
            break;
    }
    if (show_) {
        show_(HistoryNewsText(news));
    }
}
