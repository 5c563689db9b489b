#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/rx/Observable.h"

namespace Qor::SceneManagement {

class IScene;

// One page change carried out: the page before (null for the first page), the new page and the
// source given with the request.
struct PageLoaded {
    std::shared_ptr<IScene> previous;
    std::shared_ptr<IScene> scene;
    std::optional<std::string> source;
};

// Which full-screen page is current, with a history to go back through.
class IPageSceneController {
public:
    virtual ~IPageSceneController() = default;

    virtual Platform::Rx::Observable<PageLoaded> OnPageLoaded() = 0;
    virtual void RequestPageSceneLoad(const std::shared_ptr<IScene>& scene,
                                      std::optional<std::string> source = std::nullopt) = 0;
    virtual void RequestGoBack(std::optional<std::string> source = std::nullopt) = 0;

protected:
    IPageSceneController() = default;
};

}  // namespace Qor::SceneManagement
