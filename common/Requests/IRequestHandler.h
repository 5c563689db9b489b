#pragma once
#include "common/Initalizables/Object.h"
#include "platform/tasks/Task.h"

namespace Qor::Requests {

// A call to a remote service. The handler owns its request data: the caller fills Request()
// before each Run, and Run answers with the response or fails (a RequestException marks a failed
// request).
template <class TRequest, class TResponse>
class IRequestHandler : public virtual Object {
public:
    virtual TRequest& Request() = 0;
    virtual Platform::Tasks::Task<TResponse> Run() = 0;
};

}  // namespace Qor::Requests
