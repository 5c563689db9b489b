#pragma once
#include "common/TimeProvider/TimeProviderBase.h"

namespace Qor::TimeProviders {

// A time provider with a fixed "now", for tests and tools: GetNow is the fake instant at the
// local offset in force then, GetNowUTC the same instant at offset 0. Until SetFakeNow it is
// 2023-01-01 12:00:00 local time (read in the time zone loaded when the provider is made).
class FakeTimeProvider final : public TimeProviderBase {
public:
    FakeTimeProvider();

    void SetFakeNow(Platform::DateTimeOffset date) { fakeNowDate = date; }

    Platform::DateTimeOffset GetNow() const override { return fakeNowDate.ToLocalTime(); }
    Platform::DateTimeOffset GetNowUTC() const override { return fakeNowDate.ToUniversalTime(); }

private:
    Platform::DateTimeOffset fakeNowDate;
};

}  // namespace Qor::TimeProviders
