/*
 * Passes the time until midnight to another view once; `shown` stays false while something is
 * missing, so a later enabling tries again.
 */
#include "common/UI/TimeSpanUntilNextDayView.h"

namespace Qor::UI {

void TimeSpanUntilNextDayView::OnEnable() {
    if (shown) return;
    TimeSpanView* view = timeSpanView.Get();
    if (!view || !timeProvider || !timeProvider->Value()) return;
    shown = true;
    view->SetTimespan(timeProvider->Value()->GetTimeUntilMidnight(), view->Format(),
                      view->AutoTickDown());
}

}  // namespace Qor::UI
